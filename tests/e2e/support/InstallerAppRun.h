#pragma once

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// The installer program of the build, started from its bundle on a display as
// a person's desktop starts it, with a home folder and XDG folders of its own:
// everything it writes lands there. It runs as the session's user (see
// SessionUser), who cannot write to the system Applications folder, so it
// installs into ~/Applications. It can be started again in the same home.
class InstallerAppRun {
public:
    // Makes the home folder and its XDG folders.
    InstallerAppRun(std::filesystem::path executable, std::filesystem::path home,
                    std::string display);
    ~InstallerAppRun();

    InstallerAppRun(const InstallerAppRun&) = delete;
    InstallerAppRun& operator=(const InstallerAppRun&) = delete;

    const std::filesystem::path& home() const { return home_; }
    // The installer's working directory: archive, resume data, log.
    std::filesystem::path workingDirectory() const;
    std::filesystem::path userApplications() const { return home_ / "Applications"; }
    // Written by the sample Tavo.app when it runs.
    std::filesystem::path launchMarker() const;
    std::string log() const;

    // Adds a variable to the environment of the program and of the programs
    // started beside it, from their next start on.
    void setVariable(const QString& name, const QString& value) { extra_.insert(name, value); }
    // The environment the program starts in.
    QProcessEnvironment environment() const;

    // Starts the program; false when it cannot be run.
    bool start();
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    qint64 processId() const { return process_.processId(); }
    void sendSignal(int signal);
    // Whether the log has the text after offset within the time.
    bool waitForLog(std::string_view text, std::size_t offset = 0,
                    std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // Waits for the program's end: its exit code, or -1 when it did not end by
    // itself in time (it is killed then) or crashed.
    int finish(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // What the program wrote to its standard streams, for failure messages.
    std::string output();

    // Starts another program as the same user in the same environment, for
    // example a copy of Tavo that is running while the installer works.
    std::unique_ptr<QProcess> startBeside(const std::filesystem::path& program,
                                          const std::vector<std::string>& arguments) const;

private:
    std::filesystem::path executable_;
    std::filesystem::path home_;
    std::string display_;
    QProcessEnvironment extra_;
    QProcess process_;
    std::string output_;
};

} // namespace e2e
