// What the engine does with the system's reports of the network and of sleep:
// a download waits instead of failing while the network is reported absent,
// is stopped and started again from its bytes when the network goes or its
// route changes, and the machine is kept awake only while the work runs.

#include "engine/AttemptPolicy.h"
#include "engine/Installer.h"
#include "kit/http/PartialDownload.h"
#include "support/EngineFakes.h"
#include "support/MainQueue.h"
#include "support/SystemFakes.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

using engine::Installer;
using engine::InstallerLocations;
using engine::InstallerState;
using engine::NetworkWait;
using Reachability = kit::NetworkStatus::Reachability;
using testing_support::runMainQueueUntil;

namespace {

// Keeps every state in order, for checks over the whole run such as anyFailureShown.
class StateLog final : public engine::InstallerDelegate {
public:
    std::vector<InstallerState> states;
    void stateDidChange(const InstallerState& state) override { states.push_back(state); }
};

// Resume data compared only for equality: the bytes kept at a stop must be the ones the next task
// resumes from.
const kit::ResumeData someBytes{'r', 'e', 'c', 'o', 'r', 'd'};

// An engine on scripted downloads and steps, with the system's reports in the
// test's hands.
class EngineRig {
public:
    EngineRig() {
        root = testing_support::makeTemporaryFolder("installer-network");
        steps->applications = root / "Applications";
        std::filesystem::create_directories(steps->applications);
        where = InstallerLocations::make(root / "work", "primary.test", "alternative.test", false);
        // The network starts online on '/wired', so start downloads at once and a later '/wifi'
        // report is a change of connection.
        network->now = {Reachability::online, "/wired", {}};
        auto dependencies =
            testing_support::scriptedDependencies([this] { return where; }, downloads, steps);
        // Reports are stored as 'type: message'.
        dependencies.reportError = [this](const std::string& type, const std::string& message) {
            reports.emplace_back(type + ": " + message);
        };
        // Ending the application and forgetting routes are only counted.
        dependencies.terminateApplication = [this] {
            ++terminations;
        };
        dependencies.network = network;
        dependencies.sleep = sleep;
        dependencies.sleepInhibitor = inhibitor;
        dependencies.forgetNetworkRoutes = [this] {
            ++routesForgotten;
        };
        installer = std::make_shared<Installer>(std::move(dependencies));
        installer->setDelegate(&log);
    }

    // The lambdas above capture this, so a copy would leave them pointing at the original rig.
    EngineRig(const EngineRig&) = delete;
    EngineRig& operator=(const EngineRig&) = delete;

    void start() { installer->start(engine::AttemptPolicy::attempt(1)); }

    testing_support::ScriptedTask& task() { return downloads->last(); }
    std::size_t tasks() const { return downloads->tasks.size(); }

    bool waitForTasks(std::size_t count) {
        // Waits for exactly count tasks, not at least that many.
        return runMainQueueUntil([&] { return tasks() == count; });
    }
    bool waitForWait(NetworkWait wait) {
        // Matches only a downloading state with the given wait; state() is optional, so an engine
        // with no state yet doesn't match.
        return runMainQueueUntil([&] {
            const auto state = installer->state();
            return state && state->kind() == InstallerState::Kind::downloading &&
                   state->networkWait() == wait;
        });
    }
    bool anyFailureShown() const {
        // Looks through the whole log, so a failure shown and then left behind still counts.
        return std::ranges::any_of(log.states, [](const InstallerState& state) {
            return state.kind() == InstallerState::Kind::failed;
        });
    }
    // The lock is taken and let go on the main queue, after the state changed.
    bool awake() {
        testing_support::drainMainQueue();
        return inhibitor->isHeld();
    }

    std::filesystem::path root;
    InstallerLocations where;
    std::shared_ptr<testing_support::ScriptedDownloads> downloads =
        std::make_shared<testing_support::ScriptedDownloads>();
    std::shared_ptr<testing_support::FakeSteps> steps =
        std::make_shared<testing_support::FakeSteps>();
    std::shared_ptr<testing_support::ReportedNetwork> network =
        std::make_shared<testing_support::ReportedNetwork>();
    std::shared_ptr<testing_support::ReportedSleep> sleep =
        std::make_shared<testing_support::ReportedSleep>();
    std::shared_ptr<testing_support::CountingInhibitor> inhibitor =
        std::make_shared<testing_support::CountingInhibitor>();
    std::shared_ptr<Installer> installer;
    StateLog log;
    std::vector<std::string> reports;
    int terminations = 0;
    int routesForgotten = 0;
};

// Tests that need one rig use this fixture; the table tests use plain TEST and build a rig per
// case, since a fixture gives one rig for the whole test.
class InstallerNetworkTest : public testing::Test, public EngineRig {};

TEST(InstallerNetwork, AnAttemptWaitsForANetworkReportedAbsentAndStartsWhenItIsBack) {
    const struct {
        const char* name;
        Reachability reported;
        NetworkWait wait;
    } cases[] = {{"offline", Reachability::offline, NetworkWait::offline},
                 {"captive portal", Reachability::portal, NetworkWait::portal}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        // Set before start, so the attempt sees the absent network from the outset.
        rig.network->now = {c.reported, "", {}};
        rig.start();
        ASSERT_TRUE(rig.waitForWait(c.wait));
        EXPECT_EQ(rig.tasks(), 0u) << "no request on a network reported absent";
        EXPECT_FALSE(rig.awake()) << "waiting is not work";

        rig.network->report(Reachability::online);
        ASSERT_TRUE(rig.waitForTasks(1));
        // The task started when the network is back belongs to the same attempt and asks for the
        // download URL.
        EXPECT_EQ(rig.task().url, rig.where.downloadURL) << "the same attempt, at once";
        EXPECT_TRUE(rig.awake());
        EXPECT_FALSE(rig.anyFailureShown());
        EXPECT_TRUE(rig.reports.empty());
    }
}

TEST(InstallerNetwork, AFailureWhileTheNetworkIsReportedAbsentWaitsAndSpendsNoAttempt) {
    const struct {
        const char* name;
        Reachability reported;
        kit::DownloadError error;
        NetworkWait wait;
    } cases[] = {
        {"connection lost offline",
         Reachability::offline,
         {kit::DownloadError::Kind::network, 56, "Recv failure: Connection reset by peer"},
         NetworkWait::offline},
        {"the portal's certificate",
         Reachability::portal,
         {kit::DownloadError::Kind::tls, 60, "SSL certificate problem: self-signed certificate"},
         NetworkWait::portal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        rig.start();
        ASSERT_EQ(rig.tasks(), 1u);
        // Progress 0.4 shows as 40 in the state, the value the bar must keep through the wait.
        rig.task().progress(0.4);
        // The system's report stops the transfer, but the transfer fails
        // before the request to stop reaches it.
        rig.task().holdCancellation = true;
        // This report asks the task to stop, but with the cancel held the task first completes
        // with a failure carrying its bytes; releasing the cancel afterwards shows that a failure
        // already on its way is taken as part of the wait.
        rig.network->report(c.reported);
        kit::DownloadOutcome failure;
        failure.error = c.error;
        failure.resumeData = someBytes;
        rig.task().completion(failure);
        rig.task().heldCancellation();
        ASSERT_TRUE(rig.waitForWait(c.wait));
        EXPECT_DOUBLE_EQ(rig.installer->state()->progress(), 40) << "the bar keeps its value";
        EXPECT_FALSE(rig.anyFailureShown());
        EXPECT_TRUE(rig.reports.empty()) << "a portal's certificate is not the server's";
        // The failure's bytes are saved for the resumed task.
        EXPECT_TRUE(std::filesystem::exists(rig.where.resumeDataURL));

        rig.network->report(Reachability::online);
        ASSERT_TRUE(rig.waitForTasks(2));
        // The task started when the network is back resumes from the failure's bytes.
        EXPECT_EQ(rig.task().resumedFrom, someBytes);
    }
}

TEST_F(InstallerNetworkTest, AFailureWhileTheNetworkIsReportedThereIsAFailureAsBefore) {
    network->now = {Reachability::online, "/wired", {}};
    start();
    // With the network reported there, the failure is shown and reported once.
    task().fail("Couldn't connect to server", someBytes);
    ASSERT_TRUE(runMainQueueUntil([&] { return anyFailureShown(); }));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(awake()) << "a failure waits for the person";
}

TEST_F(InstallerNetworkTest, TheNetworkGoingAwayStopsTheTransferAtOnceKeepingItsBytes) {
    start();
    // Bytes the task gives back when the offline report cancels it.
    task().resumeDataOnCancel = someBytes;
    task().progress(0.5);
    network->report(Reachability::offline, "");
    ASSERT_TRUE(waitForWait(NetworkWait::offline));
    // The stopped transfer's 50 stays on the bar and its bytes go to the resume data file; a wait
    // is not work, so the inhibitor is let go.
    EXPECT_DOUBLE_EQ(installer->state()->progress(), 50);
    EXPECT_TRUE(std::filesystem::exists(where.resumeDataURL));
    EXPECT_FALSE(awake());

    // The portal comes before the full network: only the reason changes.
    network->report(Reachability::portal, "/wifi");
    ASSERT_TRUE(waitForWait(NetworkWait::portal));
    EXPECT_EQ(tasks(), 1u);

    network->report(Reachability::online, "/wifi");
    ASSERT_TRUE(waitForTasks(2));
    EXPECT_EQ(task().resumedFrom, someBytes);
    // The new task shows the progress the stopped one reached before reporting any of its own.
    EXPECT_EQ(installer->state(), InstallerState::downloading(50, 100));
    task().succeed("archive");
    ASSERT_TRUE(
        runMainQueueUntil([&] { return installer->state() == InstallerState::installed(); }));
    EXPECT_FALSE(anyFailureShown());
    EXPECT_FALSE(awake());
}

TEST_F(InstallerNetworkTest, ANewPrimaryConnectionStartsTheTransferAgainFromItsBytes) {
    start();
    task().resumeDataOnCancel = someBytes;
    // Still online but on '/wifi' instead of '/wired' counts as a new primary connection: the
    // transfer restarts from its bytes and the routes are forgotten once.
    network->report(Reachability::online, "/wifi");
    ASSERT_TRUE(waitForTasks(2));
    EXPECT_EQ(task().resumedFrom, someBytes);
    EXPECT_EQ(routesForgotten, 1) << "the proxy is asked again on a new network";
    EXPECT_FALSE(anyFailureShown());

    // The same connection reported again changes nothing.
    network->report(Reachability::online, "/wifi");
    testing_support::drainMainQueue();
    EXPECT_EQ(tasks(), 2u);
}

TEST_F(InstallerNetworkTest, TheFirstReportOfAConnectionIsNoChangeOfIt) {
    // With no report before the start, the first report has no earlier connection to differ from,
    // so it starts no second task.
    network->now = {};
    start();
    network->report(Reachability::online, "/wired");
    testing_support::drainMainQueue();
    EXPECT_EQ(tasks(), 1u);
}

TEST_F(InstallerNetworkTest, SleepStopsTheTransferDurablyAndTheWakeStartsItAgain) {
    start();
    task().resumeDataOnCancel = someBytes;
    std::filesystem::create_directories(where.directory);
    // Puts bytes in the partial file PartialDownload names for the archive, as a transfer in
    // progress would have.
    std::ofstream(kit::PartialDownload::fileFor(where.archiveURL)) << "bytes";
    sleep->report(true);
    // Going to sleep stops the transfer and writes its resume data; the queue runs until that file
    // exists.
    ASSERT_TRUE(runMainQueueUntil([&] { return std::filesystem::exists(where.resumeDataURL); }));
    testing_support::drainMainQueue();
    EXPECT_EQ(tasks(), 1u) << "nothing starts while the machine sleeps";

    // Waking starts a second task from the saved bytes.
    sleep->report(false);
    ASSERT_TRUE(waitForTasks(2));
    EXPECT_EQ(task().resumedFrom, someBytes);
    EXPECT_FALSE(anyFailureShown());
}

TEST_F(InstallerNetworkTest, AWakeIntoANetworkReportedAbsentWaits) {
    start();
    sleep->report(true);
    // The network is reported absent while asleep, so the wake leads into a wait instead of a new
    // task.
    network->report(Reachability::offline, "");
    sleep->report(false);
    ASSERT_TRUE(waitForWait(NetworkWait::offline));
    EXPECT_EQ(tasks(), 1u);
}

TEST_F(InstallerNetworkTest, TheMachineIsKeptAwakeWhileTheWorkRunsAndNoLonger) {
    start();
    // The hold is taken once the download starts, and its reason names Tavo.
    ASSERT_TRUE(runMainQueueUntil([&] { return inhibitor->isHeld(); }));
    EXPECT_NE(inhibitor->holds.front().find("Tavo"), std::string::npos);
    // The closed gate keeps the steps in installing, so the test can see that the hold outlasts
    // the download.
    steps->closeGate();
    task().succeed("archive");
    ASSERT_TRUE(
        runMainQueueUntil([&] { return installer->state() == InstallerState::installing(); }));
    testing_support::drainMainQueue();
    EXPECT_TRUE(awake()) << "unpacking and moving are work too";
    steps->openGate();
    ASSERT_TRUE(
        runMainQueueUntil([&] { return installer->state() == InstallerState::installed(); }));
    ASSERT_TRUE(runMainQueueUntil([&] { return !inhibitor->isHeld(); }));
    // One hold covered download, unpacking and move, and it was let go after installed.
    EXPECT_EQ(inhibitor->holds.size(), 1u);
}

TEST_F(InstallerNetworkTest, QuittingWhileWaitingBeforeAnyTransferEnds) {
    network->now = {Reachability::offline, "", {}};
    start();
    ASSERT_TRUE(waitForWait(NetworkWait::offline));
    bool completed = false;
    // Pausing during a wait with no task still calls the completion and leaves the engine paused.
    installer->pause([&] { completed = true; });
    ASSERT_TRUE(runMainQueueUntil([&] { return completed; }));
    EXPECT_EQ(installer->state(), InstallerState::paused());
    // A network that comes back after the pause starts nothing.
    network->report(Reachability::online);
    // A network that comes back after the pause starts nothing.
    testing_support::drainMainQueue();
    EXPECT_EQ(tasks(), 0u);
}

TEST_F(InstallerNetworkTest, QuittingWhileWaitingKeepsTheBytesOfTheStoppedTransfer) {
    start();
    // Bytes returned when the offline report cancels the task; the pause must leave them on disk.
    task().resumeDataOnCancel = someBytes;
    network->report(Reachability::offline, "");
    ASSERT_TRUE(waitForWait(NetworkWait::offline));
    bool completed = false;
    installer->pause([&] { completed = true; });
    ASSERT_TRUE(runMainQueueUntil([&] { return completed; }));
    EXPECT_TRUE(std::filesystem::exists(where.resumeDataURL));
}

} // namespace
