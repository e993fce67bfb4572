#pragma once

#include "engine/signature/SignatureProblem.h"
#include "kit/FileDescriptor.h"
#include "kit/PosixError.h"

#include <cerrno>
#include <expected>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

// Reading the regular files of a bundle that is not trusted yet: the scan
// hashes them, the verifier reads the manifest and its signature.

struct RegularFile {
    kit::FileDescriptor fd;
    struct stat status {};
};

// Opens a file that must be a regular file, without following a link put in its
// place and without blocking on a fifo put in its place since it was looked at.
// shownPath names the file in the problem.
std::expected<RegularFile, SignatureProblem> openRegularFile(const std::filesystem::path& file,
                                                             const std::string& shownPath);

// Reads of this size keep the piece in the processor's cache while it is hashed;
// larger ones measured slower.
inline constexpr size_t readBufferSize = 256 * 1024;

// Hands a file's content to consume in pieces, so no file is held whole; stops
// at the first failure, of the read or of consume. The buffer is the caller's,
// reused from file to file.
template <typename Consume>
std::expected<void, SignatureProblem> readChunks(int fd, const std::string& shownPath,
                                                 std::vector<char>& buffer, Consume consume) {
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count == 0) {
            return {};
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return SignatureProblem::failure(
                SignatureProblem::Kind::fileError,
                shownPath + " cannot be read: " + kit::PosixError::fromErrno(errno).message);
        }
        if (auto consumed = consume(buffer.data(), static_cast<size_t>(count)); !consumed) {
            return consumed;
        }
    }
}

} // namespace engine
