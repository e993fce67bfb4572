/*
 * Opens a file of an untrusted bundle and proves it is a regular file. open refuses a link in its
 * place, and fstat checks what the descriptor actually holds, so nothing swapped in after the
 * check is read.
 */
#include "engine/signature/BundleFiles.h"

#include <fcntl.h>

namespace engine {

std::expected<RegularFile, SignatureProblem> openRegularFile(const std::filesystem::path& file,
                                                             const std::string& shownPath) {
    using Kind = SignatureProblem::Kind;
    RegularFile opened{
        kit::FileDescriptor(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))};
    const auto unreadable = [&](int error) {
        return SignatureProblem::failure(
            Kind::fileError,
            shownPath + " cannot be read: " + kit::PosixError::fromErrno(error).message);
    };
    if (!opened.fd) {
        const int error = errno;
        // With O_NOFOLLOW, a link in the file's place makes open fail with ELOOP, which is
        // reported as an unsafe entry rather than as a read error.
        if (error == ELOOP) {
            return SignatureProblem::failure(Kind::unsafeEntry,
                                             shownPath + " is not a regular file");
        }
        if (error == ENOENT) {
            return SignatureProblem::failure(Kind::missing, shownPath + " is missing");
        }
        return unreadable(error);
    }
    if (::fstat(opened.fd.get(), &opened.status) != 0) {
        return unreadable(errno);
    }
    // O_NONBLOCK let a fifo open without waiting; this test rejects it, and any device, before a
    // read could block.
    if (!S_ISREG(opened.status.st_mode)) {
        return SignatureProblem::failure(Kind::unsafeEntry, shownPath + " is not a regular file");
    }
    return opened;
}

} // namespace engine
