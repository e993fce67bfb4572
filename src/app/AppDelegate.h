#pragma once

#include "UsageEvents.h"

#include "components/Dialog.h"
#include "engine/InstallerState.h"

#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

namespace engine {
class Installer;
}

// The application's delegate: heads the log at launch, brings the window back,
// answers quit requests and records the end of the run.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // How a quit request is answered. terminateLater leaves the decision open
    // until replyToApplicationShouldTerminate(...) is called.
    enum class TerminateReply { terminateCancel, terminateNow, terminateLater };

    // Becomes the application's delegate: the platform's own quit requests (a
    // QEvent::Quit on the application object) come to terminate() as well.
    // Its usage events (launch, failures, the end of the run) go to `events`.
    explicit AppDelegate(QObject* parent = nullptr, UsageEvents events = UsageEvents());
    ~AppDelegate() override;

    // Opens the log with the facts of this run (support::diagnosticsText()).
    void applicationWillFinishLaunching(const std::string& diagnostics);
    // Translates the main menu. The usage tracker and its "open" event wait for
    // the window's first paint (or 2 s, for a window never painted); a run
    // that ends sooner starts them before its closing events.
    void applicationDidFinishLaunching();
    // Asked when the application is launched again while it runs: brings the
    // window back instead of opening another one. Returns false: no new window.
    bool applicationShouldOpenUntitledFile();
    // While Tavo is being downloaded or installed the user is asked first
    // (the answer is then cancel); at any other time the answer is now.
    virtual TerminateReply applicationShouldTerminate();
    void applicationWillTerminate();

    // Every quit request comes here: the Quit menu item, the program itself,
    // signals, the desktop session ending.
    void terminate();
    void replyToApplicationShouldTerminate(bool shouldTerminate);

    // Action: shows the window and brings it to the front.
    void openWindow();

    QWidget* window() const { return window_; }
    void setWindow(QWidget* window) { window_ = window; }
    void setMainMenu(QMenuBar* menu) { mainMenu_ = menu; }
    // The engine whose state decides quit requests; the shared one unless set.
    void setInstaller(engine::Installer* installer) { installer_ = installer; }
    // The quit confirmation, once a quit request needed it.
    components::Dialog* dialog() const { return dialog_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bringWindowToFront();
    engine::Installer& installer() const;
    // The engine's state without making the shared engine for it: one that was
    // never made has none.
    std::optional<engine::InstallerState> installerState() const;
    components::Dialog& quitConfirmation();
    void finishTermination();
    void startTracking();

    enum class Termination { none, awaitingReply, ending };
    enum class Tracking { notLaunched, pending, started };

    UsageEvents events_;
    QPointer<QWidget> window_;
    QPointer<QMenuBar> mainMenu_;
    engine::Installer* installer_ = nullptr;
    // Owned here; a window that is destroyed while showing it takes it along.
    QPointer<components::Dialog> dialog_;
    Termination termination_ = Termination::none;
    Tracking tracking_ = Tracking::notLaunched;
};
