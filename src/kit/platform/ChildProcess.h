#pragma once

#include "kit/PosixError.h"

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// How a child process ended, with everything it wrote to its standard output.
struct ChildProcessResult {
    std::string output;
    // What it wrote to its standard error, when that was asked for.
    std::string errors;
    // Set when the program exited by itself.
    std::optional<int> exitStatus;
    // Set when a signal ended it (including the kill after the time limit).
    std::optional<int> signal;
    bool timedOut = false;

    bool succeeded() const { return exitStatus == 0; }
};

// Runs a program to its end without a shell: its standard input is empty, its
// standard output is collected through a pipe while it runs (so a chatty program
// never blocks on a full pipe), its standard error goes where ours goes unless
// it is asked for too.
class ChildProcess {
public:
    struct Options {
        std::filesystem::path program;
        std::vector<std::string> arguments;
        // Empty: the current directory.
        std::filesystem::path workingDirectory;
        // A program still running after this long is killed.
        std::chrono::milliseconds timeLimit = std::chrono::minutes(30);
        // Collect the standard error apart from the output.
        bool collectErrors = false;
    };

    // Fails only when the program could not be started (missing, not executable,
    // no such working directory); every way it can end after that is a result.
    static std::expected<ChildProcessResult, PosixError> run(const Options& options);

    // Starts a program that runs on by itself and outlives ours: in a session
    // of its own (a Ctrl-C meant for us never reaches it), with our standard
    // streams and environment and no other file of ours. Fails only when it
    // could not be started. Should it end while we still run, a thread of ours
    // collects its exit status.
    static std::expected<void, PosixError> startDetached(const std::filesystem::path& program,
                                                         const std::vector<std::string>& arguments);
};

} // namespace kit
