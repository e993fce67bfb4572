#include "engine/FileItems.h"

#include "kit/Dispatch.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

FileError fileError(const std::string& what, const std::filesystem::path& path,
                    const std::error_code& error) {
    return FileError{what + " " + path.string() + ": " + error.message()};
}

bool itemExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::expected<void, FileError> removeItem(const std::filesystem::path& path) {
    if (!itemExists(path)) {
        return {};
    }
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (error) {
        return std::unexpected(fileError("Could not remove", path, error));
    }
    return {};
}

std::expected<void, FileError> removeItemReleasingLater(const std::filesystem::path& path) {
    // An open descriptor keeps the file's storage after its last name is gone; the
    // storage goes when the descriptor closes. A link or folder is not opened here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return removeItem(path);
    }
    if (::unlink(path.c_str()) != 0) {
        const std::error_code error(errno, std::generic_category());
        ::close(fd);
        return std::unexpected(fileError("Could not remove", path, error));
    }
    kit::globalAsync([fd] { ::close(fd); });
    return {};
}

} // namespace engine
