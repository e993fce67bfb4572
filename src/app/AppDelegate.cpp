#include "AppDelegate.h"

#include "QuitConfirmation.h"

#include "analytics/DataTracker.h"
#include "components/Dialog.h"
#include "components/MenuLocalization.h"
#include "components/ModalPresentation.h"
#include "engine/Installer.h"
#include "support/Log.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <string>
#include <utility>

AppDelegate::AppDelegate(QObject* parent, UsageEvents events)
    : QObject(parent), events_(std::move(events)) {
    if (auto* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

AppDelegate::~AppDelegate() {
    delete dialog_;
}

void AppDelegate::applicationWillFinishLaunching(const std::string& diagnostics) {
    Log::info(diagnostics);
}

using analytics::DataTracker;

namespace {

// How long the tracker waits for a window that is never painted.
constexpr std::chrono::seconds trackingStartLimit{2};

} // namespace

void AppDelegate::applicationDidFinishLaunching() {
    // The tracker's set-up (its HTTP client and certificates) is not needed for
    // the window's first frame: it starts once the window is on screen.
    tracking_ = Tracking::pending;
    QTimer::singleShot(trackingStartLimit, this, &AppDelegate::startTracking);
    engine::Installer::setSharedErrorReporter(
        [events = events_](const std::string& type, const std::string& message) {
            events.installError(type, message);
        });
    if (mainMenu_) {
        components::localizeStringsWithTableName(*mainMenu_, std::nullopt);
    }
}

void AppDelegate::startTracking() {
    if (tracking_ != Tracking::pending) {
        return;
    }
    tracking_ = Tracking::started;
    DataTracker::configure();
    events_.opened();
}

bool AppDelegate::applicationShouldOpenUntitledFile() {
    bringWindowToFront();
    return false;
}

AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate() {
    using Kind = engine::InstallerState::Kind;
    const auto state = installerState();
    if (state && (state->kind() == Kind::downloading || state->kind() == Kind::installing)) {
        components::ModalPresentation::presentAsModalDialogIn(quitConfirmation(), window_, true);
        return TerminateReply::terminateCancel;
    }
    return TerminateReply::terminateNow;
}

engine::Installer& AppDelegate::installer() const {
    return installer_ ? *installer_ : engine::Installer::shared();
}

std::optional<engine::InstallerState> AppDelegate::installerState() const {
    const engine::Installer* engine = installer_ ? installer_ : engine::Installer::sharedIfMade();
    return engine ? engine->state() : std::nullopt;
}

components::Dialog& AppDelegate::quitConfirmation() {
    if (!dialog_) {
        // Exit keeps what has been downloaded, then quits: the state is paused
        // by then, so this request ends the program. While installing, the
        // question comes back: the unpacking and moving are not cut short.
        dialog_ = makeQuitConfirmation([self = QPointer(this)] {
                      if (self) {
                          self->installer().pause([self] {
                              if (self) {
                                  self->terminate();
                              }
                          });
                      }
                  }).release();
    }
    return *dialog_;
}

void AppDelegate::applicationWillTerminate() {
    // A run that ends before its window was painted still reports its start first.
    startTracking();
    Log::info(std::string(56, '='));
    const auto state = installerState();
    if (state && state->kind() == engine::InstallerState::Kind::installed) {
        return; // a completed installation sends no closing events
    }
    events_.quit(state.has_value());
    // The process ends right after this: give the closing events a moment to leave.
    DataTracker::finishUploads(std::chrono::seconds(2));
}

void AppDelegate::terminate() {
    // While an answer is awaited, or once the end has begun, a further request
    // (a second signal, Quit pressed twice) changes nothing.
    if (termination_ != Termination::none) {
        return;
    }
    switch (applicationShouldTerminate()) {
    case TerminateReply::terminateCancel:
        return;
    case TerminateReply::terminateNow:
        finishTermination();
        return;
    case TerminateReply::terminateLater:
        termination_ = Termination::awaitingReply;
        return;
    }
}

void AppDelegate::replyToApplicationShouldTerminate(bool shouldTerminate) {
    if (termination_ != Termination::awaitingReply) {
        return;
    }
    termination_ = Termination::none;
    if (shouldTerminate) {
        finishTermination();
    }
}

void AppDelegate::finishTermination() {
    termination_ = Termination::ending;
    // The closing events may take a moment to leave: the windows go first,
    // rather than stay on screen without answering.
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        shown->hide();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    applicationWillTerminate();
    // exit(), not quit(): quit() is itself a quit request and would come back here.
    QCoreApplication::exit(0);
}

void AppDelegate::openWindow() {
    bringWindowToFront();
}

void AppDelegate::bringWindowToFront() {
    if (!window_) {
        return;
    }
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && tracking_ == Tracking::pending && window_ &&
        watched == window_->windowHandle()) {
        // The window paints while handling this event; the tracker starts after it.
        QTimer::singleShot(0, this, &AppDelegate::startTracking);
    }
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        // Not accepted: whether and when the application ends is decided here.
        event->ignore();
        terminate();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
