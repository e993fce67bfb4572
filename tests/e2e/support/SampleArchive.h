#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A signing key of the sample application's maker, made with tavo-codesign.
struct SigningKey {
    std::filesystem::path privateKey;
    // Base64, as tavo-install --public-key takes it.
    std::string publicKey;

    // Writes a new key into folder. Throws when tavo-codesign fails.
    static SigningKey make(const std::filesystem::path& folder);
    // An existing Ed25519 private key (PEM). Throws when openssl cannot read it.
    static SigningKey load(const std::filesystem::path& privateKey);
};

// A sample Tavo.app inside a folder "Tavo Installer", as the maker's disk image
// holds it, packed into an archive with the real 7zz. Its executable is a shell
// script that writes its own path to $HOME/tavo-launched, so a test sees whether
// and which copy was opened.
class SampleArchive {
public:
    struct Options {
        // Written into Info.plist and Contents/Resources/version.txt.
        std::string version = "1.0";
        // Random (incompressible) bytes in Contents/Resources/payload.bin.
        std::size_t payloadBytes = 64 * 1024;
        std::uint64_t seed = 1;
        // A program copied in as the executable instead of the script, for a
        // copy that shows up among the running applications.
        std::optional<std::filesystem::path> executable;
    };

    static constexpr const char* marker = "tavo-launched";

    // Makes the application under folder. Throws when a file cannot be written.
    SampleArchive(std::filesystem::path folder, Options options);

    const std::filesystem::path& folder() const { return folder_; }
    // folder/Tavo Installer/Tavo.app
    std::filesystem::path app() const;

    // Signs the application with tavo-codesign. Throws when it fails.
    void sign(const SigningKey& key) const;
    // Packs the entries (paths relative to folder, links kept as links) with
    // 7zz into a 7z archive at destination, the disk image's stand-in. Nothing
    // is compressed: the payload is random anyway, and packing stays quick.
    void pack(const std::filesystem::path& destination,
              const std::vector<std::string>& entries = {"Tavo Installer"}) const;
    // Packs "Tavo Installer" as a tar whose entry names are rewritten from
    // `from` to `to` (sed syntax), for names such as "../x" that 7zz would
    // never store. 7zz reads tar under any file name.
    void packTarRenaming(const std::filesystem::path& destination, const std::string& from,
                         const std::string& to) const;

    // Packs "Tavo Installer" as a tar, then appends a second entry for the same
    // path (relative to folder) holding other bytes: an extractor writes that
    // file twice, and the second copy is what stays.
    void packTarWithSecondCopy(const std::filesystem::path& destination, const std::string& path,
                               const std::string& bytes) const;

private:
    std::filesystem::path folder_;
};

} // namespace e2e
