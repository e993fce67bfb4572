#include "engine/ResumeDataStore.h"

#include "engine/FileItems.h"

#include "kit/AtomicFile.h"
#include "support/Log.h"

#include <cerrno>
#include <expected>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace engine {

namespace {

// Rewrites an existing file's bytes without making it anew.
std::expected<void, kit::PosixError> overwriteFile(const std::filesystem::path& path,
                                                   const kit::ResumeData& data) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::unexpected(kit::PosixError::fromErrno(errno));
    }
    auto written = kit::writeAll(
        descriptor, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (written && ::ftruncate(descriptor, static_cast<off_t>(data.size())) != 0) {
        written = std::unexpected(kit::PosixError::fromErrno(errno));
    }
    if (::close(descriptor) != 0 && written) {
        written = std::unexpected(kit::PosixError::fromErrno(errno));
    }
    return written;
}

} // namespace

std::optional<kit::ResumeData> ResumeDataStore::load() {
    {
        std::lock_guard lock(mutex_);
        if (inMemory_) {
            return inMemory_;
        }
    }
    if (!itemExists(file_)) {
        return std::nullopt;
    }
    std::ifstream in(file_, std::ios::binary);
    kit::ResumeData bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        Log::error(FileError{"Could not read " + file_.string()});
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    inMemory_ = bytes;
    return bytes;
}

void ResumeDataStore::save(const std::optional<kit::ResumeData>& data) {
    {
        std::lock_guard lock(mutex_);
        inMemory_ = data;
    }
    if (data) {
        writeFile(*data);
        return;
    }
    std::lock_guard writing(fileMutex_);
    if (auto removed = removeItem(file_); !removed) {
        Log::error(removed.error());
    }
}

void ResumeDataStore::saveDurably(const kit::ResumeData& data,
                                  const std::filesystem::path& partialFile) {
    {
        std::lock_guard lock(mutex_);
        inMemory_ = data;
    }
    if (auto synced = kit::syncFile(partialFile); !synced) {
        Log::error(FileError{"Could not write " + partialFile.string() +
                             " to the disk: " + synced.error().description()});
    }
    write(data, true);
}

void ResumeDataStore::writeFile(const kit::ResumeData& data) {
    write(data, false);
}

void ResumeDataStore::write(const kit::ResumeData& data, bool syncToDisk) {
    // Put in place in one step, so a crash leaves either the old record or the
    // new one, never half of one. The transfer's thread (checkpoints, a
    // cancellation) and the main thread (a failure) write it: one at a time.
    std::lock_guard writing(fileMutex_);
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    const auto written = kit::writeFileAtomically(file_, data, {.syncToDisk = syncToDisk});
    if (written) {
        return;
    }
    if (!written.error().isDiskFull()) {
        Log::error(
            FileError{"Could not write " + file_.string() + ": " + written.error().description()});
        return;
    }
    // A full disk has no room for a second copy, and the record it cannot write
    // is the one that matters most: it counts what the full disk holds. The
    // record is small and the old one's space is already there, so it is
    // rewritten in place. A crash in the middle of that leaves a record that is
    // refused, which costs no more than having none.
    if (const auto rewritten = overwriteFile(file_, data); !rewritten) {
        Log::error(FileError{"Could not write " + file_.string() + ": " +
                             rewritten.error().description()});
    }
}

} // namespace engine
