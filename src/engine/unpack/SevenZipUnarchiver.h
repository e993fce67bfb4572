#pragma once

#include "engine/InstallSteps.h"
#include "engine/unpack/ArchiveListing.h"
#include "engine/unpack/DiskSpace.h"
#include "engine/unpack/UnpackHasher.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Unpacks Tavo.app from the downloaded disk image with the 7-Zip console
// extractor "7zz" that ships among the installer's resources.
//
// Before it unpacks, it asks the extractor for the application's unpacked size
// and fails at once when the working directory's disk has not that much free;
// the archive is kept then, as when the extractor itself runs out of space, so
// the next attempt needs no new download.
//
// The archive comes from the network, so the extractor runs in a fresh private
// folder inside the working directory and the application is moved into place
// only after its tree has been checked: no symbolic link may be absolute or lead
// out of the application, and nothing may have landed beside it.
class SevenZipUnarchiver final : public Unarchiver {
public:
    // Folder the extractor runs in, inside the working directory.
    static constexpr const char* stagingFolderName = ".unarchiving";

    // Room each file, folder and link takes beyond its bytes (the last block it
    // only partly fills, its own entry in its folder): one block of the usual
    // size.
    static constexpr std::uint64_t roomPerEntry = 4096;

    // extractor: the program to run; absent means the bundle's "7zz" resource.
    // timeLimit: an extractor still running after this long is killed and the
    // unpacking fails.
    // freeSpace: how many bytes may still be written on the disk of a folder.
    explicit SevenZipUnarchiver(std::optional<std::filesystem::path> extractor = std::nullopt,
                                std::chrono::milliseconds timeLimit = std::chrono::minutes(30),
                                DiskSpaceProbe freeSpace = &availableDiskSpace);

    // Deletes the archive after every run of the extractor, unless the disk was
    // too full for it.
    StepResult<> unarchive(const InstallerLocations& locations) override;

    // The digests of the files of the last application unpacked, taken while the
    // extractor wrote them, for its signature check.
    const std::shared_ptr<UnpackedDigests>& digests() const { return digests_; }

private:
    // What the extractor's listing tells of the application, when it can be read.
    ListedItem list(const std::filesystem::path& extractor,
                    const std::filesystem::path& archive) const;

    std::optional<std::filesystem::path> extractor_;
    std::chrono::milliseconds timeLimit_;
    DiskSpaceProbe freeSpace_;
    std::shared_ptr<UnpackedDigests> digests_ = std::make_shared<UnpackedDigests>();
};

} // namespace engine
