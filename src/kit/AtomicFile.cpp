/*
 * Writes bytes to a file so that its name holds either the whole old content or the whole new.
 * writeFileAtomically fills a uniquely named temporary beside the target through writeAll, then
 * sets its mode, syncs it when asked and closes it. replaceFile then puts the temporary in the
 * target's place, and the temporary is unlinked on any failure. syncFile flushes a file that is
 * already written.
 */
#include "kit/AtomicFile.h"

#include "kit/FileDescriptor.h"
#include "kit/platform/MoveItem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

std::expected<void, PosixError> writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped, and
        // EINTR retries without losing bytes.
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(PosixError::fromErrno(errno));
        }
        bytes.remove_prefix(static_cast<size_t>(count));
    }
    return {};
}

std::expected<void, PosixError> syncFile(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        return std::unexpected(PosixError::fromErrno(errno));
    }
    if (::fsync(fd.get()) != 0) {
        return std::unexpected(PosixError::fromErrno(errno));
    }
    return {};
}

std::expected<void, PosixError> writeFileAtomically(const std::filesystem::path& file,
                                                    std::string_view bytes,
                                                    AtomicWriteOptions options) {
    // A hidden name, so that a listing of the folder does not show it for the
    // moment it exists; mkostemp makes it unique and creates it exclusively.
    std::string temporary =
        (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd) {
        return std::unexpected(PosixError::fromErrno(errno));
    }
    auto written = writeAll(fd.get(), bytes);
    // The chain stops at the first call that fails, so errno still holds that call's error when it
    // is read below; close() is checked because a late write error can show there.
    if (written && (::fchmod(fd.get(), options.permissions) != 0 ||
                    (options.syncToDisk && ::fsync(fd.get()) != 0) || fd.close() != 0)) {
        written = std::unexpected(PosixError::fromErrno(errno));
    }
    if (written) {
        written = replaceFile(temporary, file);
    }
    if (!written) {
        ::unlink(temporary.c_str());
    }
    return written;
}

} // namespace kit
