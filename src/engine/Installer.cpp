#include "engine/Installer.h"

#include "engine/AttemptPolicy.h"
#include "engine/FileItems.h"
#include "engine/InstallErrorMessage.h"

#include "kit/AtomicFile.h"
#include "kit/Dispatch.h"
#include "support/Log.h"

#include <QDir>
#include <cerrno>
#include <expected>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

const char* const downloadFailedMessage = "Failed to download Tavo";
const char* const unarchiveFailedMessage = "Failed to unarchive";

// Rewrites an existing file's bytes without making it anew.
std::expected<void, kit::PosixError> overwriteFile(const std::filesystem::path& path,
                                                   const kit::ResumeData& data) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::unexpected(kit::PosixError::fromErrno(errno));
    }
    auto written = kit::writeAll(
        descriptor, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (written && ::ftruncate(descriptor, static_cast<off_t>(data.size())) != 0) {
        written = std::unexpected(kit::PosixError::fromErrno(errno));
    }
    if (::close(descriptor) != 0 && written) {
        written = std::unexpected(kit::PosixError::fromErrno(errno));
    }
    return written;
}

} // namespace

Installer::Installer(Dependencies dependencies) : dependencies_(std::move(dependencies)) {
    // Every report of every step passes here, whoever makes it: what leaves the
    // machine is short and names no user.
    dependencies_.reportError = [report = std::move(dependencies_.reportError),
                                 home = std::filesystem::path(QDir::homePath().toStdString())](
                                    const std::string& type, const std::string& message) {
        if (report) {
            report(type, reportableErrorMessage(message, home));
        }
    };
}

const InstallerLocations& Installer::locations() {
    std::call_once(locationsOnce_, [this] { locations_ = dependencies_.locations(); });
    return locations_;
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

void Installer::start(int times) {
    setState(InstallerState::uninstalled());
    if (itemExists(locations().archiveURL)) {
        install();
    } else {
        download(times);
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
    if (request_) {
        request_->cancelProducingResumeData(
            [weak = weak_from_this(),
             completion = std::move(completion)](std::optional<kit::ResumeData> data) mutable {
                // No resume data when the transfer had ended already: a
                // failure that came first saved what there is, and it stays.
                if (auto self = weak.lock(); self && data) {
                    self->saveResumeData(data);
                }
                kit::mainAsync(std::move(completion));
            });
    }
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

std::string Installer::addressForAttempt(int times) {
    return AttemptPolicy::usesPrimaryAddress(times) ? locations().downloadURL
                                                    : locations().alternativeDownloadURL;
}

void Installer::download(int times) {
    {
        std::lock_guard lock(mutex_);
        installedAppURL_.reset();
    }
    setState(InstallerState::downloading(0, 100));

    // The bytes on disk are continued from whichever server the attempt asks:
    // a dead server must not hold them hostage. That server's answer tells
    // whether its copy is the one on disk.
    const std::string address = addressForAttempt(times);
    std::shared_ptr<kit::DownloadTask> task;
    const auto resumeData = getResumeData();
    if (resumeData) {
        task = dependencies_.downloads->resume(*resumeData, address, locations().archiveURL);
    } else {
        task = dependencies_.downloads->download(address, locations().archiveURL);
    }
    Log::debug("[" + std::to_string(times) + " times] " + address +
               (resumeData ? " (continuing the partial download)" : ""));
    request_ = task;
    attemptTimes_ = times;
    attemptResumes_ = resumeData.has_value();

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
            self->writeResumeDataFile(data);
        }
    });
    task->setCompletionHandler(
        kit::weakly(shared_from_this(), [](Installer& self, const kit::DownloadOutcome& outcome) {
            self.downloadDidFinish(outcome);
        }));
    task->start();
}

void Installer::downloadDidFinish(const kit::DownloadOutcome& outcome) {
    if (outcome.error) {
        const kit::DownloadError& error = *outcome.error;
        Log::error(error);
        if (error.isCancellation()) {
            return;
        }
        saveResumeData(outcome.resumeData);
        if (error.kind == kit::DownloadError::Kind::resumeRefused && attemptResumes_) {
            // What is on disk cannot be continued (its file is gone, or the
            // server has another version): the same attempt starts from the
            // first byte instead of using up a retry on a certain failure.
            Log::info("Downloading from the first byte");
            download(attemptTimes_);
            return;
        }
        dependencies_.reportError("download", error.description());
        if (error.isDiskFull()) {
            setState(InstallerState::diskFull(FailedType::download, error.bytesNeeded.value_or(0)));
            return;
        }
        if (error.proxy) {
            setState(InstallerState::proxyFailed(*error.proxy));
            return;
        }
        setState(InstallerState::failed(FailedType::download, downloadFailedMessage));
        return;
    }
    // The resume data is of no use any more, also the copy in memory: a retry
    // after a failed unpacking must not continue a file that is gone.
    saveResumeData(std::nullopt);
    if (itemExists(locations().archiveURL)) {
        install();
        return;
    }
    deleteItem(locations().archiveURL);
    Log::error("Downloaded Archive is invalid");
    dependencies_.reportError("download", "Downloaded Archive is invalid");
    setState(InstallerState::failed(FailedType::download, downloadFailedMessage));
}

std::optional<kit::ResumeData> Installer::getResumeData() {
    {
        std::lock_guard lock(mutex_);
        if (resumeData_) {
            return resumeData_;
        }
    }
    const auto& file = locations().resumeDataURL;
    if (!itemExists(file)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    kit::ResumeData bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        Log::error(FileError{"Could not read " + file.string()});
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    resumeData_ = bytes;
    return bytes;
}

void Installer::saveResumeData(const std::optional<kit::ResumeData>& data) {
    {
        std::lock_guard lock(mutex_);
        resumeData_ = data;
    }
    if (data) {
        writeResumeDataFile(*data);
        return;
    }
    std::lock_guard writing(resumeFileMutex_);
    deleteItem(locations().resumeDataURL);
}

void Installer::writeResumeDataFile(const kit::ResumeData& data) {
    // Put in place in one step, so a crash leaves either the old record or the
    // new one, never half of one. The transfer's thread (checkpoints, a
    // cancellation) and the main thread (a failure) write it: one at a time.
    std::lock_guard writing(resumeFileMutex_);
    const auto& file = locations().resumeDataURL;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const auto written = kit::writeFileAtomically(file, data, {.syncToDisk = false});
    if (written) {
        return;
    }
    if (!written.error().isDiskFull()) {
        Log::error(
            FileError{"Could not write " + file.string() + ": " + written.error().description()});
        return;
    }
    // A full disk has no room for a second copy, and the record it cannot write
    // is the one that matters most: it counts what the full disk holds. The
    // record is small and the old one's space is already there, so it is
    // rewritten in place. A crash in the middle of that leaves a record that is
    // refused, which costs no more than having none.
    if (const auto rewritten = overwriteFile(file, data); !rewritten) {
        Log::error(
            FileError{"Could not write " + file.string() + ": " + rewritten.error().description()});
    }
}

void Installer::install() {
    setState(InstallerState::installing());
    kit::globalAsync(
        kit::weakly(shared_from_this(), [](Installer& self) { self.installInBackground(); }));
}

void Installer::installInBackground() {
    const auto& where = locations();
    if (auto unpacked = dependencies_.unarchiver->unarchive(where); !unpacked) {
        failUnpacking(unpacked.error());
        return;
    }
    // An archive without the application: nothing to report beyond the state.
    if (!itemExists(where.appSourceURL)) {
        setState(InstallerState::failed(FailedType::unarchive, unarchiveFailedMessage));
        return;
    }
    // Downloaded code is never moved into place, let alone run, unless it is the
    // maker's: an application that fails its signature check is thrown away.
    if (auto verified = dependencies_.verifier->verify(where.appSourceURL); !verified) {
        deleteItem(where.archiveURL);
        deleteItem(where.appSourceURL);
        failUnpacking(verified.error());
        return;
    }
    // A missing attribute never stops the installation: it is only reported.
    if (auto recorded = dependencies_.recorder->record(where.appSourceURL); !recorded) {
        report(recorded.error());
    }
    moveToApplications();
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
