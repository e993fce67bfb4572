#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// The application's delegate: heads the log at launch, answers quit requests and
// closes the log when the application ends.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    bool applicationShouldTerminate();
    void applicationWillTerminate();

    // Every quit request comes here: the window, signals, the engine.
    void terminate();

    void setWindow(QWidget* window) { window_ = window; }

private:
    QPointer<QWidget> window_;
    bool terminating_ = false;
};
