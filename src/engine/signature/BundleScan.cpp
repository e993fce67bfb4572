/*
 * Walks a bundle depth-first without following links, recording each directory, file and link as a
 * manifest entry. It rejects names or link targets that fieldFault refuses, and any special file.
 * Files are queued with their index and size and hashed together by hashFiles once the walk ends.
 * Only then are the entries sorted by path and each link checked against the whole sorted set,
 * since linkFault needs every entry to follow chained links.
 */
#include "engine/signature/BundleScan.h"

#include "engine/signature/BundleHashing.h"
#include "engine/signature/BundleLinks.h"
#include "engine/signature/EntryNames.h"

#include <algorithm>

namespace engine {

namespace {

using Kind = SignatureProblem::Kind;

// What the walk through the bundle finds: every entry, the files without their
// digests yet.
struct Scan {
    Manifest entries;
    std::vector<PendingFile> files;
};

// Declared ahead because scanItem and scanFolder call each other.
std::expected<void, SignatureProblem> scanFolder(const std::filesystem::path& folder,
                                                 const std::string& prefix, Scan& scan);

std::expected<void, SignatureProblem> scanItem(const std::filesystem::directory_entry& item,
                                               const std::string& prefix, Scan& scan) {
    Manifest& entries = scan.entries;
    const std::string name = item.path().filename().string();
    std::string relative = prefix.empty() ? name : prefix + "/" + name;
    // The manifest and its signature are left out: the manifest cannot list its own digest, and
    // the signature is taken of the manifest.
    if (relative == manifestPath || relative == manifestSignaturePath) {
        return {};
    }
    if (auto fault = fieldFault(name)) {
        return SignatureProblem::failure(Kind::unsafeEntry, printableName(relative) + " " + *fault);
    }
    std::error_code error;
    const auto unreadable = [&] {
        return SignatureProblem::failure(
            Kind::fileError, printableName(relative) + " cannot be read: " + error.message());
    };
    // symlink_status looks at the entry itself, so a link is recorded as a link and never followed
    // into.
    const auto status = item.symlink_status(error);
    if (error) {
        return unreadable();
    }
    switch (status.type()) {
    case std::filesystem::file_type::directory:
        entries.push_back({ManifestEntry::Kind::directory, relative, {}, false, {}});
        return scanFolder(item.path(), relative, scan);
    case std::filesystem::file_type::regular: {
        // Only a hint for the order of hashing; the hash reads what is there then.
        const std::uintmax_t size = item.file_size(error);
        // The index is entries.size() taken before the push on the next line, so it names that
        // entry. A size that cannot be read becomes 0, which only moves the file to the end of the
        // hashing order.
        scan.files.push_back({entries.size(), item.path(), error ? 0 : size});
        entries.push_back({ManifestEntry::Kind::file, std::move(relative), {}, false, {}});
        return {};
    }
    case std::filesystem::file_type::symlink: {
        const auto target = std::filesystem::read_symlink(item.path(), error);
        if (error) {
            return unreadable();
        }
        if (auto fault = fieldFault(target.string())) {
            return SignatureProblem::failure(
                Kind::unsafeEntry, printableName(relative) + " is a link whose target " + *fault);
        }
        // The target's text is stored as it is; whether it stays inside the bundle is judged after
        // the whole scan.
        entries.push_back({ManifestEntry::Kind::link, relative, {}, false, target.string()});
        return {};
    }
    default:
        return SignatureProblem::failure(Kind::unsafeEntry,
                                         printableName(relative) +
                                             " is a special file (fifo, socket or device)");
    }
}

std::expected<void, SignatureProblem> scanFolder(const std::filesystem::path& folder,
                                                 const std::string& prefix, Scan& scan) {
    std::error_code error;
    std::filesystem::directory_iterator iterator(folder, error);
    // increment(error) reports a failing step through error instead of throwing, and the loop
    // stops on it.
    for (; !error && iterator != std::filesystem::directory_iterator(); iterator.increment(error)) {
        if (auto scanned = scanItem(*iterator, prefix, scan); !scanned) {
            return scanned;
        }
    }
    if (error) {
        return SignatureProblem::failure(Kind::fileError,
                                         (prefix.empty() ? "The bundle" : printableName(prefix)) +
                                             " cannot be read: " + error.message());
    }
    return {};
}

} // namespace

std::expected<Manifest, SignatureProblem> scanBundle(const std::filesystem::path& app,
                                                     const KnownDigests& known) {
    std::error_code error;
    // is_directory follows a link, so app itself may be a link to a folder.
    if (!std::filesystem::is_directory(app, error)) {
        return SignatureProblem::failure(Kind::fileError, app.string() + " is not a folder");
    }
    Scan scan;
    if (auto scanned = scanFolder(app, "", scan); !scanned) {
        return std::unexpected(scanned.error());
    }
    if (auto hashed = hashFiles(scan.entries, std::move(scan.files), known); !hashed) {
        return std::unexpected(hashed.error());
    }
    Manifest entries = std::move(scan.entries);
    // Sorted by path so linkFault gets the sorted entries its parameter asks for, and so the
    // result can be compared with a manifest in path order.
    std::ranges::sort(entries, {}, &ManifestEntry::path);
    for (const auto& entry : entries) {
        if (entry.kind != ManifestEntry::Kind::link) {
            continue;
        }
        if (auto fault = linkFault(entries, entry)) {
            return SignatureProblem::failure(Kind::unsafeEntry,
                                             printableName(entry.path) + " " + *fault);
        }
    }
    return entries;
}

} // namespace engine
