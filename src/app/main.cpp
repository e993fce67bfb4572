#include "AppDelegate.h"
#include "InstallerWindow.h"
#include "InterfaceDirection.h"
#include "MainMenu.h"
#include "SingleInstance.h"
#include "ViewController.h"

#include "components/AssetImage.h"
#include "components/DeferredIconStyle.h"
#include "kit/SignalWatcher.h"
#include "kit/Termination.h"
#include "kit/platform/FontConfigurationLoading.h"
#include "support/Diagnostics.h"
#include "support/Environment.h"
#include "support/Log.h"
#include "support/StringTables.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSessionManager>
#include <csignal>
#include <cstdio>
#include <future>
#include <string>
#include <system_error>

namespace {

// The facts the log opens with (the bundle's, the system's, the user's
// language) are read on a thread of their own while the application object is
// made; without a thread to spare, when they are asked for.
std::future<std::string> gatherDiagnostics() {
    try {
        return std::async(std::launch::async, [] { return support::diagnosticsText(); });
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, [] { return support::diagnosticsText(); });
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // The font configuration loads while the application object is made.
    kit::FontConfigurationLoading fontConfiguration;
    auto diagnostics = gatherDiagnostics();
    QApplication application(argc, argv);
    // Destroying the application object destroys its font database, which
    // releases fontconfig's configuration and, when none is loaded yet, first
    // loads one itself. A run that ends before its first text (a later launch
    // that hands over to the running one, or fails to reach it) must not do
    // that while the loading thread is still at it: every way out of main
    // waits for the loading before the application object goes.
    const auto fontConfigurationLoaded =
        qScopeGuard([&fontConfiguration] { fontConfiguration.wait(); });
    QApplication::setApplicationName("Tavo Installer");
    QApplication::setStyle(new components::DeferredIconStyle);
    // The window itself decides what closing it means (see InstallerWindow): on
    // a desktop that keeps windowless applications it only hides, and a later
    // launch brings it back.
    QApplication::setQuitOnLastWindowClosed(false);

    // A launch while the installer runs only brings the running one's window to
    // the front: it neither opens a window nor writes to the shared log.
    SingleInstance instance(
        SingleInstance::runtimeFolder(),
        QString::fromStdString(support::Environment::current().appBundleIdentifier));
    const auto role = instance.claim();
    if (role == SingleInstance::Role::secondary) {
        return 0;
    }
    if (!role && role.error().isRunningElsewhere) {
        std::fprintf(stderr, "Tavo Installer is already running but does not answer.\n");
        return 1;
    }

    // The background picture is drawn while the rest of the window is set up.
    auto background = std::make_shared<components::AssetImageDrawing>("Background");

    AppDelegate delegate;
    kit::setTerminationHandler([&delegate] { delegate.terminate(); });
    kit::SignalWatcher signalWatcher({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&signalWatcher, &kit::SignalWatcher::received, &delegate,
                     [&delegate](int) { delegate.terminate(); });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &delegate,
                     [&delegate](QSessionManager&) { delegate.terminate(); });
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate, [&delegate] {
        Log::info("Launched again: bringing the window back");
        delegate.applicationShouldOpenUntitledFile();
    });

    delegate.applicationWillFinishLaunching(diagnostics.get());
    if (!role) {
        Log::warning("Later launches cannot reach this one:", role.error().message);
    }
    Log::info("Interface language:", support::StringTables::main().language());
    applyInterfaceDirection();
    fontConfiguration.wait();
    // The delegate, the window and its content meet here and nowhere else.
    InstallerWindow window;
    ViewController::Dependencies content;
    content.background = std::move(background);
    window.setContent(new ViewController(std::move(content)));
    delegate.setMainMenu(buildMainMenu(window, delegate));
    delegate.setWindow(&window);
    delegate.applicationDidFinishLaunching();
    window.show();

    const int status = QApplication::exec();
    Log::finish();
    return status;
}
