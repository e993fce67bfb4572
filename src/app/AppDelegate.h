#pragma once

#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QWidget>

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
    explicit AppDelegate(QObject* parent = nullptr);

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    // Asked when the application is launched again while it runs: brings the
    // window back instead of opening another one. Returns false: no new window.
    bool applicationShouldOpenUntitledFile();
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bringWindowToFront();
    void finishTermination();

    enum class Termination { none, awaitingReply, ending };

    QPointer<QWidget> window_;
    QPointer<QMenuBar> mainMenu_;
    Termination termination_ = Termination::none;
};
