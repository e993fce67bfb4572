/*
 * Reads and writes a file's extended attributes with one call sequence on macOS and Linux: the
 * helpers hide the two systems' different getxattr and setxattr signatures and the Linux "user."
 * prefix, and the public functions turn a failing call into a PosixError built from errno.
 */
#include "kit/ExtendedAttributes.h"

#include <cerrno>
#include <sys/xattr.h>

namespace kit {

namespace {

std::string systemName(const std::string& name) {
#ifdef __APPLE__
    return name;
#else
    return "user." + name;
#endif
}

ssize_t getAttribute(const std::string& path, const std::string& name, void* buffer, size_t size) {
#ifdef __APPLE__
    return getxattr(path.c_str(), name.c_str(), buffer, size, 0, 0);
#else
    return getxattr(path.c_str(), name.c_str(), buffer, size);
#endif
}

int setAttribute(const std::string& path, const std::string& name, const void* value, size_t size) {
#ifdef __APPLE__
    return setxattr(path.c_str(), name.c_str(), value, size, 0, 0);
#else
    // Flags 0: the attribute is created when absent and replaced when present.
    return setxattr(path.c_str(), name.c_str(), value, size, 0);
#endif
}

} // namespace

std::expected<Bytes, PosixError> readExtendedAttribute(const std::string& name,
                                                       const std::string& path) {
    const std::string attribute = systemName(name);
    // The value may change between the size query and the read; a grown value
    // fails with ERANGE, so the pair is tried again a few times.
    for (int attempt = 0;; ++attempt) {
        // A null buffer with size 0 asks only for the value's current length.
        const ssize_t size = getAttribute(path, attribute, nullptr, 0);
        if (size < 0) {
            return std::unexpected(PosixError::fromErrno(errno));
        }
        Bytes value(static_cast<size_t>(size));
        const ssize_t read = getAttribute(path, attribute, value.data(), value.size());
        if (read >= 0) {
            // The value may also have shrunk between the two calls, so the vector is cut to the
            // length actually read.
            value.resize(static_cast<size_t>(read));
            return value;
        }
        // With attempt counting from 0, a value that keeps growing is tried four times before
        // ERANGE is returned.
        if (errno != ERANGE || attempt == 3) {
            return std::unexpected(PosixError::fromErrno(errno));
        }
    }
}

std::expected<void, PosixError> writeExtendedAttribute(const Bytes& value, const std::string& name,
                                                       const std::string& path) {
    if (setAttribute(path, systemName(name), value.data(), value.size()) < 0) {
        return std::unexpected(PosixError::fromErrno(errno));
    }
    return {};
}

} // namespace kit
