#include "kit/platform/MoveItem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kit {

namespace {

std::unexpected<PosixError> failure(const std::error_code& error) {
    return std::unexpected(PosixError::fromErrno(error.value()));
}

std::unexpected<PosixError> lastFailure() {
    return std::unexpected(PosixError::fromErrno(errno));
}

std::vector<std::string> attributeNames(const std::filesystem::path& path) {
    std::vector<std::string> names;
#ifndef __APPLE__
    const ssize_t size = llistxattr(path.c_str(), nullptr, 0);
    if (size <= 0) {
        return names;
    }
    std::string list(static_cast<size_t>(size), '\0');
    const ssize_t read = llistxattr(path.c_str(), list.data(), list.size());
    if (read <= 0) {
        return names;
    }
    list.resize(static_cast<size_t>(read));
    for (size_t start = 0; start < list.size();) {
        const size_t end = list.find('\0', start);
        names.push_back(list.substr(start, end - start));
        start = end == std::string::npos ? list.size() : end + 1;
    }
#else
    (void)path;
#endif
    return names;
}

// Best effort: a file system without extended attributes still gets the copy,
// as an application without its channel record still works.
void copyAttributes(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifndef __APPLE__
    for (const auto& name : attributeNames(from)) {
        const ssize_t size = lgetxattr(from.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) {
            continue;
        }
        std::vector<char> value(static_cast<size_t>(size));
        const ssize_t read = lgetxattr(from.c_str(), name.c_str(), value.data(), value.size());
        if (read < 0) {
            continue;
        }
        lsetxattr(to.c_str(), name.c_str(), value.data(), static_cast<size_t>(read), 0);
    }
#else
    (void)from;
    (void)to;
#endif
}

std::expected<void, PosixError> copyTree(const std::filesystem::path& from,
                                         const std::filesystem::path& to) {
    struct stat info;
    if (lstat(from.c_str(), &info) != 0) {
        return lastFailure();
    }
    std::error_code error;
    if (S_ISLNK(info.st_mode)) {
        std::filesystem::copy_symlink(from, to, error);
        if (error) {
            return failure(error);
        }
        copyAttributes(from, to);
        return {};
    }
    if (S_ISREG(info.st_mode)) {
        std::filesystem::copy_file(from, to, error);
        if (error) {
            return failure(error);
        }
    } else if (S_ISDIR(info.st_mode)) {
        // Writable by us until its contents are in, whatever its own permissions.
        if (mkdir(to.c_str(), 0700) != 0) {
            return lastFailure();
        }
        for (std::filesystem::directory_iterator entry(from, error), end; !error && entry != end;
             entry.increment(error)) {
            if (auto copied = copyTree(entry->path(), to / entry->path().filename()); !copied) {
                return copied;
            }
        }
        if (error) {
            return failure(error);
        }
    } else {
        // Devices, pipes and sockets have no place in an application.
        return std::unexpected(PosixError::fromErrno(ENOTSUP));
    }
    if (chmod(to.c_str(), info.st_mode & 07777) != 0) {
        return lastFailure();
    }
    copyAttributes(from, to);
    return {};
}

void removeQuietly(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
}

} // namespace

std::expected<void, PosixError> copyItem(const std::filesystem::path& from,
                                         const std::filesystem::path& to) {
    struct stat existing;
    if (lstat(to.c_str(), &existing) == 0) {
        return std::unexpected(PosixError::fromErrno(EEXIST));
    }
    auto copied = copyTree(from, to);
    if (!copied) {
        removeQuietly(to);
    }
    return copied;
}

std::expected<void, PosixError> moveItem(const std::filesystem::path& from,
                                         const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (!error) {
        return {};
    }
    if (error != std::errc::cross_device_link) {
        return failure(error);
    }
    auto temporary = to.parent_path() / ("." + to.filename().string() + ".moving");
    removeQuietly(temporary);
    if (auto copied = copyItem(from, temporary); !copied) {
        return copied;
    }
    std::filesystem::rename(temporary, to, error);
    if (error) {
        removeQuietly(temporary);
        return failure(error);
    }
    // The copy is complete at its place; a source that cannot be removed only
    // wastes space in the working directory, which the next attempt clears.
    removeQuietly(from);
    return {};
}

std::expected<void, PosixError> replaceFile(const std::filesystem::path& replacement,
                                            const std::filesystem::path& destination) {
#ifndef __APPLE__
    // Renaming over an existing file makes ext4 start writing the new file out
    // at once (its guard against empty files after a power cut), some hundreds
    // of microseconds each time; a file replaced hundreds of times a second
    // would spend more on that than on its own writing. Exchanging the two
    // names is as atomic and starts no writing; the old file is then removed
    // under the replacement's name.
    if (::renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, destination.c_str(),
                    RENAME_EXCHANGE) == 0) {
        if (::unlink(replacement.c_str()) != 0) {
            return lastFailure();
        }
        return {};
    }
    // Nothing to exchange with yet, or a file system that cannot exchange.
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return lastFailure();
    }
#endif
    if (::rename(replacement.c_str(), destination.c_str()) != 0) {
        return lastFailure();
    }
    return {};
}

} // namespace kit
