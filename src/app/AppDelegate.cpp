#include "AppDelegate.h"

#include "analytics/DataTracker.h"
#include "engine/Installer.h"
#include "support/Diagnostics.h"
#include "support/Log.h"

#include <QCoreApplication>
#include <string>

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {}

void AppDelegate::applicationWillFinishLaunching() {
    Log::info(support::diagnosticsText());
}

using analytics::DataTracker;

void AppDelegate::applicationDidFinishLaunching() {
    DataTracker::configure();
    DataTracker::log(DataTracker::Event::open, true);
    engine::Installer::setSharedErrorReporter(
        [](const std::string& type, const std::string& message) {
            DataTracker::log(
                DataTracker::Event::installError, true,
                DataTracker::EventParameters{{DataTracker::ParameterKey::type, type},
                                             {DataTracker::ParameterKey::message, message}});
        });
}

bool AppDelegate::applicationShouldTerminate() {
    return true;
}

void AppDelegate::applicationWillTerminate() {
    Log::info(std::string(56, '='));
    const auto state = engine::Installer::shared().state();
    if (state && state->kind() == engine::InstallerState::Kind::installed) {
        return; // a completed installation sends no closing events
    }
    DataTracker::log(DataTracker::Event::quit, true);
    if (state) {
        DataTracker::log(
            DataTracker::Event::install, true,
            DataTracker::EventParameters{{DataTracker::ParameterKey::result, std::string("fail")}});
    }
    // The process ends right after this: give the closing events a moment to leave.
    DataTracker::finishUploads(std::chrono::seconds(2));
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
