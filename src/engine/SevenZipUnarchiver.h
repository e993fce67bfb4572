#pragma once

#include "engine/InstallSteps.h"
#include "engine/UnpackHasher.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Unpacks Tavo.app from the downloaded disk image with the 7-Zip console
// extractor "7zz" that ships among the installer's resources.
//
// The archive comes from the network, so the extractor runs in a fresh private
// folder inside the working directory and the application is moved into place
// only after its tree has been checked: no symbolic link may be absolute or lead
// out of the application, and nothing may have landed beside it.
class SevenZipUnarchiver final : public Unarchiver {
public:
    // Reports an "install_error" event with its type and message.
    using Reporter = std::function<void(const std::string& type, const std::string& message)>;

    // Folder the extractor runs in, inside the working directory.
    static constexpr const char* stagingFolderName = ".unarchiving";

    // extractor: the program to run; absent means the bundle's "7zz" resource.
    // timeLimit: an extractor still running after this long is killed and the
    // unpacking fails.
    explicit SevenZipUnarchiver(Reporter report,
                                std::optional<std::filesystem::path> extractor = std::nullopt,
                                std::chrono::milliseconds timeLimit = std::chrono::minutes(30));

    // Deletes the archive after every run of the extractor.
    bool unarchive(const InstallerLocations& locations) override;

    // The digests of the files of the last application unpacked, taken while the
    // extractor wrote them, for its signature check.
    const std::shared_ptr<UnpackedDigests>& digests() const { return digests_; }

private:
    Reporter report_;
    std::optional<std::filesystem::path> extractor_;
    std::chrono::milliseconds timeLimit_;
    std::shared_ptr<UnpackedDigests> digests_ = std::make_shared<UnpackedDigests>();
};

} // namespace engine
