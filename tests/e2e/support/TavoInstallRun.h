#pragma once

#include "e2e/support/RunProgram.h"

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// The tavo-install program of the build, run as a person would run it, with a
// home folder and XDG folders of its own: everything it writes lands in them
// (or in the Applications folder it is given).
class TavoInstallRun {
public:
    // Makes the home folder and its XDG folders.
    explicit TavoInstallRun(std::filesystem::path home);
    ~TavoInstallRun();

    TavoInstallRun(const TavoInstallRun&) = delete;
    TavoInstallRun& operator=(const TavoInstallRun&) = delete;

    const std::filesystem::path& home() const { return home_; }
    // The installer's working directory: archive, resume data, log.
    std::filesystem::path workingDirectory() const;
    std::filesystem::path userApplications() const { return home_ / "Applications"; }
    std::filesystem::path launchMarker() const;
    std::string log() const;

    // Sets a variable of the program's environment (which has no proxy
    // variables unless set here).
    void setVariable(const std::string& name, const std::string& value);
    // Runs the program through a launcher: launcher's words, then the program
    // and its arguments ("dbus-run-session", "--", …).
    void setLauncher(std::vector<std::string> launcher) { launcher_ = std::move(launcher); }

    // Runs the program to its end.
    ProgramResult run(const std::vector<std::string>& arguments,
                      std::chrono::milliseconds timeout = std::chrono::seconds(120));

    // Starts the program and leaves it running, to be interrupted or killed.
    void start(const std::vector<std::string>& arguments);
    qint64 processId() const { return process_.processId(); }
    void sendSignal(int signal);
    // Whether the program wrote text to its standard output within the time.
    bool waitForOutput(std::string_view text,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Waits for the program's end; everything it wrote since start().
    ProgramResult finish(std::chrono::milliseconds timeout = std::chrono::seconds(120));

private:
    void collect();

    std::filesystem::path home_;
    std::vector<std::string> launcher_;
    QProcess process_;
    std::string out_;
    std::string err_;
};

} // namespace e2e
