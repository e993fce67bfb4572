#include "kit/platform/ChildProcess.h"

#include "kit/FileDescriptor.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <span>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kit {

namespace {

class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Signals we ignore or block (a broken pipe, for one) would stay ignored in the
// child across exec; it starts with the defaults instead.
void startWithDefaultSignals(posix_spawnattr_t& attributes, short moreFlags = 0) {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, static_cast<short>(POSIX_SPAWN_SETSIGMASK |
                                                             POSIX_SPAWN_SETSIGDEF | moreFlags));
}

// The program's path and its arguments, as exec takes them; the texts must live
// as long as the pointers are used.
std::vector<char*> argumentVector(std::vector<std::string>& texts) {
    std::vector<char*> argv;
    argv.reserve(texts.size() + 1);
    for (auto& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    return argv;
}

void appendAvailable(int fd, std::string& output) {
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            output.append(buffer, static_cast<size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

// One of the child's output streams, read through a pipe while it runs.
struct CollectedStream {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
    std::string text;
    bool open = true;
};

std::expected<void, PosixError> openPipe(CollectedStream& stream) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return std::unexpected(PosixError::fromErrno(errno));
    }
    stream.readEnd = FileDescriptor(ends[0]);
    stream.writeEnd = FileDescriptor(ends[1]);
    return {};
}

// Waits up to timeout for any open stream to have something and reads what there
// is; a stream whose writers are all gone is closed.
void readStreams(std::span<CollectedStream*> streams, int timeout) {
    std::vector<pollfd> watches;
    std::vector<CollectedStream*> watched;
    for (auto* stream : streams) {
        if (stream->open) {
            watches.push_back(pollfd{stream->readEnd.get(), POLLIN, 0});
            watched.push_back(stream);
        }
    }
    const int ready = poll(watches.data(), watches.size(), timeout);
    if (ready < 0) {
        if (errno != EINTR) {
            for (auto* stream : watched) {
                stream->open = false;
            }
        }
        return;
    }
    for (size_t index = 0; index < watches.size(); ++index) {
        if (watches[index].revents == 0) {
            continue;
        }
        char buffer[16384];
        const ssize_t count = ::read(watches[index].fd, buffer, sizeof buffer);
        if (count > 0) {
            watched[index]->text.append(buffer, static_cast<size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            watched[index]->open = false;
        }
    }
}

ChildProcessResult ending(int status, CollectedStream& output, CollectedStream& errors,
                          bool timedOut) {
    ChildProcessResult result;
    result.output = std::move(output.text);
    result.errors = std::move(errors.text);
    result.timedOut = timedOut;
    if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

} // namespace

std::expected<ChildProcessResult, PosixError> ChildProcess::run(const Options& options) {
    CollectedStream output;
    CollectedStream errors;
    errors.open = options.collectErrors;
    for (auto* stream : {&output, &errors}) {
        if (stream->open) {
            if (auto opened = openPipe(*stream); !opened) {
                return std::unexpected(opened.error());
            }
        }
    }

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, output.writeEnd.get(), STDOUT_FILENO);
    if (errors.open) {
        posix_spawn_file_actions_adddup2(&setup.actions, errors.writeEnd.get(), STDERR_FILENO);
    }
    // Our log file and sockets are none of the child's business.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    if (!options.workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&setup.actions, options.workingDirectory.c_str());
    }
    startWithDefaultSignals(setup.attributes);

    const std::string program = options.program.string();
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), options.arguments.begin(), options.arguments.end());
    const std::vector<char*> argv = argumentVector(texts);

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    // Only the child may hold the writing ends, or we would never see the end of
    // its output.
    output.writeEnd.close();
    errors.writeEnd.close();
    if (spawned != 0) {
        return std::unexpected(PosixError::fromErrno(spawned));
    }

    // Becomes readable when the child ends; without it (an old kernel) the end
    // is looked for every few milliseconds. The system call itself, as the C
    // library's wrapper is declared without C linkage in some versions.
    const FileDescriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + options.timeLimit;
    std::array<CollectedStream*, 2> streams{&output, &errors};
    int status = 0;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (output.open || errors.open) {
            // Short waits: the child may close its output and run on, and the
            // time limit has to be noticed either way.
            readStreams(streams, static_cast<int>(std::clamp<long long>(left.count(), 0, 50)));
        } else if (ended.get() >= 0) {
            // The output ends as the child exits, usually a moment before it can
            // be waited for.
            pollfd watch{ended.get(), POLLIN, 0};
            poll(&watch, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, 1000)));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }

        const pid_t waited = waitpid(pid, &status, WNOHANG);
        if (waited == pid) {
            break;
        }
        if (waited < 0 && errno != EINTR) {
            // Someone else reaped it: how it ended is unknown, which is no success.
            ChildProcessResult lost;
            lost.output = std::move(output.text);
            lost.errors = std::move(errors.text);
            return lost;
        }
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return ending(status, output, errors, true);
        }
    }
    // What the child wrote just before it ended is still in the pipes. A process
    // it left behind may keep them open, so only what is there now is taken.
    for (auto* stream : streams) {
        if (stream->open) {
            const int fd = stream->readEnd.get();
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            appendAvailable(fd, stream->text);
        }
    }
    return ending(status, output, errors, false);
}

std::expected<void, PosixError>
ChildProcess::startDetached(const std::filesystem::path& program,
                            const std::vector<std::string>& arguments) {
    SpawnSetup setup;
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    startWithDefaultSignals(setup.attributes, POSIX_SPAWN_SETSID);
    std::vector<std::string> texts{program.string()};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argv = argumentVector(texts);
    pid_t pid = 0;
    if (const int spawned = posix_spawn(&pid, texts.front().c_str(), &setup.actions,
                                        &setup.attributes, argv.data(), environ);
        spawned != 0) {
        return std::unexpected(PosixError::fromErrno(spawned));
    }
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

} // namespace kit
