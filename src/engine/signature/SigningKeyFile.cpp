#include "engine/signature/SigningKeyFile.h"

#include "engine/signature/Ed25519.h"
#include "kit/AtomicFile.h"
#include "kit/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::expected<std::string, SignatureProblem>
makeSigningKey(const std::filesystem::path& privateKeyPem) {
    using Kind = SignatureProblem::Kind;
    auto key = Ed25519PrivateKey::generate();
    if (!key) {
        return SignatureProblem::failure(Kind::badPrivateKey, key.error());
    }
    auto publicKey = key->publicKeyBase64();
    if (!publicKey) {
        return SignatureProblem::failure(Kind::badPrivateKey, publicKey.error());
    }
    auto pem = key->pem();
    if (!pem) {
        return SignatureProblem::failure(Kind::badPrivateKey, pem.error());
    }

    // A signing key that is replaced by accident is gone for good, so an existing
    // file is never overwritten; O_EXCL also refuses a link put at the path.
    const auto cannotWrite = [&](int error) {
        return SignatureProblem::failure(Kind::fileError,
                                         "Cannot write " + privateKeyPem.string() + ": " +
                                             kit::PosixError::fromErrno(error).message);
    };
    kit::FileDescriptor fd(
        ::open(privateKeyPem.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) {
        return cannotWrite(errno);
    }
    // The umask may have taken more than group and others; the owner must read it.
    if (::fchmod(fd.get(), 0600) != 0) {
        const int error = errno;
        ::unlink(privateKeyPem.c_str());
        return cannotWrite(error);
    }
    auto written = kit::writeAll(fd.get(), *pem);
    if (written && (::fsync(fd.get()) != 0 || fd.close() != 0)) {
        written = std::unexpected(kit::PosixError::fromErrno(errno));
    }
    if (!written) {
        ::unlink(privateKeyPem.c_str());
        return cannotWrite(written.error().code);
    }
    return *publicKey;
}

} // namespace engine
