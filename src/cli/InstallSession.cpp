/*
 * Drives one command-line installation. The session becomes the installer's delegate, turns each
 * state it reports into lines on the ProgressDisplay, and ends the run once through finish with an
 * exit status. On each failure the AttemptPolicy decides whether to try again, while scheduler_
 * times the give-up on a network wait. After finish, every later report and scheduled callback is
 * ignored through finished_.
 */
#include "cli/InstallSession.h"

#include "engine/FailureLogLine.h"
#include "kit/Dispatch.h"
#include "support/Log.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace cli {

using engine::FailedType;
using engine::InstallerState;
using Kind = InstallerState::Kind;

// An empty scheduler falls back to kit::mainAsyncAfter; a caller may pass its own to control time.
InstallSession::InstallSession(engine::Installer& installer, ProgressDisplay& display, bool launch,
                               std::function<void(int)> finish,
                               engine::AttemptPolicy::Scheduler scheduler,
                               std::chrono::milliseconds networkWait)
    : installer_(installer), display_(display), launch_(launch), finish_(std::move(finish)),
      scheduler_(scheduler ? std::move(scheduler)
                           : engine::AttemptPolicy::Scheduler(&kit::mainAsyncAfter)),
      attempts_(installer.weak_from_this(), scheduler_), networkWait_(networkWait) {}

void InstallSession::begin() {
    // started_ anchors downloadSeconds, which therefore covers retries and network waits as well
    // as the transfer itself.
    started_ = Clock::now();
    // The delegate is set before the first attempt starts, so that attempt's reports reach this
    // session.
    installer_.setDelegate(this);
    attempts_.startFirst();
}

void InstallSession::interrupt() {
    // After finish, a Ctrl-C does nothing, because the exit status has already been given.
    if (finished_) {
        return;
    }
    if (interrupted_) {
        // Asked twice: the resume data may not be written yet, and that is the
        // user's choice.
        display_.problem("stopped");
        finish(exitInterrupted);
        return;
    }
    // The first Ctrl-C waits for the pause. giveUpWaiting also sets this flag, so a Ctrl-C during
    // its pause ends the run at once with the interrupted status.
    interrupted_ = true;
    // As the window does when asked to quit: a download is paused and its resume
    // data written before the end; anything else ends through terminate().
    installer_.pause([this] {
        std::error_code error;
        // The message depends on whether the pause left a file at resumeDataURL; an error from
        // exists counts as no file.
        display_.line(std::filesystem::exists(installer_.locations().resumeDataURL, error)
                          ? "Stopped: the next run continues the download from here."
                          : "Stopped: the next run starts the download again.");
        finish(exitInterrupted);
    });
}

void InstallSession::terminate() {
    display_.problem("stopped");
    finish(exitInterrupted);
}

void InstallSession::errorReported(const std::string& type, const std::string& message) {
    if (!finished_) {
        display_.problem(type + " error: " + message);
    }
}

void InstallSession::stateDidChange(const InstallerState& state) {
    if (finished_) {
        return;
    }
    const auto previous = lastKind_;
    lastKind_ = state.kind();
    // Leaving downloading clears any shown network wait first. Since lastKind_ already holds the
    // new kind, that clearing prints no "network is back" line.
    if (state.kind() != Kind::downloading) {
        showNetworkWait(engine::NetworkWait::none);
    }
    switch (state.kind()) {
    case Kind::uninstalled:
        break;
    case Kind::downloading:
        showNetworkWait(state.networkWait());
        // While waiting, the state's progress is neither shown nor counted as a delivery.
        if (state.networkWait() != engine::NetworkWait::none) {
            break;
        }
        // An attempt is counted on entering downloading from another kind. A network wait keeps
        // the kind at downloading and starts no new attempt.
        if (previous != Kind::downloading) {
            ++timings_.downloadAttempts;
            display_.downloadStarted();
        }
        ++timings_.progressDeliveries;
        display_.downloading(state.progress());
        break;
    case Kind::paused:
        display_.line("Paused");
        break;
    case Kind::installing:
        // Only the first installing state sets the download time; later ones, which come after the
        // running copy is quit, keep it.
        if (!timings_.downloadSeconds) {
            timings_.downloadSeconds =
                std::chrono::duration<double>(Clock::now() - started_).count();
        }
        if (waitingForRunningCopy_) {
            // The move tried again; pending or done follows.
            break;
        }
        installingSince_ = Clock::now();
        display_.line("Installing\u2026");
        break;
    case Kind::pending:
        // The notice is printed once; each later pending state only schedules another check.
        if (!waitingForRunningCopy_) {
            waitingForRunningCopy_ = true;
            display_.line("Tavo is open from the Applications folder: the installation continues "
                          "once it is quit.");
        }
        // Each pending state schedules one check. The callback reads the state again, so nothing
        // is continued if the state has moved on or the run has finished.
        kit::mainAsyncAfter(pendingRecheck, [this] {
            const auto now = installer_.state();
            if (!finished_ && now && now->kind() == Kind::pending) {
                installer_.continueInstallation();
            }
        });
        break;
    case Kind::installed:
        installed();
        break;
    case Kind::failed:
        failed(state);
        break;
    }
}

void InstallSession::failed(const InstallerState& state) {
    using Outcome = engine::AttemptPolicy::FailureOutcome;
    const Outcome outcome = attempts_.failed(state);
    // A retry only reports its delay and number; the run goes on, and the next attempt's states
    // arrive as before.
    if (outcome.kind == Outcome::Kind::retryAutomatically) {
        display_.line(state.message() + "; trying again in " +
                      std::to_string(outcome.retry->delay.count() / 1000) + " s (retry " +
                      std::to_string(outcome.retry->retry) + " of " +
                      std::to_string(engine::AttemptPolicy::maxAutomaticRetries) + ")");
        return;
    }
    // Install time is recorded only for failures other than download ones, measured from
    // installingSince_.
    if (state.failedType() != FailedType::download) {
        timings_.installSeconds =
            std::chrono::duration<double>(Clock::now() - installingSince_).count();
    }
    switch (outcome.kind) {
    case Outcome::Kind::diskFull:
        display_.problem(engine::failureDescription(state) +
                         "; free some space and run again: what was fetched is kept");
        finish(exitDiskFull);
        return;
    case Outcome::Kind::proxySignIn:
        display_.problem(state.message() + "; sign in with --proxy-user USER");
        finish(exitProxySignIn);
        return;
    case Outcome::Kind::retryAutomatically:
    case Outcome::Kind::showFailure:
        display_.problem(state.message());
        finish(exitFailed);
        return;
    }
}

void InstallSession::showNetworkWait(engine::NetworkWait wait) {
    // Repeated reports of the same wait change nothing, so every downloading state can pass its
    // wait here.
    if (wait == networkWaitShown_) {
        return;
    }
    const bool wasWaiting = networkWaitShown_ != engine::NetworkWait::none;
    networkWaitShown_ = wait;
    switch (wait) {
    case engine::NetworkWait::none:
        // Bumping the counter makes a pending give-up callback find a different number and do
        // nothing, because the wait ended in time.
        ++networkWaits_;
        if (wasWaiting && lastKind_ == Kind::downloading) {
            display_.line("The network is back: the download goes on");
        }
        return;
    case engine::NetworkWait::offline:
        display_.line("Waiting for the network\u2026");
        break;
    case engine::NetworkWait::portal:
        display_.line("Sign in to the network in your web browser to continue");
        break;
    }
    // Switching between offline and portal keeps the first timer, so the limit counts from when
    // the wait began.
    if (wasWaiting) {
        // From one reason to wait to the other: the same wait goes on.
        return;
    }
    // Numbers this wait, and the give-up runs only if networkWaits_ still equals that number. With
    // a 600 s limit, a network that returns after 599 s bumps the counter, and the timer then does
    // nothing.
    const int waits = ++networkWaits_;
    scheduler_(networkWait_, [this, waits] {
        if (!finished_ && networkWaits_ == waits) {
            giveUpWaiting();
        }
    });
}

void InstallSession::giveUpWaiting() {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(networkWait_).count();
    display_.problem("the network did not come back within " + std::to_string(seconds) +
                     " s; run again once it is there: what was fetched is kept");
    Log::error("No network for " + std::to_string(seconds) + " s: the run gives up waiting");
    // Set so that a Ctrl-C during this pause finishes at once instead of pausing a second time.
    interrupted_ = true;
    installer_.pause([this] { finish(exitNoNetwork); });
}

void InstallSession::installed() {
    timings_.installSeconds =
        std::chrono::duration<double>(Clock::now() - installingSince_).count();
    const auto app = installer_.installedAppURL();
    // Falls back to the plain name when the installer gives no path.
    display_.line("Installed " + (app ? app->string() : std::string("Tavo")));
    if (launch_) {
        if (installer_.launchApp()) {
            display_.line("Opened Tavo");
        } else {
            // Installed all the same: the user can open it themselves.
            display_.problem("could not open Tavo");
        }
    }
    finish(exitInstalled);
}

void InstallSession::finish(int status) {
    // finish acts once: stopping attempts_ keeps retries from starting after the end, and finish_
    // receives a single status.
    if (finished_) {
        return;
    }
    finished_ = true;
    attempts_.stop();
    finish_(status);
}

} // namespace cli
