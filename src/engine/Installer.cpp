#include "engine/Installer.h"

#include "engine/FileItems.h"
#include "engine/InstallErrorMessage.h"
#include "engine/NetworkDecision.h"
#include "engine/TransferFailure.h"

#include "kit/Dispatch.h"
#include "kit/http/PartialDownload.h"
#include "support/Log.h"

#include <QDir>

namespace engine {

namespace {

const char* const unarchiveFailedMessage = "Failed to unarchive";
// Why the machine is kept awake, as the desktop shows it.
const char* const keepAwakeReason = "Downloading and installing Tavo";

// The machine is kept awake while the engine works for the person, not while
// it waits for them or for the network.
bool keepsAwake(const InstallerState& state) {
    return (state.kind() == InstallerState::Kind::downloading &&
            state.networkWait() == NetworkWait::none) ||
           state.kind() == InstallerState::Kind::installing;
}

} // namespace

Installer::Installer(Dependencies dependencies) : dependencies_(std::move(dependencies)) {
    // Every report of every step passes here, whoever makes it: what leaves the
    // machine is short and names no user.
    dependencies_.reportError = [report = std::move(dependencies_.reportError),
                                 show = std::move(dependencies_.showError),
                                 home = std::filesystem::path(QDir::homePath().toStdString())](
                                    const std::string& type, const std::string& message) {
        if (show) {
            show(type, message);
        }
        if (report) {
            report(type, reportableErrorMessage(message, home));
        }
    };
}

const InstallerLocations& Installer::locations() {
    std::call_once(locationsOnce_, [this] {
        locations_ = dependencies_.locations();
        resumeData_ = std::make_unique<ResumeDataStore>(locations_.resumeDataURL);
    });
    return locations_;
}

ResumeDataStore& Installer::resumeData() {
    locations();
    return *resumeData_;
}

void Installer::setDelegate(InstallerDelegate* delegate) {
    delegate_ = delegate;
    delegateLifetime_ = delegate ? delegate->lifetime() : std::weak_ptr<void>();
}

std::optional<InstallerState> Installer::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::optional<std::filesystem::path> Installer::installedAppURL() const {
    std::lock_guard lock(mutex_);
    return installedAppURL_;
}

void Installer::setState(InstallerState state) {
    std::lock_guard lock(mutex_);
    if (state_ == state) {
        return;
    }
    state_ = state;
    if (const bool awake = keepsAwake(state); awake != awake_) {
        awake_ = awake;
        kit::mainAsync([weak = weak_from_this(), awake] {
            if (const auto self = weak.lock()) {
                self->keepAwake(awake);
            }
        });
    }
    // Scheduled under the lock, so the delegate hears of the changes in the order
    // they were made, whichever thread made them.
    kit::mainAsync([weak = weak_from_this(), state = std::move(state)] {
        auto self = weak.lock();
        if (!self || !self->delegate_ || self->delegateLifetime_.expired()) {
            return;
        }
        self->delegate_->stateDidChange(state);
    });
}

void Installer::start(const Attempt& attempt) {
    archiveJoined_ = false;
    setState(InstallerState::uninstalled());
    if (itemExists(locations().archiveURL)) {
        install();
    } else {
        download(attempt);
    }
}

void Installer::pause(std::function<void()> completion) {
    const auto current = state();
    if (!current || current->kind() != InstallerState::Kind::downloading) {
        dependencies_.terminateApplication();
        return;
    }
    // Set before the cancellation is asked for: the client may hand over the
    // resume data at once, and the delegate must hear of the pause before the
    // completion runs (which usually ends the application).
    setState(InstallerState::paused());
    ++transfers_;
    transferRunning_ = false;
    if (!request_) {
        // Waiting for the network before any transfer: nothing to keep.
        kit::mainAsync(std::move(completion));
        return;
    }
    request_->cancelProducingResumeData(
        [weak = weak_from_this(),
         completion = std::move(completion)](std::optional<kit::ResumeData> data) mutable {
            // No resume data when the transfer had ended already: a
            // failure that came first saved what there is, and it stays.
            if (auto self = weak.lock(); self && data) {
                self->resumeData().save(data);
            }
            kit::mainAsync(std::move(completion));
        });
}

void Installer::continueInstallation() {
    const auto current = state();
    if (!current || current->kind() != InstallerState::Kind::pending) {
        return;
    }
    setState(InstallerState::installing());
    moveToApplications();
}

bool Installer::launchApp() {
    const auto app = installedAppURL();
    return app && dependencies_.launcher->launch(*app);
}

const std::string& Installer::addressOf(DownloadServer server) {
    return server == DownloadServer::primary ? locations().downloadURL
                                             : locations().alternativeDownloadURL;
}

void Installer::download(const Attempt& attempt) {
    {
        std::lock_guard lock(mutex_);
        installedAppURL_.reset();
    }
    attempt_ = attempt;
    followSystem();
    // Nothing is spent on a network the system reports absent: the attempt
    // waits for it.
    if (const NetworkWait wait = networkWaitFor(network_); wait != NetworkWait::none) {
        Log::info("[" + std::to_string(attempt.times) + " times] The network is " +
                  network_.description() + ": the download waits for it");
        waitForNetwork(wait);
        return;
    }
    startTransfer();
}

void Installer::startTransfer() {
    // A transfer that follows a wait or a stop keeps the progress shown.
    const auto current = state();
    const double progress =
        current && current->kind() == InstallerState::Kind::downloading ? current->progress() : 0;
    waiting_ = NetworkWait::none;
    setState(InstallerState::downloading(progress, 100));

    // The bytes on disk are continued from whichever server the attempt asks:
    // a dead server must not hold them hostage. That server's answer tells
    // whether its copy is the one on disk.
    const Attempt& attempt = attempt_;
    const std::string address = addressOf(attempt.server);
    std::shared_ptr<kit::DownloadTask> task;
    const auto saved = resumeData().load();
    if (saved) {
        task = dependencies_.downloads->resume(*saved, address, locations().archiveURL);
    } else {
        task = dependencies_.downloads->download(address, locations().archiveURL);
    }
    Log::debug("[" + std::to_string(attempt.times) + " times] " + address +
               (saved ? " (continuing the partial download)" : ""));
    request_ = task;
    attemptResumes_ = saved.has_value();
    transferRunning_ = true;
    ++transfers_;

    task->setProgressHandler([weak = weak_from_this(),
                              weakTask = std::weak_ptr<kit::DownloadTask>(task)](double fraction) {
        const auto self = weak.lock();
        const auto request = weakTask.lock();
        if (!self || !request || request->responseStatus() == 404) {
            return;
        }
        // A report still on its way when the download was paused, failed or
        // replaced by another attempt is out of date: it must not bring the
        // download back to life (a quit request would then ask again instead of
        // ending the program).
        const auto current = self->state();
        if (self->request_ != request || !current ||
            current->kind() != InstallerState::Kind::downloading) {
            return;
        }
        self->setState(InstallerState::downloading(fraction * 100, 100));
    });
    // Checkpoints go to the file only, written on the transfer's thread: they
    // matter to the next process, after a crash; this one keeps going from its
    // own transfer. One that arrives after a pause is older than the resume
    // data the pause saved, and is dropped.
    task->setCheckpointHandler([weak = weak_from_this()](const kit::ResumeData& data) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        const auto current = self->state();
        if (current && current->kind() == InstallerState::Kind::downloading) {
            self->resumeData().writeFile(data);
        }
    });
    task->setCompletionHandler(
        [weak = weak_from_this(),
         weakTask = std::weak_ptr<kit::DownloadTask>(task)](const kit::DownloadOutcome& outcome) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // A transfer the engine stopped (for the network, for sleep) ends as
            // cancelled after its successor may have started: only the log hears
            // of it.
            if (self->request_ != weakTask.lock()) {
                if (outcome.error) {
                    Log::debug(outcome.error->description());
                }
                return;
            }
            self->downloadDidFinish(outcome);
        });
    task->start();
}

void Installer::stopTransfer(bool durably, std::function<void()> next) {
    transferRunning_ = false;
    const auto stop = ++transfers_;
    auto continuation = [weak = weak_from_this(), stop, next = std::move(next)] {
        const auto self = weak.lock();
        if (self && self->transfers_ == stop && self->isDownloadingState()) {
            next();
        }
    };
    if (!request_) {
        kit::mainAsync(std::move(continuation));
        return;
    }
    request_->cancelProducingResumeData(
        [weak = weak_from_this(), durably,
         partialFile = kit::PartialDownload::fileFor(locations().archiveURL),
         continuation = std::move(continuation)](std::optional<kit::ResumeData> data) mutable {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (data) {
                if (durably) {
                    self->resumeData().saveDurably(*data, partialFile);
                    Log::info("The partial download and its record are on the disk");
                } else {
                    self->resumeData().save(data);
                }
            }
            kit::mainAsync(std::move(continuation));
        });
}

void Installer::waitForNetwork(NetworkWait wait) {
    // Whatever was on its way to start or stop a transfer is overtaken.
    ++transfers_;
    transferRunning_ = false;
    waiting_ = wait;
    const auto current = state();
    const double progress =
        current && current->kind() == InstallerState::Kind::downloading ? current->progress() : 0;
    setState(InstallerState::waitingForNetwork(progress, 100, wait));
}

bool Installer::isDownloadingState() const {
    const auto current = state();
    return current && current->kind() == InstallerState::Kind::downloading;
}

void Installer::followSystem() {
    if (followingSystem_) {
        return;
    }
    followingSystem_ = true;
    if (dependencies_.network) {
        network_ = dependencies_.network->status();
        Log::info("The network is " + network_.description());
        dependencies_.network->setChangeHandler(
            kit::weakly(shared_from_this(), [](Installer& self, const kit::NetworkStatus& now) {
                self.networkChanged(now);
            }));
    }
    if (dependencies_.sleep) {
        dependencies_.sleep->setHandler(kit::weakly(
            shared_from_this(), [](Installer& self, bool going) { self.sleepChanged(going); }));
    }
}

void Installer::networkChanged(const kit::NetworkStatus& now) {
    const kit::NetworkStatus before = network_;
    network_ = now;
    Log::info("The network is " + now.description());
    if (before.primaryConnection != now.primaryConnection && dependencies_.forgetNetworkRoutes) {
        // A PAC file or a WPAD answer belongs to a network: asked again.
        dependencies_.forgetNetworkRoutes();
    }
    if (!isDownloadingState() || asleep_) {
        return;
    }
    switch (networkAction(before, now, waiting_)) {
    case NetworkAction::none:
        return;
    case NetworkAction::wait: {
        const NetworkWait wait = networkWaitFor(now);
        if (!transferRunning_) {
            waitForNetwork(wait);
            return;
        }
        Log::info("The download stops, keeping its bytes, until the network is back");
        stopTransfer(false, kit::weakly(shared_from_this(),
                                        [wait](Installer& self) { self.waitForNetwork(wait); }));
        return;
    }
    case NetworkAction::resume:
        Log::info("The network is back: the download goes on from its bytes");
        startTransfer();
        return;
    case NetworkAction::restart:
        if (!transferRunning_) {
            return;
        }
        Log::info("The primary connection changed: the download starts again from its bytes");
        stopTransfer(
            false, kit::weakly(shared_from_this(), [](Installer& self) { self.startTransfer(); }));
        return;
    }
}

void Installer::sleepChanged(bool goingToSleep) {
    if (goingToSleep) {
        asleep_ = true;
        const int sleep = ++sleeps_;
        Log::info("The machine is going to sleep");
        if (!isDownloadingState() || !transferRunning_) {
            return;
        }
        // The connection will not live through the sleep, and a battery that
        // runs out in it must not cost the bytes fetched: they go to the disk
        // with their record now.
        Log::info("The download stops, its bytes and record to be written to the disk");
        stopTransfer(true, [] {});
        kit::mainAsyncAfter(wakeFallback, kit::weakly(shared_from_this(), [sleep](Installer& self) {
                                if (self.asleep_ && self.sleeps_ == sleep) {
                                    Log::info("No wake-up was reported: the download goes on");
                                    self.sleepChanged(false);
                                }
                            }));
        return;
    }
    asleep_ = false;
    Log::info("The machine has woken up");
    if (!isDownloadingState() || waiting_ != NetworkWait::none) {
        return;
    }
    // The network may be gone after the sleep; its report may come later.
    if (const NetworkWait wait = networkWaitFor(network_); wait != NetworkWait::none) {
        if (transferRunning_) {
            stopTransfer(false, kit::weakly(shared_from_this(), [wait](Installer& self) {
                             self.waitForNetwork(wait);
                         }));
        } else {
            waitForNetwork(wait);
        }
        return;
    }
    Log::info("The download starts again from its bytes");
    if (transferRunning_) {
        // A connection from before the sleep is dead: starting again is quicker
        // than waiting for the stall limit to say so.
        stopTransfer(
            false, kit::weakly(shared_from_this(), [](Installer& self) { self.startTransfer(); }));
    } else {
        startTransfer();
    }
}

void Installer::keepAwake(bool awake) {
    const auto& inhibitor = dependencies_.sleepInhibitor;
    if (!inhibitor) {
        return;
    }
    if (awake) {
        inhibitor->hold(keepAwakeReason);
        Log::info("The machine is kept from sleeping by idleness while the work runs");
    } else {
        inhibitor->release();
        Log::info("The machine may sleep by idleness again");
    }
}

void Installer::downloadDidFinish(const kit::DownloadOutcome& outcome) {
    transferRunning_ = false;
    if (outcome.error) {
        const kit::DownloadError& error = *outcome.error;
        Log::error(error);
        if (error.isCancellation()) {
            return;
        }
        resumeData().save(outcome.resumeData);
        const TransferFailure verdict =
            judgeTransferFailure(error, attemptResumes_, networkWaitFor(network_), asleep_);
        switch (verdict.kind) {
        case TransferFailure::Kind::waitForNetwork:
            Log::info("The network is " + network_.description() +
                      ": the download waits for it instead of failing");
            waitForNetwork(verdict.wait);
            return;
        case TransferFailure::Kind::waitForWake:
            Log::info("The download stopped as the machine went to sleep: it goes on after");
            return;
        case TransferFailure::Kind::startFromFirstByte:
            Log::info("Downloading from the first byte");
            download(attempt_);
            return;
        case TransferFailure::Kind::fail:
            dependencies_.reportError("download", error.description());
            setState(*verdict.failure);
            return;
        }
        return;
    }
    // The resume data is of no use any more, also the copy in memory: a retry
    // after a failed unpacking must not continue a file that is gone.
    resumeData().save(std::nullopt);
    archiveJoined_ = outcome.joinedFromTwoServers;
    if (itemExists(locations().archiveURL)) {
        install();
        return;
    }
    deleteItem(locations().archiveURL);
    Log::error("Downloaded Archive is invalid");
    dependencies_.reportError("download", "Downloaded Archive is invalid");
    setState(InstallerState::failed(FailedType::download, TransferFailure::downloadFailedMessage));
}

void Installer::install() {
    setState(InstallerState::installing());
    kit::globalAsync(
        kit::weakly(shared_from_this(), [](Installer& self) { self.installInBackground(); }));
}

void Installer::installInBackground() {
    const auto& where = locations();
    if (auto unpacked = dependencies_.unarchiver->unarchive(where); !unpacked) {
        // A disk too full to unpack says nothing against the archive.
        if (!unpacked.error().diskSpaceNeeded && downloadJoinedArchiveAgain()) {
            return;
        }
        failUnpacking(unpacked.error());
        return;
    }
    // An archive without the application: nothing to report beyond the state.
    if (!itemExists(where.appSourceURL)) {
        if (downloadJoinedArchiveAgain()) {
            return;
        }
        setState(InstallerState::failed(FailedType::unarchive, unarchiveFailedMessage));
        return;
    }
    // Downloaded code is never moved into place, let alone run, unless it is the
    // maker's: an application that fails its signature check is thrown away.
    if (auto verified = dependencies_.verifier->verify(where.appSourceURL); !verified) {
        deleteItem(where.archiveURL);
        deleteItem(where.appSourceURL);
        if (downloadJoinedArchiveAgain()) {
            return;
        }
        failUnpacking(verified.error());
        return;
    }
    // A missing attribute never stops the installation: it is only reported.
    if (auto recorded = dependencies_.recorder->record(where.appSourceURL); !recorded) {
        report(recorded.error());
    }
    moveToApplications();
}

bool Installer::downloadJoinedArchiveAgain() {
    if (!archiveJoined_.exchange(false)) {
        return false;
    }
    // The two servers' parts fitted by size and date, yet their bytes were not
    // of one file. Nothing is shown yet: the archive comes once more, whole,
    // from the one server of the attempt.
    Log::warning("The archive was joined from two servers' parts and did not pass its checks: "
                 "downloading it again from the first byte");
    const auto& where = locations();
    deleteItem(where.archiveURL);
    deleteItem(where.appSourceURL);
    resumeData().save(std::nullopt);
    kit::mainAsync(
        kit::weakly(shared_from_this(), [](Installer& self) { self.download(self.attempt_); }));
    return true;
}

void Installer::failUnpacking(const StepFailure& failure) {
    report(failure);
    setState(failure.diskSpaceNeeded
                 ? InstallerState::diskFull(FailedType::unarchive, *failure.diskSpaceNeeded)
                 : InstallerState::failed(FailedType::unarchive, unarchiveFailedMessage));
}

void Installer::moveToApplications() {
    const auto moved = dependencies_.mover->moveToApplications(locations().appSourceURL);
    if (!moved) {
        report(moved.error());
        setState(InstallerState::failed(FailedType::move, moved.error().message));
        return;
    }
    switch (moved->kind) {
    case MoveOutcome::Kind::installed: {
        std::lock_guard lock(mutex_);
        installedAppURL_ = moved->installedApp;
    }
        setState(InstallerState::installed());
        break;
    case MoveOutcome::Kind::pending:
        setState(InstallerState::pending());
        break;
    }
}

void Installer::report(const StepFailure& failure) {
    dependencies_.reportError(failure.type, failure.message);
}

void Installer::deleteItem(const std::filesystem::path& path) {
    if (auto removed = removeItem(path); !removed) {
        Log::error(removed.error());
    }
}

} // namespace engine
