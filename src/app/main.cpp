#include "AppDelegate.h"

#include "kit/SignalWatcher.h"
#include "kit/Termination.h"
#include "support/Log.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <csignal>

namespace {

// Until the installer's own window exists, a plain one whose close button asks
// the application to quit.
class PlaceholderWindow : public QMainWindow {
protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        kit::requestTermination();
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tavo Installer");
    QApplication::setQuitOnLastWindowClosed(false);

    AppDelegate delegate;
    kit::setTerminationHandler([&delegate] { delegate.terminate(); });
    kit::SignalWatcher signalWatcher({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&signalWatcher, &kit::SignalWatcher::received, &delegate,
                     [&delegate](int) { delegate.terminate(); });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &delegate,
                     [&delegate](QSessionManager&) { delegate.terminate(); });

    delegate.applicationWillFinishLaunching();
    PlaceholderWindow window;
    window.setWindowTitle("Tavo Installer");
    window.resize(720, 480);
    delegate.setWindow(&window);
    delegate.applicationDidFinishLaunching();
    window.show();

    const int status = QApplication::exec();
    Log::finish();
    return status;
}
