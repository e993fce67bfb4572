#include "engine/signature/BundleHashing.h"

#include "engine/signature/BundleFiles.h"
#include "engine/signature/EntryNames.h"
#include "engine/signature/Sha256.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>

namespace engine {

namespace {

// Below this many bytes to read, hashing takes about as long as starting a
// thread.
constexpr std::uintmax_t bytesWorthAThread = 4 * 1024 * 1024;

struct FileHash {
    std::string sha256;
    bool executable = false;
};

// Whether the open file is still the one the digest was taken of.
bool isKnownFile(const struct stat& status, const KnownDigest& known) {
    return status.st_dev == known.device && status.st_ino == known.inode &&
           status.st_size == known.size && status.st_nlink == 1 &&
           status.st_ctim.tv_sec == known.changed.tv_sec &&
           status.st_ctim.tv_nsec == known.changed.tv_nsec;
}

// Streams the file through the hash: bundles carry files of hundreds of MiB.
std::expected<FileHash, SignatureProblem> hashFile(const std::filesystem::path& file,
                                                   const std::string& relative,
                                                   const KnownDigest* known,
                                                   std::vector<char>& buffer) {
    const std::string shown = printableName(relative);
    auto opened = openRegularFile(file, shown);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    const auto& [fd, status] = *opened;
    const bool executable = (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    if (known && isKnownFile(status, *known)) {
        return FileHash{known->sha256, executable};
    }
    const auto cannotHash = [&] {
        return SignatureProblem::failure(SignatureProblem::Kind::fileError, "Cannot hash " + shown);
    };
    Sha256 hash;
    auto hashed = readChunks(fd.get(), shown, buffer, [&](const char* data, size_t size) {
        return hash.update(data, size) ? std::expected<void, SignatureProblem>() : cannotHash();
    });
    if (!hashed) {
        return std::unexpected(hashed.error());
    }
    auto digest = hash.finishHex();
    if (!digest) {
        return cannotHash();
    }
    return FileHash{std::move(*digest), executable};
}

} // namespace

// Hashing, not reading, is what checking a bundle costs, and files hash
// independently: the files are shared out among a few threads, each taking the
// largest one left, so that one big file does not end up last on one thread.
// When the unpacking already hashed nearly everything, starting threads would
// cost more than the little reading left: the calling thread does it alone.
std::expected<void, SignatureProblem> hashFiles(Manifest& entries, std::vector<PendingFile> files,
                                                const KnownDigests& known) {
    std::ranges::sort(files, std::greater<>(), &PendingFile::size);
    std::uintmax_t unknownBytes = 0;
    for (const PendingFile& file : files) {
        if (!known.contains(entries[file.entry].path)) {
            unknownBytes += file.size;
        }
    }
    std::atomic<size_t> next = 0;
    std::atomic<bool> failed = false;
    std::vector<std::optional<SignatureProblem>> problems(files.size());
    const auto work = [&] {
        std::vector<char> buffer(readBufferSize);
        for (size_t i = next++; i < files.size() && !failed; i = next++) {
            const PendingFile& file = files[i];
            ManifestEntry& entry = entries[file.entry];
            const auto found = known.find(entry.path);
            auto hashed = hashFile(file.path, entry.path,
                                   found == known.end() ? nullptr : &found->second, buffer);
            if (!hashed) {
                problems[i] = std::move(hashed.error());
                failed = true;
                return;
            }
            entry.sha256 = std::move(hashed->sha256);
            entry.executable = hashed->executable;
        }
    };
    const size_t threads =
        unknownBytes < bytesWorthAThread
            ? 1
            : std::min<size_t>(files.size(),
                               std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4));
    {
        std::vector<std::jthread> helpers;
        for (size_t i = 1; i < threads; ++i) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // no thread to spare: fewer threads do the same work
            }
        }
        work();
    }
    // Of several failures, the one met first on the way through the bundle.
    std::optional<size_t> first;
    for (size_t i = 0; i < problems.size(); ++i) {
        if (problems[i] && (!first || files[i].entry < files[*first].entry)) {
            first = i;
        }
    }
    if (first) {
        return std::unexpected(*problems[*first]);
    }
    return {};
}

} // namespace engine
