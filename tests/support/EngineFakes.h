#pragma once

#include "engine/ChannelRecorder.h"
#include "engine/InstallSteps.h"
#include "engine/Installer.h"
#include "engine/InstallerLocations.h"
#include "kit/http/DownloadClient.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Stand-ins for the engine's outside world: downloads the test finishes by hand,
// and unpacking, verifying, moving and launching as plain file operations with
// outcomes the test picks. The engine itself runs for real on top of them.
namespace testing_support {

using engine::InstallerLocations;
using engine::MoveOutcome;
using engine::StepFailure;
using engine::StepResult;

// A transfer the test finishes by hand.
class ScriptedTask final : public kit::DownloadTask {
public:
    std::string url;
    std::optional<kit::ResumeData> resumedFrom;
    std::filesystem::path destination;
    std::function<void(double)> progress;
    std::function<void(const kit::DownloadOutcome&)> completion;
    std::function<void(const kit::ResumeData&)> checkpoint;
    std::optional<int> status;
    bool started = false;
    std::optional<kit::ResumeData> resumeDataOnCancel;
    // When set, a cancellation waits here until the test runs it: the transfer
    // may end on its own before the request to stop reaches it.
    bool holdCancellation = false;
    std::function<void()> heldCancellation;

    void setProgressHandler(std::function<void(double)> handler) override { progress = handler; }
    void setCompletionHandler(std::function<void(const kit::DownloadOutcome&)> handler) override {
        completion = handler;
    }
    void setCheckpointHandler(std::function<void(const kit::ResumeData&)> handler) override {
        checkpoint = handler;
    }
    void start() override { started = true; }
    std::optional<int> responseStatus() const override { return status; }
    void cancelProducingResumeData(
        std::function<void(std::optional<kit::ResumeData>)> handler) override {
        if (holdCancellation) {
            // Reaches a transfer that has ended: no resume data.
            heldCancellation = [handler] {
                handler(std::nullopt);
            };
            return;
        }
        // Like a real client: the resume data comes from another thread, then the
        // transfer reports its cancellation.
        std::thread([handler, data = resumeDataOnCancel] { handler(data); }).join();
        kit::DownloadOutcome cancelled;
        cancelled.error = kit::DownloadError::cancelled("cancelled");
        completion(cancelled);
    }

    void succeed(const std::string& body) {
        std::filesystem::create_directories(destination.parent_path());
        std::ofstream(destination, std::ios::binary) << body;
        completion({});
    }
    void fail(const std::string& message, std::optional<kit::ResumeData> resumeData) {
        kit::DownloadOutcome outcome;
        outcome.error = kit::DownloadError{kit::DownloadError::Kind::network, 7, message};
        outcome.resumeData = std::move(resumeData);
        completion(outcome);
    }
};

class ScriptedDownloads final : public kit::DownloadClient {
public:
    std::vector<std::shared_ptr<ScriptedTask>> tasks;
    // When each task was asked for, in the same order.
    std::vector<std::chrono::steady_clock::time_point> startedAt;

    ScriptedTask& last() { return *tasks.back(); }

    std::shared_ptr<kit::DownloadTask> download(const std::string& url,
                                                const std::filesystem::path& destination) override {
        auto task = std::make_shared<ScriptedTask>();
        task->url = url;
        task->destination = destination;
        tasks.push_back(task);
        startedAt.push_back(std::chrono::steady_clock::now());
        return task;
    }
    std::shared_ptr<kit::DownloadTask> resume(const kit::ResumeData& data, const std::string& url,
                                              const std::filesystem::path& destination) override {
        auto task = std::make_shared<ScriptedTask>();
        task->url = url;
        task->resumedFrom = data;
        task->destination = destination;
        tasks.push_back(task);
        startedAt.push_back(std::chrono::steady_clock::now());
        return task;
    }
};

// Unpacking and moving as plain file operations, with outcomes the test picks.
// Unpacking waits while the gate is closed, which holds the engine in its
// installing state; a test that closes the gate opens it again before it ends.
class FakeSteps final : public engine::Unarchiver,
                        public engine::AppVerifier,
                        public engine::AppMover,
                        public engine::AppLauncher {
public:
    // A move outcome that is a failure.
    static constexpr std::optional<MoveOutcome::Kind> moveFails = std::nullopt;

    std::atomic<bool> unarchiveSucceeds = true;
    // Not zero: unpacking fails for lack of this many bytes, keeping the archive.
    std::atomic<std::uint64_t> unarchiveShortOfSpace = 0;
    std::atomic<bool> signatureValid = true;
    std::atomic<int> moveCalls = 0;
    std::vector<std::optional<MoveOutcome::Kind>> moveOutcomes; // one per call, the last repeats
    std::filesystem::path applications;
    std::atomic<bool> unarchivedOffMainThread = false;
    std::vector<std::filesystem::path> launched;
    bool launchSucceeds = true;

    void closeGate() {
        std::lock_guard lock(gateMutex_);
        gateOpen_ = false;
    }
    void openGate() {
        {
            std::lock_guard lock(gateMutex_);
            gateOpen_ = true;
        }
        gateOpened_.notify_all();
    }

    StepResult<> unarchive(const InstallerLocations& where) override {
        unarchivedOffMainThread = QThread::currentThread() != qApp->thread();
        {
            std::unique_lock lock(gateMutex_);
            gateOpened_.wait(lock, [this] { return gateOpen_; });
        }
        if (const std::uint64_t needed = unarchiveShortOfSpace) {
            return std::unexpected(StepFailure{"unarchive", "Not enough disk space", needed});
        }
        // Runs on the engine's background task, which may outlive the test that
        // started it and its folders: a file error is a failed step, never an
        // exception that would end the test program.
        std::error_code error;
        std::filesystem::remove(where.archiveURL, error);
        if (!unarchiveSucceeds) {
            return std::unexpected(StepFailure{"unarchive", "Failed to unarchive", std::nullopt});
        }
        std::filesystem::create_directories(where.appSourceURL / "Contents", error);
        if (error) {
            return std::unexpected(StepFailure{"unarchive", error.message(), std::nullopt});
        }
        return {};
    }
    StepResult<> verify(const std::filesystem::path&) override {
        if (!signatureValid) {
            return std::unexpected(
                StepFailure{"unarchive", "Invalid code signature: Contents/MacOS/Tavo was changed",
                            std::nullopt});
        }
        return {};
    }
    StepResult<MoveOutcome> moveToApplications(const std::filesystem::path& app) override {
        const int call = moveCalls++;
        const auto kind = moveOutcomes.empty()
                              ? MoveOutcome::Kind::installed
                              : moveOutcomes[std::min<size_t>(call, moveOutcomes.size() - 1)];
        const StepFailure failure{"install", "Failed to move Tavo to Applications Directory",
                                  std::nullopt};
        if (!kind) {
            return std::unexpected(failure);
        }
        if (*kind == MoveOutcome::Kind::installed) {
            const auto target = applications / "Tavo.app";
            std::error_code error;
            std::filesystem::remove_all(target, error);
            std::filesystem::rename(app, target, error);
            if (error) {
                return std::unexpected(failure);
            }
            return MoveOutcome{*kind, target};
        }
        return MoveOutcome{*kind, {}};
    }
    bool launch(const std::filesystem::path& app) override {
        launched.push_back(app);
        return launchSucceeds;
    }

private:
    std::mutex gateMutex_;
    std::condition_variable gateOpened_;
    bool gateOpen_ = true;
};

// An engine's outside world made of these stand-ins, at the given locations;
// its quit requests and error reports go nowhere until a test sets them.
inline engine::Installer::Dependencies
scriptedDependencies(std::function<InstallerLocations()> locations,
                     std::shared_ptr<ScriptedDownloads> downloads,
                     std::shared_ptr<FakeSteps> steps) {
    engine::Installer::Dependencies dependencies;
    dependencies.locations = std::move(locations);
    dependencies.downloads = std::move(downloads);
    dependencies.unarchiver = steps;
    dependencies.verifier = steps;
    dependencies.recorder = std::make_shared<engine::ChannelRecorder>();
    dependencies.mover = steps;
    dependencies.launcher = steps;
    dependencies.terminateApplication = [] {
    };
    dependencies.reportError = [](const std::string&, const std::string&) {
    };
    return dependencies;
}

} // namespace testing_support
