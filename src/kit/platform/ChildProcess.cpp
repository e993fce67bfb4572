#include "kit/platform/ChildProcess.h"

#include "kit/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

ChildProcessResult ending(int status, std::string output, bool timedOut) {
    ChildProcessResult result;
    result.output = std::move(output);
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
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return std::unexpected(PosixError::fromErrno(errno));
    }
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, writeEnd.get(), STDOUT_FILENO);
    // Our log file and sockets are none of the child's business.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
    if (!options.workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&setup.actions, options.workingDirectory.c_str());
    }
    // Signals we ignore or block (a broken pipe, for one) would stay ignored in
    // the child across exec; it starts with the defaults instead.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const std::string program = options.program.string();
    std::vector<std::string> texts;
    texts.reserve(options.arguments.size() + 1);
    texts.push_back(program);
    texts.insert(texts.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (auto& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    // Only the child may hold the writing end, or we would never see the end of
    // its output.
    writeEnd.close();
    if (spawned != 0) {
        return std::unexpected(PosixError::fromErrno(spawned));
    }

    // Becomes readable when the child ends; without it (an old kernel) the end
    // is looked for every few milliseconds. The system call itself, as the C
    // library's wrapper is declared without C linkage in some versions.
    const FileDescriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + options.timeLimit;
    std::string output;
    bool pipeOpen = true;
    int status = 0;
    for (;;) {
        if (pipeOpen) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd watch{readEnd.get(), POLLIN, 0};
            // Short waits: the child may close its output and run on, and the
            // time limit has to be noticed either way.
            const int ready =
                poll(&watch, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, 50)));
            if (ready > 0) {
                char buffer[16384];
                const ssize_t count = ::read(readEnd.get(), buffer, sizeof buffer);
                if (count > 0) {
                    output.append(buffer, static_cast<size_t>(count));
                } else if (count == 0 || errno != EINTR) {
                    pipeOpen = false;
                }
            } else if (ready < 0 && errno != EINTR) {
                pipeOpen = false;
            }
        } else if (ended.get() >= 0) {
            // The output ends as the child exits, usually a moment before it can
            // be waited for.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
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
            lost.output = std::move(output);
            return lost;
        }
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return ending(status, std::move(output), true);
        }
    }
    // What the child wrote just before it ended is still in the pipe. A process it
    // left behind may keep the pipe open, so only what is there now is taken.
    if (pipeOpen) {
        fcntl(readEnd.get(), F_SETFL, fcntl(readEnd.get(), F_GETFL) | O_NONBLOCK);
        appendAvailable(readEnd.get(), output);
    }
    return ending(status, std::move(output), false);
}

} // namespace kit
