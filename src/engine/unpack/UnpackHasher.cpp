#include "engine/unpack/UnpackHasher.h"

#include "engine/signature/Sha256.h"
#include "kit/Dispatch.h"
#include "kit/FileDescriptor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace engine {

namespace {

// What can change which bytes a name stands for. Reads, our own included, are
// not watched.
constexpr uint32_t watchedEvents = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE |
                                   IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                   IN_ONLYDIR | IN_DONT_FOLLOW;

// Reads of this size keep the piece in the processor's cache while it is hashed.
constexpr size_t readSize = 256 * 1024;

std::string joined(const std::string& folder, const char* name) {
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

// A file created under the watch, hashed as far as it has been written.
struct TrackedFile {
    kit::FileDescriptor fd; // open until the writer closes the file
    dev_t device = 0;
    ino_t inode = 0;
    off_t hashed = 0;
    std::optional<Sha256> hash{std::in_place};
    std::optional<std::string> digest; // once the writer closed it
    bool spoiled = false;              // the digest may not be what the name stands for
};

} // namespace

class UnpackHasher::Watch {
public:
    explicit Watch(std::filesystem::path folder) : folder_(std::move(folder)) {
        inotify_ = kit::FileDescriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        stop_ = kit::FileDescriptor(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
        if (!inotify_ || !stop_ || !watchFolder("")) {
            broken_ = true;
            return;
        }
        thread_ = std::thread([this] { run(); });
    }

    ~Watch() {
        stop();
        // Closing an inotify instance waits for the kernel to retire its watches,
        // tens of milliseconds that the installation need not wait for.
        if (inotify_) {
            kit::globalAsync([fd = inotify_.release()] { ::close(fd); });
        }
    }

    KnownDigests finish() {
        stop();
        KnownDigests digests;
        if (broken_) {
            return digests;
        }
        for (auto& [path, file] : files_) {
            file.fd.close();
            if (file.spoiled || !file.digest) {
                continue;
            }
            // Taken now that the writer has ended, so that a later change of the
            // file shows as a different change time.
            struct stat status {};
            if (::fstatat(AT_FDCWD, (folder_ / path).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISREG(status.st_mode) || status.st_dev != file.device ||
                status.st_ino != file.inode || status.st_size != file.hashed ||
                status.st_nlink != 1) {
                continue;
            }
            digests.emplace(path, KnownDigest{status.st_dev, status.st_ino, status.st_size,
                                              status.st_ctim, std::move(*file.digest)});
        }
        return digests;
    }

private:
    void stop() {
        if (!thread_.joinable()) {
            return;
        }
        stopRequested_ = true;
        // Adding one to a fresh eventfd's count cannot fail.
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(stop_.get(), &one, sizeof one);
        thread_.join();
    }

    void run() {
        buffer_.resize(readSize);
        // The extractor makes a folder and writes its first file into it a
        // fraction of a millisecond later, and a file made before its folder is
        // watched cannot be vouched for; waking from poll() on an idle processor
        // can take longer than that. So the queue is read without sleeping while
        // the extractor starts and while its events keep coming.
        keepUp(std::chrono::milliseconds(100));
        pollfd watched[2] = {{inotify_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
        while (!stopRequested_.load(std::memory_order_relaxed)) {
            if (::poll(watched, 2, -1) < 0 && errno != EINTR) {
                broken_ = true;
                break;
            }
            keepUp(std::chrono::milliseconds(2));
        }
        // Whatever the writer did before it ended is queued by now: read it all.
        readEvents();
        buffer_ = {};
    }

    // Reads events until none came for the given time, or until stopped.
    void keepUp(std::chrono::milliseconds quietEnough) {
        using Clock = std::chrono::steady_clock;
        auto lastEvent = Clock::now();
        while (!stopRequested_.load(std::memory_order_relaxed) &&
               Clock::now() - lastEvent < quietEnough) {
            if (readEvents()) {
                lastEvent = Clock::now();
            }
        }
    }

    // Handles every queued event; whether there were any.
    bool readEvents() {
        alignas(inotify_event) char events[64 * 1024];
        bool any = false;
        for (;;) {
            const ssize_t count = ::read(inotify_.get(), events, sizeof events);
            if (count < 0) {
                if (errno == EINTR) {
                    continue;
                }
                if (errno != EAGAIN) {
                    broken_ = true;
                }
                return any;
            }
            any = true;
            for (const char* at = events; at < events + count;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                handle(*event);
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    void handle(const inotify_event& event) {
        if (broken_) {
            return;
        }
        // A lost event, or a watched folder gone or moved: names no longer tell
        // which file is which, so no digest is kept.
        if (event.mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
            broken_ = true;
            return;
        }
        const auto folder = folders_.find(event.wd);
        if (folder == folders_.end() || event.len == 0 || (event.mask & IN_IGNORED)) {
            return;
        }
        const std::string path = joined(folder->second, event.name);
        if (event.mask & IN_ISDIR) {
            if (event.mask & IN_CREATE) {
                broken_ = !watchFolder(path);
            } else if (event.mask & (IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) {
                broken_ = true;
            }
            return;
        }
        const auto found = files_.find(path);
        if (found == files_.end()) {
            if (event.mask & IN_CREATE) {
                track(path);
            }
            return; // or made before its folder was watched: its history is unknown
        }
        TrackedFile& file = found->second;
        if (file.spoiled) {
            return;
        }
        if (event.mask & (IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE)) {
            spoil(file); // replaced or renamed
            return;
        }
        if (file.digest) {
            // Setting only the modification time is reported as a modification:
            // the extractor does so to every file it closed. Writing again needs
            // another opening for writing, whose closing spoils the digest.
            if ((event.mask & IN_CLOSE_WRITE) || sizeOf(path) != file.hashed) {
                spoil(file);
            }
            return;
        }
        if (event.mask & IN_MODIFY) {
            readWritten(file, true);
        }
        if (event.mask & IN_CLOSE_WRITE) {
            readWritten(file, false);
            if (!file.spoiled) {
                file.digest = file.hash->finishHex();
                file.hash.reset();
                file.fd.close();
                if (!file.digest) {
                    spoil(file);
                }
            }
        }
    }

    off_t sizeOf(const std::string& path) const {
        struct stat status {};
        return ::fstatat(AT_FDCWD, (folder_ / path).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
                   ? status.st_size
                   : -1;
    }

    // Watches a folder, then the folders already in it, made before the watch
    // could see them; files already in it are left out.
    bool watchFolder(const std::string& path) {
        const auto full = folder_ / path;
        const int wd = ::inotify_add_watch(inotify_.get(), full.c_str(), watchedEvents);
        if (wd < 0) {
            return false;
        }
        folders_[wd] = path;
        DIR* listing = ::opendir(full.c_str());
        if (!listing) {
            return false;
        }
        std::vector<std::string> subfolders;
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            struct stat status {};
            if (::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(status.st_mode)) {
                subfolders.push_back(joined(path, entry->d_name));
            }
        }
        ::closedir(listing);
        for (const auto& subfolder : subfolders) {
            if (!watchFolder(subfolder)) {
                return false;
            }
        }
        return true;
    }

    void track(const std::string& path) {
        TrackedFile file;
        file.fd = kit::FileDescriptor(::open(
            (folder_ / path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat status {};
        if (!file.fd || ::fstat(file.fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_nlink != 1) {
            // A link, a special file, or one already gone: nothing to hash.
            file.fd.close();
            file.spoiled = true;
            files_.emplace(path, std::move(file));
            return;
        }
        file.device = status.st_dev;
        file.inode = status.st_ino;
        // A second name for a file already followed: either name may change it.
        if (!inodes_.emplace(file.device, file.inode).second) {
            for (auto& [otherPath, other] : files_) {
                if (other.device == file.device && other.inode == file.inode) {
                    spoil(other);
                }
            }
            spoil(file);
        }
        files_.emplace(path, std::move(file));
    }

    // How far a file being written may be read: to its end, or, when the writer
    // set space aside ahead of itself, to the last whole block before the first
    // hole it has yet to fill (the block holding its position is data, though
    // written only in part).
    static off_t writtenEnd(const TrackedFile& file) {
        struct stat status {};
        if (::fstat(file.fd.get(), &status) != 0) {
            return 0;
        }
        const off_t hole = ::lseek(file.fd.get(), file.hashed, SEEK_HOLE);
        if (hole < 0) {
            return 0;
        }
        if (hole >= status.st_size) {
            return status.st_size;
        }
        const off_t block = std::max<off_t>(::sysconf(_SC_PAGESIZE), status.st_blksize);
        return hole / block * block - block;
    }

    // Hashes what has been written since the last read. While the file is
    // written, how far it may be read is asked again only once that much has
    // been hashed: the writer is usually ahead by many reads.
    void readWritten(TrackedFile& file, bool whileWriting) {
        std::vector<char>& buffer = buffer_;
        off_t end = 0;
        for (;;) {
            size_t wanted = buffer.size();
            if (whileWriting) {
                if (end <= file.hashed) {
                    end = writtenEnd(file);
                    if (end <= file.hashed) {
                        return;
                    }
                }
                wanted = std::min<size_t>(wanted, static_cast<size_t>(end - file.hashed));
            }
            const ssize_t count = ::pread(file.fd.get(), buffer.data(), wanted, file.hashed);
            if (count == 0) {
                return;
            }
            if (count < 0) {
                if (errno == EINTR) {
                    continue;
                }
                spoil(file);
                return;
            }
            if (!file.hash->update(buffer.data(), static_cast<size_t>(count))) {
                spoil(file);
                return;
            }
            file.hashed += count;
        }
    }

    void spoil(TrackedFile& file) {
        file.spoiled = true;
        file.hash.reset();
        file.digest.reset();
        file.fd.close();
    }

    std::filesystem::path folder_;
    kit::FileDescriptor inotify_;
    kit::FileDescriptor stop_;
    std::thread thread_;
    // Owned by the watching thread while it runs, by finish() after.
    bool broken_ = false;
    std::atomic<bool> stopRequested_ = false;
    std::map<int, std::string> folders_; // watch descriptor to path
    std::map<std::string, TrackedFile> files_;
    std::set<std::pair<dev_t, ino_t>> inodes_;
    std::vector<char> buffer_;
};

UnpackHasher::UnpackHasher(const std::filesystem::path& folder)
    : watch_(std::make_unique<Watch>(folder)) {}

UnpackHasher::~UnpackHasher() = default;

KnownDigests UnpackHasher::finish() {
    return watch_->finish();
}

void UnpackedDigests::put(const std::filesystem::path& app, KnownDigests digests) {
    std::lock_guard lock(mutex_);
    app_ = app;
    digests_ = std::move(digests);
}

KnownDigests UnpackedDigests::take(const std::filesystem::path& app) {
    std::lock_guard lock(mutex_);
    KnownDigests digests;
    if (app_ == app) {
        digests = std::move(digests_);
    }
    app_.clear();
    digests_.clear();
    return digests;
}

} // namespace engine
