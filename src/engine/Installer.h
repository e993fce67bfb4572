#pragma once

#include "engine/Attempt.h"
#include "engine/InstallSteps.h"
#include "engine/InstallerDelegate.h"
#include "engine/InstallerLocations.h"
#include "engine/InstallerState.h"
#include "engine/ResumeDataStore.h"
#include "kit/http/DownloadClient.h"
#include "kit/platform/NetworkMonitor.h"
#include "kit/platform/SleepInhibitor.h"
#include "kit/platform/SleepMonitor.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

// The installation engine: downloads the application archive, unpacks it, moves
// the application into an Applications folder and launches it, reporting every
// change of its state to its delegate on the main thread.
//
// Public operations are called on the main thread. The unpacking and moving run
// on one background task; the state is guarded because both threads set it and
// the application reads it at any time.
class Installer : public AttemptRunner, public std::enable_shared_from_this<Installer> {
public:
    struct Dependencies {
        std::function<InstallerLocations()> locations;
        std::shared_ptr<kit::DownloadClient> downloads;
        std::shared_ptr<Unarchiver> unarchiver;
        std::shared_ptr<AppVerifier> verifier;
        std::shared_ptr<AppRecorder> recorder;
        std::shared_ptr<AppMover> mover;
        std::shared_ptr<AppLauncher> launcher;
        // Ends the application; called on the main thread.
        std::function<void()> terminateApplication;
        // Reports an "install_error" event with its type and message. The engine
        // hands it messages fit to leave the machine (see InstallErrorMessage.h).
        std::function<void(const std::string& type, const std::string& message)> reportError;
        // Hears the same failures whole, as they are, for a front end that
        // shows them to the person at this machine.
        std::function<void(const std::string& type, const std::string& message)> showError;
        // The system's word on the network, on sleep and on keeping awake;
        // each may be absent (then nothing waits, and nothing is inhibited).
        std::shared_ptr<kit::NetworkMonitor> network;
        std::shared_ptr<kit::SleepMonitor> sleep;
        std::shared_ptr<kit::SleepInhibitor> sleepInhibitor;
        // Forgets the proxies found for this network: the next request asks
        // the system again. Called when the primary connection changes.
        std::function<void()> forgetNetworkRoutes;
    };

    // How long after the machine said it is going to sleep a stopped download
    // starts again by itself when no wake-up is heard (the sleep did not come,
    // or its end went unreported). Counted in time awake.
    static constexpr std::chrono::seconds wakeFallback{30};

    // The one engine of the process, built on first use.
    static Installer& shared();
    // The shared engine if something has made it already, else null: asking
    // for its state need not build it (and start its HTTP client).
    static Installer* sharedIfMade();
    // Where the shared engine reports "install_error" events; the application
    // sets it before the first installation.
    static void setSharedErrorReporter(
        std::function<void(const std::string& type, const std::string& message)> reporter);

    explicit Installer(Dependencies dependencies);

    void setDelegate(InstallerDelegate* delegate);
    std::optional<InstallerState> state() const;
    std::optional<std::filesystem::path> installedAppURL() const;

    // Starts or restarts the installation; a download asks the attempt's server.
    void start(const Attempt& attempt) override;
    // Stops a running download keeping its resume data, then runs completion on
    // the main queue. Outside a download it ends the application instead.
    void pause(std::function<void()> completion);
    // Leaves pending and tries the move again.
    void continueInstallation();
    bool launchApp();

    const InstallerLocations& locations();

private:
    void setState(InstallerState state);
    void download(const Attempt& attempt);
    // The transfer of the current attempt, from the bytes on disk.
    void startTransfer();
    // Stops the running transfer keeping its bytes (durably when the machine
    // is about to sleep), then runs next on the main queue while the download
    // is still what the engine is doing.
    void stopTransfer(bool durably, std::function<void()> next);
    void waitForNetwork(NetworkWait wait);
    // Follows the system's reports from the first start on; main thread.
    void followSystem();
    void networkChanged(const kit::NetworkStatus& now);
    void sleepChanged(bool goingToSleep);
    // Whether the state is a download, and one not waiting for the network.
    bool isDownloadingState() const;
    // Keeps the machine awake while the engine works, not while it waits.
    void keepAwake(bool awake);
    const std::string& addressOf(DownloadServer server);
    void downloadDidFinish(const kit::DownloadOutcome& outcome);
    ResumeDataStore& resumeData();
    void install();
    void installInBackground();
    // When the archive that failed its checks was joined from two servers'
    // parts: deletes it and downloads it again; false otherwise.
    bool downloadJoinedArchiveAgain();
    void failUnpacking(const StepFailure& failure);
    void moveToApplications();
    void report(const StepFailure& failure);
    void deleteItem(const std::filesystem::path& path);

    Dependencies dependencies_;
    std::once_flag locationsOnce_;
    InstallerLocations locations_;
    std::unique_ptr<ResumeDataStore> resumeData_;

    mutable std::mutex mutex_;
    std::optional<InstallerState> state_;
    std::optional<std::filesystem::path> installedAppURL_;
    // The archive on disk was joined from two servers' parts; set on the main
    // thread, taken by the background task.
    std::atomic<bool> archiveJoined_ = false;

    // Main thread only.
    InstallerDelegate* delegate_ = nullptr;
    std::weak_ptr<void> delegateLifetime_;
    std::shared_ptr<kit::DownloadTask> request_;
    // The attempt of the running download and whether it continues a partial
    // file.
    Attempt attempt_;
    bool attemptResumes_ = false;
    // A transfer runs (request_ has been started and has not ended or been
    // stopped).
    bool transferRunning_ = false;
    // Counts the transfers started and stopped: the continuation of a stop
    // that a newer start or stop overtook does nothing.
    std::uint64_t transfers_ = 0;
    bool followingSystem_ = false;
    kit::NetworkStatus network_;
    NetworkWait waiting_ = NetworkWait::none;
    bool asleep_ = false;
    // Counts the sleeps, so that the fallback of an earlier one does nothing.
    int sleeps_ = 0;
    // Whether the last state asked for the machine to stay awake; guarded by
    // mutex_, applied on the main queue in order.
    bool awake_ = false;
};

} // namespace engine
