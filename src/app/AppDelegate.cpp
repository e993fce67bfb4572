#include "AppDelegate.h"

#include "support/Diagnostics.h"
#include "support/Log.h"

#include <QCoreApplication>
#include <string>

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {}

void AppDelegate::applicationWillFinishLaunching() {
    Log::info(support::diagnosticsText());
}

void AppDelegate::applicationDidFinishLaunching() {}

bool AppDelegate::applicationShouldTerminate() {
    return true;
}

void AppDelegate::applicationWillTerminate() {
    Log::info(std::string(56, '='));
}

void AppDelegate::terminate() {
    if (terminating_ || !applicationShouldTerminate()) {
        return;
    }
    terminating_ = true;
    applicationWillTerminate();
    // exit(), not quit(): quit() first asks every window to close, and the window
    // turns a close into a quit request of its own.
    QCoreApplication::exit(0);
}
