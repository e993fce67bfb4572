#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <QProcessEnvironment>

namespace e2e {

struct ProgramResult {
    // -1 when the program did not end by itself (it crashed, was killed or timed out).
    int exitCode = -1;
    bool timedOut = false;
    std::string out;
    std::string err;

    // Both streams, for messages of failed expectations.
    std::string transcript() const { return "--- stdout\n" + out + "--- stderr\n" + err; }
};

// Runs a program to its end without a shell. The environment is ours unless one
// is given, always without proxy settings: the tests talk to loopback only.
ProgramResult
runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
           const std::filesystem::path& workingDirectory = {},
           std::chrono::milliseconds timeout = std::chrono::seconds(120),
           QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

// The environment without http_proxy, https_proxy, all_proxy and their kin.
QProcessEnvironment withoutProxies(QProcessEnvironment environment);

} // namespace e2e
