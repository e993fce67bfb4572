#include "engine/FileItems.h"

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

} // namespace engine
