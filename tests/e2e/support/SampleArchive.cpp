/*
 * Builds a sample application bundle, "Tavo Installer/Tavo.app", under folder_ and turns it into
 * archives for the tests. The constructor writes an Info.plist with the version, an executable (a
 * copied one, or a script that writes its own path to a marker file in $HOME), version.txt, a
 * seeded random payload and a relative symlink. sign runs tavo-codesign on the bundle, and pack,
 * packTarRenaming and packTarWithSecondCopy wrap the "Tavo Installer" tree with 7zz or GNU tar.
 * SigningKey::make creates a key with tavo-codesign; SigningKey::load reads the public half of an
 * existing one with openssl.
 */
#include "e2e/support/SampleArchive.h"

#include "e2e/support/RunProgram.h"

#include <QByteArray>
#include <fstream>
#include <random>
#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

namespace {

const fs::path sevenZip = "/usr/bin/7zz";

// Creates missing parent folders, truncates the file and throws when the write fails. The
// permissions (0644 by default) are set after closing.
void writeFile(const fs::path& path, const std::string& bytes,
               fs::perms permissions = fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    out.close();
    fs::permissions(path, permissions);
}

// The same seed always gives the same bytes. Each 64-bit word fills eight bytes, lowest byte
// first; for size 10, the second word gives only its two low bytes.
std::string randomBytes(std::size_t size, std::uint64_t seed) {
    std::mt19937_64 generator(seed);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; i += 8) {
        const std::uint64_t word = generator();
        for (std::size_t j = 0; j < 8 && i + j < size; ++j) {
            bytes[i + j] = static_cast<char>(word >> (8 * j));
        }
    }
    return bytes;
}

// A crash or timeout (exitCode -1) also throws, with both output streams in the message.
void mustSucceed(const ProgramResult& result, const std::string& what) {
    if (result.exitCode != 0) {
        throw std::runtime_error(what + " failed:\n" + result.transcript());
    }
}

} // namespace

SigningKey SigningKey::make(const fs::path& folder) {
    fs::create_directories(folder);
    SigningKey key;
    key.privateKey = folder / "signing.pem";
    const auto result = runProgram(TAVO_CODESIGN_PROGRAM, {"keygen", key.privateKey.string()});
    mustSucceed(result, "tavo-codesign keygen");
    // The public key is the first line tavo-codesign prints.
    key.publicKey = result.out.substr(0, result.out.find('\n'));
    return key;
}

SigningKey SigningKey::load(const fs::path& privateKey) {
    const auto result = runProgram(
        "/usr/bin/openssl", {"pkey", "-in", privateKey.string(), "-pubout", "-outform", "DER"});
    mustSucceed(result, "openssl pkey");
    // The DER form ends with the raw 32-byte key, which is what the public key
    // setting holds in base64.
    if (result.out.size() < 32) {
        throw std::runtime_error("no Ed25519 public key in " + privateKey.string());
    }
    // For example, if openssl prints 44 DER bytes, bytes 12 to 43 are taken and base64-encoded.
    const auto raw = QByteArray::fromStdString(result.out.substr(result.out.size() - 32));
    return SigningKey{privateKey, raw.toBase64().toStdString()};
}

SampleArchive::SampleArchive(fs::path folder, Options options) : folder_(std::move(folder)) {
    const auto contents = app() / "Contents";
    writeFile(contents / "Info.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<plist version=\"1.0\"><dict>"
              "<key>CFBundleIdentifier</key><string>com.oxmora.tavo.mac</string>"
              "<key>CFBundleExecutable</key><string>Tavo</string>"
              "<key>CFBundleShortVersionString</key><string>" +
                  options.version + "</string></dict></plist>\n");
    const auto executable = contents / "MacOS/Tavo";
    if (options.executable) {
        fs::create_directories(executable.parent_path());
        fs::copy_file(*options.executable, executable);
    } else {
        // The script writes the path it was started by to $HOME/marker, so a test can tell that
        // this copy ran and where from.
        writeFile(executable, "#!/bin/sh\necho \"$0\" > \"$HOME/" + std::string(marker) + "\"\n",
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec);
    }
    writeFile(contents / "Resources/version.txt", options.version + "\n");
    // The payload's size and seed come from the options, so two archives made with equal options
    // carry equal payloads.
    writeFile(contents / "Resources/payload.bin", randomBytes(options.payloadBytes, options.seed));
    // A relative link inside the bundle, as real applications have.
    fs::create_symlink("version.txt", contents / "Resources/current-version");
}

fs::path SampleArchive::app() const {
    return folder_ / "Tavo Installer/Tavo.app";
}

void SampleArchive::sign(const SigningKey& key) const {
    mustSucceed(runProgram(TAVO_CODESIGN_PROGRAM,
                           {"sign", "--key", key.privateKey.string(), app().string()}),
                "tavo-codesign sign");
}

// Entries are resolved against folder_, where 7zz runs. -mx0 stores without compression and -snl
// keeps symbolic links as links. The rename makes destination appear only once packing has
// succeeded.
void SampleArchive::pack(const fs::path& destination,
                         const std::vector<std::string>& entries) const {
    // 7zz picks the kind from the name: it packs into a .7z and is renamed.
    auto packed = destination;
    packed += ".packing.7z";
    std::vector<std::string> arguments{"a", "-t7z", "-mx0", "-snl", packed.string()};
    arguments.insert(arguments.end(), entries.begin(), entries.end());
    mustSucceed(runProgram(sevenZip, arguments, folder_), "7zz a");
    fs::create_directories(destination.parent_path());
    fs::rename(packed, destination);
}

void SampleArchive::packTarRenaming(const fs::path& destination, const std::string& from,
                                    const std::string& to) const {
    fs::create_directories(destination.parent_path());
    // from and to go into a sed-style expression delimited by commas, so neither may contain a
    // comma. -P keeps names as written, including leading slashes.
    mustSucceed(runProgram("/usr/bin/tar",
                           {"-P", "-cf", destination.string(), "--format=gnu",
                            "--transform=s," + from + "," + to + ",", "Tavo Installer"},
                           folder_),
                "tar");
}

void SampleArchive::packTarWithSecondCopy(const fs::path& destination, const std::string& path,
                                          const std::string& bytes) const {
    // "^$" matches no member name, so this packs the tree unchanged.
    packTarRenaming(destination, "^$", "");
    const auto copy = folder_.parent_path() / "second-copy";
    writeFile(copy, bytes);
    // Appends (-r) one more member: the second-copy file, renamed as a whole to path, with the
    // given bytes. It is written beside folder_ rather than inside it and removed afterwards.
    mustSucceed(runProgram("/usr/bin/tar",
                           {"-P", "-rf", destination.string(), "--format=gnu",
                            "--transform=s,.*," + path + ",", copy.filename().string()},
                           copy.parent_path()),
                "tar");
    fs::remove(copy);
}

} // namespace e2e
