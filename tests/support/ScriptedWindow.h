#pragma once

#include "app/AppDelegate.h"
#include "app/InstallerWindow.h"
#include "app/ViewController.h"
#include "engine/Installer.h"
#include "kit/Termination.h"
#include "support/EngineFakes.h"
#include "support/MainQueue.h"
#include "support/ManualClock.h"
#include "support/SystemFakes.h"
#include "support/TestFolders.h"

#include <QTest>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testing_support {

// The application's delegate as the installer has it, keeping the application
// running: every quit request is counted and refused.
class CountingDelegate : public AppDelegate {
public:
    int quitRequests = 0;
    TerminateReply applicationShouldTerminate() override {
        ++quitRequests;
        return TerminateReply::terminateCancel;
    }
};

// The installer window on a scripted engine, in a folder of its own that holds
// the installer's bundle (which carries the channel identifier) and the
// Applications folder to install into. A test fixture derives from it, opens
// the window in its SetUp and closes it in its TearDown.
class ScriptedWindow {
protected:
    // Shows the window with the view controller on the engine, and waits
    // until it is active and laid out. The controller's second, scheduler
    // and events are the test's.
    void open(const std::string& folderName, std::chrono::milliseconds second,
              engine::AttemptPolicy::Scheduler scheduler, UsageEvents::Track track) {
        root = makeTemporaryFolder(folderName);
        bundle = root / "Tavo Installer.app";
        std::filesystem::create_directories(bundle / "Contents");
        steps->applications = root / "Applications";
        std::filesystem::create_directories(steps->applications);
        where = engine::InstallerLocations::make(root / "work", "primary.test", "alternative.test",
                                                 false);
        auto engineParts = scriptedDependencies([this] { return where; }, downloads, steps);
        engineParts.terminateApplication = &kit::requestTermination;
        engineParts.network = network;
        installer = std::make_shared<engine::Installer>(std::move(engineParts));

        kit::setTerminationHandler([this] { appDelegate.terminate(); });
        controller = new ViewController({.installer = installer.get(),
                                         .bundle = bundle,
                                         .second = second,
                                         .scheduler = std::move(scheduler),
                                         .track = std::move(track),
                                         .background = {}});
        window.setContent(controller);
        // As the application's entry point connects them.
        appDelegate.setWindow(&window);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        controller->layout().layoutSubtreeIfNeeded();
    }

    // An unpacking held at the gate finishes before the test's folders go.
    void close() {
        steps->openGate();
        runMainQueueUntil([this] {
            const auto state = installer->state();
            return !state || state->kind() != engine::InstallerState::Kind::installing;
        });
        kit::setTerminationHandler({});
    }

    std::filesystem::path root;
    std::filesystem::path bundle;
    engine::InstallerLocations where;
    std::shared_ptr<ScriptedDownloads> downloads = std::make_shared<ScriptedDownloads>();
    std::shared_ptr<FakeSteps> steps = std::make_shared<FakeSteps>();
    // What the system says of the network: nothing, until a test reports.
    std::shared_ptr<ReportedNetwork> network = std::make_shared<ReportedNetwork>();
    std::shared_ptr<engine::Installer> installer;
    // For a test that runs the retries by hand (it outlives the window).
    ManualClock clock;
    CountingDelegate appDelegate;
    InstallerWindow window;
    ViewController* controller = nullptr;
};

} // namespace testing_support
