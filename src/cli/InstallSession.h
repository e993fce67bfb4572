#pragma once

#include "cli/ProgressDisplay.h"
#include "engine/AttemptPolicy.h"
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
    // The disk has no room for the download or the unpacked application; what
    // was fetched is kept for the next run.
    exitDiskFull = 3,
    // The proxy asks for a sign-in that was not given, or refused the one given.
    exitProxySignIn = 4,
    // The system reported no network (or a captive portal) for longer than the
    // run was to wait; what was fetched is kept for the next run.
    exitNoNetwork = 5,
    // As a shell reports a program ended by Ctrl-C.
    exitInterrupted = 130,
};

// Drives one installation the way the installer's window does: the attempts as
// the engine's attempt policy decides them, a running copy of Tavo waited for,
// and the installed application opened. Every state and failure is shown on the
// display.
//
// Lives on the main thread, for as long as the engine may report to it.
class InstallSession final : public engine::InstallerDelegate {
public:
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
    // scheduler runs the automatic retries after their delay (the main queue's
    // timer when none), and gives up on a wait for the network: networkWait is
    // how long a download may wait before the run ends, keeping its bytes.
    InstallSession(engine::Installer& installer, ProgressDisplay& display, bool launch,
                   std::function<void(int status)> finish,
                   engine::AttemptPolicy::Scheduler scheduler = {},
                   std::chrono::milliseconds networkWait = std::chrono::minutes(10));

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

    void failed(const engine::InstallerState& state);
    // A download that waits for the network, or no longer does.
    void showNetworkWait(engine::NetworkWait wait);
    void giveUpWaiting();
    void installed();
    void finish(int status);

    engine::Installer& installer_;
    ProgressDisplay& display_;
    bool launch_;
    std::function<void(int)> finish_;
    // Runs the retries and the end of a wait for the network after their time.
    engine::AttemptPolicy::Scheduler scheduler_;
    engine::AttemptPolicy attempts_;
    bool interrupted_ = false;
    bool finished_ = false;
    bool waitingForRunningCopy_ = false;
    std::chrono::milliseconds networkWait_;
    engine::NetworkWait networkWaitShown_ = engine::NetworkWait::none;
    // Counts the waits, so that the time limit of an earlier one does nothing.
    int networkWaits_ = 0;
    std::optional<engine::InstallerState::Kind> lastKind_;
    Clock::time_point started_;
    Clock::time_point installingSince_;
    Timings timings_;
};

} // namespace cli
