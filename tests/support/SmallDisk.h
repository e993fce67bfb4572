#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

// A small file system in memory (tmpfs) mounted on a folder for the life of the
// object, to fill up on purpose. Only root can mount: check mounted() and skip
// the test when it is not.
class SmallDisk {
public:
    SmallDisk(std::filesystem::path folder, std::uint64_t bytes) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        if (geteuid() != 0) {
            problem_ = "mounting a file system needs root";
            return;
        }
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                    sizeOption(bytes).c_str()) != 0) {
            problem_ = std::string("could not mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& problem() const { return problem_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Makes the disk this big, keeping what is on it.
    bool resize(std::uint64_t bytes) {
        return mounted_ &&
               ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV,
                       sizeOption(bytes).c_str()) == 0;
    }

private:
    static std::string sizeOption(std::uint64_t bytes) {
        return "size=" + std::to_string(bytes) + ",mode=0755";
    }

    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string problem_;
};

} // namespace testing_support
