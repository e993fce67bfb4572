#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

// A failed file operation, described for the log.
struct FileError {
    std::string message;
    std::string description() const { return message; }
};

// "Could not remove /path: No such file or directory".
FileError fileError(const std::string& what, const std::filesystem::path& path,
                    const std::error_code& error);

// Whether anything is at the path, a dangling symbolic link included.
bool itemExists(const std::filesystem::path& path);

// Removes whatever is at the path, folders with their contents; nothing there is
// no failure.
std::expected<void, FileError> removeItem(const std::filesystem::path& path);

// Removes whatever is at the path like removeItem(), but gives a regular file's
// storage back on a background thread: the name is gone at once, while freeing
// the blocks and cached pages of an archive of hundreds of MiB takes a good part
// of a second that the caller can spend on other work.
std::expected<void, FileError> removeItemReleasingLater(const std::filesystem::path& path);

} // namespace engine
