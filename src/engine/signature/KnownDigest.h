#pragma once

#include <ctime>
#include <map>
#include <string>
#include <sys/types.h>

namespace engine {

// The digest of a file taken while it was written, with what identifies that
// file as it was then: the same file, not changed since, has the same device,
// inode, size and change time, and no second name.
struct KnownDigest {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    std::string sha256;
};

// Known digests by path relative to the bundle, separated by '/'.
using KnownDigests = std::map<std::string, KnownDigest>;

} // namespace engine
