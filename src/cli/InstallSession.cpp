#include "cli/InstallSession.h"

#include "kit/Dispatch.h"
#include "support/Log.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace cli {

using engine::FailedType;
using engine::InstallerState;
using Kind = InstallerState::Kind;

InstallSession::InstallSession(engine::Installer& installer, ProgressDisplay& display, bool launch,
                               std::function<void(int)> finish)
    : installer_(installer), display_(display), launch_(launch), finish_(std::move(finish)) {}

void InstallSession::begin() {
    started_ = Clock::now();
    installer_.setDelegate(this);
    installer_.start(1);
}

void InstallSession::interrupt() {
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
    interrupted_ = true;
    // As the window does when asked to quit: a download is paused and its resume
    // data written before the end; anything else ends through terminate().
    installer_.pause([this] {
        std::error_code error;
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
    switch (state.kind()) {
    case Kind::uninstalled:
        break;
    case Kind::downloading:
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
        if (!waitingForRunningCopy_) {
            waitingForRunningCopy_ = true;
            display_.line("Tavo is open from the Applications folder: the installation continues "
                          "once it is quit.");
        }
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
        // The same line the window writes for every failure, retried or not.
        Log::error("[" + std::string(engine::toString(state.failedType())) + "]",
                   "[" + std::to_string(retryTimes_ + 1) + " times]", state.message());
        if (state.failedType() == FailedType::download) {
            downloadFailed(state);
            break;
        }
        timings_.installSeconds =
            std::chrono::duration<double>(Clock::now() - installingSince_).count();
        display_.problem(state.message());
        finish(exitFailed);
        break;
    }
}

void InstallSession::downloadFailed(const InstallerState& state) {
    const int failures = retryTimes_;
    if (failures >= maxAutoRetryTimes) {
        display_.problem(state.message());
        finish(exitFailed);
        return;
    }
    // The delay grows with the failures so far, and their count is the attempt
    // number that chooses the address: 1, 1, 2, 3, 4 for the five attempts.
    display_.line(state.message() + "; trying again in " + std::to_string(failures) + " s (retry " +
                  std::to_string(failures + 1) + " of " + std::to_string(maxAutoRetryTimes) + ")");
    kit::mainAsyncAfter(std::chrono::seconds(failures), [this, failures] {
        if (!finished_) {
            installer_.start(failures + 1);
        }
    });
    retryTimes_ = failures + 1;
}

void InstallSession::installed() {
    timings_.installSeconds =
        std::chrono::duration<double>(Clock::now() - installingSince_).count();
    const auto app = installer_.installedAppURL();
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
    if (finished_) {
        return;
    }
    finished_ = true;
    finish_(status);
}

} // namespace cli
