#pragma once

#include "cli/ProgressDisplay.h"
#include "engine/Installer.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace cli {

// Exit statuses of tavo-install.
enum ExitStatus : int {
    exitInstalled = 0,
    exitFailed = 1,
    exitUsage = 2,
    // As a shell reports a program ended by Ctrl-C.
    exitInterrupted = 130,
};

// Drives one installation the way the installer's window does: start(1), a
// failed download tried again after 0, 1, 2 and 3 seconds with the failures
// counted so far, a running copy of Tavo waited for, and the installed
// application opened. Every state and failure is shown on the display.
//
// Lives on the main thread, for as long as the engine may report to it.
class InstallSession final : public engine::InstallerDelegate {
public:
    // After this many automatic retries a download failure is final.
    static constexpr int maxAutoRetryTimes = 4;
    // How often a running copy that blocks the move is looked at again.
    static constexpr std::chrono::seconds pendingRecheck{1};

    // What one run took, for the --timings report.
    struct Timings {
        // From start(1) to the archive being complete (installing), retries
        // and their waits included.
        std::optional<double> downloadSeconds;
        // From then until installed or failed.
        std::optional<double> installSeconds;
        // Progress reports delivered to the session while downloading.
        long progressDeliveries = 0;
        int downloadAttempts = 0;
    };

    // finish ends the run with an exit status; it is called once.
    InstallSession(engine::Installer& installer, ProgressDisplay& display, bool launch,
                   std::function<void(int status)> finish);

    void begin();
    // Ctrl-C (or a request to quit): the first stops a download keeping its
    // resume data and then finishes; outside a download, or the second time,
    // it finishes at once.
    void interrupt();
    // The engine's request to end the application (pause outside a download).
    void terminate();
    // An "install_error" report of a step; main thread.
    void errorReported(const std::string& type, const std::string& message);

    void stateDidChange(const engine::InstallerState& state) override;

    const Timings& timings() const { return timings_; }

private:
    using Clock = std::chrono::steady_clock;

    void downloadFailed(const engine::InstallerState& state);
    void installed();
    void finish(int status);

    engine::Installer& installer_;
    ProgressDisplay& display_;
    bool launch_;
    std::function<void(int)> finish_;

    int retryTimes_ = 0;
    bool interrupted_ = false;
    bool finished_ = false;
    bool waitingForRunningCopy_ = false;
    std::optional<engine::InstallerState::Kind> lastKind_;
    Clock::time_point started_;
    Clock::time_point installingSince_;
    Timings timings_;
};

} // namespace cli
