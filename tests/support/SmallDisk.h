#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

// A small file system of its own (tmpfs) mounted on a folder for a test and
// taken away after it, so that a disk can fill up for real. Mounting needs
// root: a test checks mounted() and skips without it.
class SmallDisk {
public:
    SmallDisk(std::filesystem::path where, std::uint64_t bytes) : where_(std::move(where)) {
        if (::geteuid() != 0) {
            error_ = "mounting a small disk needs root";
            return;
        }
        std::filesystem::create_directories(where_);
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options(bytes).c_str()) == 0;
        if (!mounted_) {
            error_ = std::string("no small disk: ") + std::strerror(errno);
        }
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(where_.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Why it is not mounted.
    const std::string& error() const { return error_; }
    // Makes room (or takes it away), keeping what is on it.
    bool resize(std::uint64_t bytes) {
        return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT, options(bytes).c_str()) == 0;
    }

private:
    static std::string options(std::uint64_t bytes) {
        return "size=" + std::to_string(bytes) + ",mode=0755";
    }

    std::filesystem::path where_;
    bool mounted_ = false;
    std::string error_;
};

} // namespace testing_support
