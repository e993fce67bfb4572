/*
 * Signs and verifies an application bundle with Ed25519 over a text manifest of its entries.
 * Signing scans the bundle and makes the signature folder so that the manifest lists it. It then
 * writes the manifest and its signature. Verifying reads both files under size limits and checks
 * the signature before parsing the manifest. It then scans the bundle as it is now and walks both
 * sorted lists together to name the first entry that differs.
 */
#include "engine/signature/CodeSignature.h"

#include "engine/signature/BundleFiles.h"
#include "engine/signature/BundleScan.h"
#include "engine/signature/Ed25519.h"
#include "engine/signature/EntryNames.h"
#include "kit/AtomicFile.h"

#include <algorithm>
#include <sys/stat.h>

namespace engine {

namespace {

using Kind = SignatureProblem::Kind;

// Ed25519 signs the whole message in one pass, so the manifest is read whole; a
// bundle of a hundred thousand files makes some 15 MiB of it.
constexpr size_t manifestSizeLimit = 64 * 1024 * 1024;

// Reads one of the two signature files whole, refusing more than limit bytes. A missing file means
// the bundle is unsigned, and is reported apart from other read failures.
std::expected<std::string, SignatureProblem>
readSignatureFile(const std::filesystem::path& app, std::string_view relative, size_t limit) {
    const std::string shown(relative);
    auto opened = openRegularFile(app / relative, shown);
    if (!opened) {
        if (opened.error().kind == Kind::missing) {
            return SignatureProblem::failure(
                Kind::missingSignature, "The application is not signed: " + shown + " is missing");
        }
        return std::unexpected(opened.error());
    }
    const auto tooLarge = [&] {
        return SignatureProblem::failure(Kind::badSignature, shown + " is too large");
    };
    // The fstat size rejects an oversized file before reading; the check in the loop below still
    // stops a file that grew after fstat.
    if (static_cast<unsigned long long>(opened->status.st_size) > limit) {
        return tooLarge();
    }
    std::string bytes;
    std::vector<char> buffer(readBufferSize);
    auto read = readChunks(opened->fd.get(), shown, buffer, [&](const char* data, size_t size) {
        bytes.append(data, size);
        return bytes.size() <= limit ? std::expected<void, SignatureProblem>() : tooLarge();
    });
    if (!read) {
        return std::unexpected(read.error());
    }
    return bytes;
}

std::expected<void, SignatureProblem> writeSignatureFile(const std::filesystem::path& file,
                                                         std::string_view bytes) {
    if (auto written = kit::writeFileAtomically(file, bytes); !written) {
        return SignatureProblem::failure(Kind::fileError, "Cannot write " + file.string() + ": " +
                                                              written.error().message);
    }
    return {};
}

// The folder that holds the signature is itself an entry of the manifest, so it
// is made before the manifest is written; nothing is made through a link.
std::expected<void, SignatureProblem> addSignatureFolder(const std::filesystem::path& app,
                                                         Manifest& entries) {
    // Contents comes before Contents/_CodeSignature so the parent exists when the child is made.
    // An existing entry of another kind, such as a link, is refused rather than made through.
    for (const std::string_view folder : {"Contents", "Contents/_CodeSignature"}) {
        if (const ManifestEntry* entry = findEntry(entries, folder)) {
            if (entry->kind != ManifestEntry::Kind::directory) {
                return SignatureProblem::failure(Kind::unsafeEntry,
                                                 std::string(folder) + " is not a folder");
            }
            continue;
        }
        if (::mkdir((app / folder).c_str(), 0755) != 0) {
            return SignatureProblem::failure(Kind::fileError,
                                             "Cannot create " + std::string(folder) + ": " +
                                                 kit::PosixError::fromErrno(errno).message);
        }
        ManifestEntry entry{ManifestEntry::Kind::directory, std::string(folder), {}, false, {}};
        // Inserted at its place by path so the entries stay in the sorted order the scan gave
        // them.
        entries.insert(std::ranges::upper_bound(entries, entry.path, {}, &ManifestEntry::path),
                       std::move(entry));
    }
    return {};
}

// The first difference between what the manifest lists and what the bundle
// holds, both sorted by path.
std::expected<void, SignatureProblem> compareEntries(const Manifest& manifest,
                                                     const Manifest& found) {
    // A merge of two lists sorted by path: a smaller path at one head exists on that side only.
    // For example, with listed a, c and present a, b, a matches, then b < c, so b was added.
    auto listed = manifest.begin();
    auto present = found.begin();
    while (listed != manifest.end() || present != found.end()) {
        if (present == found.end() || (listed != manifest.end() && listed->path < present->path)) {
            return SignatureProblem::failure(Kind::missing,
                                             printableName(listed->path) + " is missing");
        }
        if (listed == manifest.end() || present->path < listed->path) {
            return SignatureProblem::failure(Kind::added,
                                             printableName(present->path) + " was added");
        }
        // Same path but unequal entries: reported as a change of that path, not as missing plus
        // added.
        if (*listed != *present) {
            return SignatureProblem::failure(Kind::changed,
                                             printableName(listed->path) + " was changed");
        }
        ++listed;
        ++present;
    }
    return {};
}

} // namespace

std::expected<void, SignatureProblem>
signCodeSignature(const std::filesystem::path& app, const std::filesystem::path& privateKeyPem) {
    auto key = Ed25519PrivateKey::readPem(privateKeyPem);
    if (!key) {
        return SignatureProblem::failure(Kind::badPrivateKey, key.error());
    }
    // No known digests are passed, so signing reads and hashes every file.
    auto manifest = scanBundle(app);
    if (!manifest) {
        return std::unexpected(manifest.error());
    }
    // The folder is added before manifestText, so the manifest lists the signature folder that
    // verification will find on disk.
    if (auto made = addSignatureFolder(app, *manifest); !made) {
        return made;
    }
    const std::string text = manifestText(*manifest);
    auto signature = key->sign(text);
    if (!signature) {
        return SignatureProblem::failure(Kind::badPrivateKey, signature.error());
    }
    if (auto written = writeSignatureFile(app / manifestPath, text); !written) {
        return written;
    }
    return writeSignatureFile(app / manifestSignaturePath, *signature);
}

std::expected<void, SignatureProblem> verifyCodeSignature(const std::filesystem::path& app,
                                                          std::string_view publicKeyBase64,
                                                          const KnownDigests& known) {
    // The key is decoded first, so a bad key is reported before any file of the bundle is read.
    auto key = Ed25519PublicKey::fromBase64(publicKeyBase64);
    if (!key) {
        return SignatureProblem::failure(Kind::badPublicKey, key.error());
    }
    auto text = readSignatureFile(app, manifestPath, manifestSizeLimit);
    if (!text) {
        return std::unexpected(text.error());
    }
    // The limit is four times the signature size, so a somewhat larger file is still read and
    // reported below as not an Ed25519 signature, rather than as too large.
    auto signature = readSignatureFile(app, manifestSignaturePath, 4 * ed25519SignatureSize);
    if (!signature) {
        return std::unexpected(signature.error());
    }
    if (signature->size() != ed25519SignatureSize) {
        return SignatureProblem::failure(Kind::badSignature, std::string(manifestSignaturePath) +
                                                                 " is not an Ed25519 signature");
    }
    if (!key->verifies(*text, *signature)) {
        return SignatureProblem::failure(
            Kind::badSignature, "The manifest is not signed with the expected key, or was changed");
    }
    // Only a manifest whose signature holds is worth reading.
    auto manifest = parseManifest(*text);
    if (!manifest) {
        return SignatureProblem::failure(Kind::badManifest, manifest.error());
    }
    // The bundle is scanned only after the signature holds; known digests from the unpacking stand
    // in for re-reading unchanged files.
    auto found = scanBundle(app, known);
    if (!found) {
        return std::unexpected(found.error());
    }
    // scanBundle returns its entries sorted by path; compareEntries needs the parsed manifest in
    // that same order.
    return compareEntries(*manifest, *found);
}

} // namespace engine
