/*
 * Asks statvfs about the file system holding the path and turns its block counts into bytes.
 */
#include "engine/unpack/DiskSpace.h"

#include <sys/statvfs.h>

namespace engine {

std::optional<std::uint64_t> availableDiskSpace(const std::filesystem::path& path) {
    struct statvfs facts {};
    if (statvfs(path.c_str(), &facts) != 0) {
        return std::nullopt;
    }
    // f_bavail counts blocks in units of f_frsize, and the product is taken in 64 bits.
    return static_cast<std::uint64_t>(facts.f_bavail) * facts.f_frsize;
}

} // namespace engine
