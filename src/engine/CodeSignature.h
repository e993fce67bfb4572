#pragma once

#include <ctime>
#include <expected>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine {

// The code signature of an application bundle: Contents/_CodeSignature/Manifest
// lists every entry of the bundle, Manifest.sig is the Ed25519 signature of the
// manifest's bytes. The installer runs nothing it downloaded unless the bundle on
// disk is exactly what the manifest lists and the manifest is signed with the
// build's key.
//
// The manifest is UTF-8 text, one line per entry after a version line, sorted by
// the bytes of the path, fields separated by tabs:
//
//     tavo-manifest 1
//     dir     Contents
//     file    Contents/MacOS/Tavo     <sha256 hex>    x      (x executable, - not)
//     link    Contents/Current        A
//
// Same tree, same bytes: the signer and the verifier build the text the same way.

// Why a bundle's signature does not hold, or why one could not be made.
struct SignatureProblem {
    enum class Kind {
        badPublicKey,     // the verification key is not a base64 Ed25519 public key
        badPrivateKey,    // the signing key is unreadable or not an Ed25519 private key
        missingSignature, // the manifest or its signature file is absent
        badSignature,     // the signature does not match the manifest under the key
        badManifest,      // signed, but not a manifest this program writes
        changed,          // an entry differs from the manifest
        missing,          // an entry of the manifest is not in the bundle
        added,            // an entry of the bundle is not in the manifest
        unsafeEntry,      // a special file, a name no manifest can hold, a link leaving the bundle
        fileError,        // the bundle or a key file could not be read or written
    };

    Kind kind;
    std::string message;

    std::string description() const { return message; }
};

struct ManifestEntry {
    enum class Kind { directory, file, link };

    Kind kind = Kind::file;
    std::string path;        // relative to the bundle, separated by '/'
    std::string sha256;      // files: 64 lowercase hex digits
    bool executable = false; // files: any execute bit set
    std::string target;      // links: the target exactly as stored

    friend bool operator==(const ManifestEntry&, const ManifestEntry&) = default;
};

// Entries sorted by the bytes of their paths.
using Manifest = std::vector<ManifestEntry>;

// The digest of a file taken while it was written, with what identifies that
// file as it was then: the same file, not changed since, has the same device,
// inode, size and change time, and no second name.
struct KnownDigest {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    std::string sha256;
};

// Known digests by path relative to the bundle, separated by '/'.
using KnownDigests = std::map<std::string, KnownDigest>;

inline constexpr std::string_view manifestVersionLine = "tavo-manifest 1";
inline constexpr std::string_view manifestPath = "Contents/_CodeSignature/Manifest";
inline constexpr std::string_view manifestSignaturePath = "Contents/_CodeSignature/Manifest.sig";

// The entries of the bundle as they are on disk, without following links and
// without the manifest and its signature. Fails on what a signed bundle may not
// hold: special files, names with control characters or not in UTF-8, links that
// are absolute or lead outside the bundle. A file that is still the one a known
// digest was taken of is not read again.
std::expected<Manifest, SignatureProblem> scanBundle(const std::filesystem::path& app,
                                                     const KnownDigests& known = {});

std::string manifestText(const Manifest& manifest);

// Accepts only what manifestText() writes.
std::expected<Manifest, SignatureProblem> parseManifest(std::string_view text);

// Writes the manifest of the bundle and its signature with the private key
// (PEM, Ed25519, not encrypted) into the bundle, replacing an earlier signature.
std::expected<void, SignatureProblem> signCodeSignature(const std::filesystem::path& app,
                                                        const std::filesystem::path& privateKeyPem);

// Succeeds only when the manifest is signed by the key (base64 of the raw 32-byte
// Ed25519 public key) and the bundle holds exactly what it lists. The problem
// names the first entry that differs. An empty key fails every bundle. Known
// digests stand in for reading the files they were taken of (see scanBundle).
std::expected<void, SignatureProblem> verifyCodeSignature(const std::filesystem::path& app,
                                                          std::string_view publicKeyBase64,
                                                          const KnownDigests& known = {});

// Writes a new Ed25519 private key (PEM, mode 0600) to a path where no file is yet
// and returns its public key in base64, the form verifyCodeSignature() takes.
std::expected<std::string, SignatureProblem>
makeSigningKey(const std::filesystem::path& privateKeyPem);

} // namespace engine
