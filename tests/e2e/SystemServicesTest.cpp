// The platform layer's readers of the system's services, against those
// services' own D-Bus interfaces played on buses of the test's own:
// NetworkManager's state, logind's sleep signal and sleep locks, the desktop
// portal's Inhibit.

#include "e2e/support/DesktopPortal.h"
#include "e2e/support/PrivateBus.h"
#include "e2e/support/SystemBus.h"
#include "kit/platform/DesktopSleepInhibitor.h"
#include "kit/platform/LogindSleepMonitor.h"
#include "kit/platform/NetworkManagerMonitor.h"
#include "support/MainQueue.h"

#include <QDBusConnection>
#include <gtest/gtest.h>

using e2e::SystemBus;
using Reachability = kit::NetworkStatus::Reachability;
using testing_support::runMainQueueUntil;

namespace {

// The counter is shared by every prefix, so a call with "network" and then one with "sleep" give
// the names "network1" and "sleep2", and no two calls in the process get the same name.
QDBusConnection connectTo(const std::string& address, const char* name) {
    // A connection of its own for each test: Qt keeps named connections for
    // the process.
    static int made = 0;
    const QString unique = QString::fromLatin1(name) + QString::number(++made);
    return QDBusConnection::connectToBus(QString::fromStdString(address), unique);
}

TEST(NetworkManagerMonitor, ReadsTheStateAtOnceAndFollowsEveryChange) {
    SystemBus bus;
    bus.setNetwork(SystemBus::NetworkState::disconnected, SystemBus::Connectivity::none);
    // The bus already reports disconnected before the monitor exists, and the check below runs
    // before any turn of the main queue, so the offline status must be known when the constructor
    // returns.
    kit::NetworkManagerMonitor monitor(connectTo(bus.address(), "network"));
    EXPECT_EQ(monitor.status().reachability, Reachability::offline)
        << "known before the first attempt";

    std::vector<kit::NetworkStatus> heard;
    // Every status the monitor passes on is kept, so each step can compare the newest one with
    // what status() reports.
    monitor.setChangeHandler([&](const kit::NetworkStatus& status) { heard.push_back(status); });
    // The steps run in order on one bus, so each one starts from the state the step before it
    // left; each carries a name for the trace, an action on the bus and the reachability expected
    // after it.
    const struct {
        const char* name;
        std::function<void()> change;
        Reachability expected;
    } steps[] = {
        {"connecting",
         [&] {
             bus.setNetwork(SystemBus::NetworkState::connecting, SystemBus::Connectivity::none);
         },
         Reachability::offline},
        {"a portal",
         [&] {
             bus.setNetwork(SystemBus::NetworkState::connectedGlobal,
                            SystemBus::Connectivity::portal);
         },
         Reachability::portal},
        {"signed in",
         [&] {
             bus.setNetwork(SystemBus::NetworkState::connectedGlobal,
                            SystemBus::Connectivity::full);
         },
         Reachability::online},
        {"local only",
         [&] {
             // A local-only connection with limited connectivity is still expected to count as
             // online, not as offline or as a portal.
             bus.setNetwork(SystemBus::NetworkState::connectedLocal,
                            SystemBus::Connectivity::limited);
         },
         Reachability::online},
        {"NetworkManager stops", [&] { bus.stopNetworkManager(); }, Reachability::unknown},
        {"NetworkManager starts", [&] { bus.startNetworkManager(); }, Reachability::online},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // The wait needs a new notification as well as the expected value, so a step whose value
        // does not change, like offline before and after "connecting", passes only once a change
        // was actually heard.
        const std::size_t before = heard.size();
        step.change();
        ASSERT_TRUE(runMainQueueUntil(
            [&] { return heard.size() > before && monitor.status().reachability == step.expected; },
            std::chrono::seconds(5)))
            << toString(monitor.status().reachability) << "\n"
            << bus.networkManagerLog();
        ASSERT_FALSE(heard.empty());
        // The last notification must equal the status the monitor reports, so the handler and the
        // getter cannot disagree.
        EXPECT_EQ(heard.back(), monitor.status());
    }

    // The primary connection in use before the switch must be known, and it must differ from the
    // Wi-Fi one the bus switches to.
    const std::string before = monitor.status().primaryConnection;
    const std::string wifi = bus.switchPrimaryConnection(SystemBus::ConnectionType::wifi);
    ASSERT_TRUE(runMainQueueUntil([&] { return monitor.status().primaryConnection == wifi; }))
        << bus.networkManagerLog();
    EXPECT_NE(before, wifi);
    EXPECT_FALSE(before.empty());
}

TEST(LogindSleepMonitor, HearsTheMachineGoToSleepAndWakeUp) {
    SystemBus bus;
    kit::LogindSleepMonitor monitor(connectTo(bus.address(), "sleep"));
    std::vector<bool> heard;
    // The handler gets true for going to sleep and false for waking; both signals are sent back to
    // back and must arrive in that order.
    monitor.setHandler([&](bool goingToSleep) { heard.push_back(goingToSleep); });
    bus.prepareForSleep(true);
    bus.prepareForSleep(false);
    ASSERT_TRUE(runMainQueueUntil([&] { return heard.size() == 2; })) << bus.logindLog();
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// Exactly one lock must be held, a blocking one on sleep and idle, with the who and why the
// inhibitor was given; an extra lock or a missing one fails.
bool holdsBlockLock(const std::vector<SystemBus::Inhibitor>& held) {
    return held.size() == 1 && held[0].what == "sleep:idle" && held[0].mode == "block" &&
           held[0].who == "Tavo Installer" && held[0].why == "Downloading";
}

TEST(DesktopSleepInhibitor, WithoutAPortalLogindHoldsTheLockUntilItIsReleased) {
    SystemBus bus;
    e2e::PrivateBus session(e2e::PrivateBus::Kind::session);
    // The test runs twice: once with a session address nothing answers, and once with a session
    // bus that has no portal on it. Both times the lock must come from logind.
    for (const std::string& address : {SystemBus::unreachableAddress(), session.address()}) {
        SCOPED_TRACE(address);
        kit::DesktopSleepInhibitor inhibitor("Tavo Installer", connectTo(address, "session"),
                                             connectTo(bus.address(), "system"));
        inhibitor.hold("Downloading");
        ASSERT_TRUE(runMainQueueUntil([&] { return inhibitor.isHeld(); })) << bus.logindLog();
        EXPECT_TRUE(holdsBlockLock(bus.inhibitors())) << bus.logindLog();

        inhibitor.release();
        // The inhibitor reports the lock gone at once, while the lock's removal from logind is
        // waited for on the bus.
        EXPECT_FALSE(inhibitor.isHeld());
        EXPECT_TRUE(bus.waitForInhibitors([](const std::vector<SystemBus::Inhibitor>& held) {
            return held.empty();
        })) << bus.logindLog();
    }
}

TEST(DesktopSleepInhibitor, AReleaseBeforeTheAnswerLeavesNoLockBehind) {
    SystemBus bus;
    kit::DesktopSleepInhibitor inhibitor("Tavo Installer",
                                         connectTo(SystemBus::unreachableAddress(), "session"),
                                         connectTo(bus.address(), "system"));
    // No turn of the main queue comes between hold and release, so the release comes before
    // logind's answer.
    inhibitor.hold("Downloading");
    inhibitor.release();
    // logind hands the lock out; its answer comes after the release, and the
    // lock goes with it.
    ASSERT_TRUE(runMainQueueUntil([&] { return !bus.inhibitorsTaken().empty(); }))
        << bus.logindLog();
    // Once logind has handed out the lock, the queue is drained so that the inhibitor handles the
    // late answer before the check that nothing is held.
    testing_support::drainMainQueue();
    EXPECT_TRUE(bus.waitForInhibitors([](const std::vector<SystemBus::Inhibitor>& held) {
        return held.empty();
    })) << bus.logindLog();
    EXPECT_FALSE(inhibitor.isHeld());
}

TEST(DesktopSleepInhibitor, WhereAPortalRunsItHoldsTheInhibitionForSuspendAndIdle) {
    SystemBus bus;
    e2e::DesktopPortal portal;
    kit::DesktopSleepInhibitor inhibitor("Tavo Installer", connectTo(portal.address(), "session"),
                                         connectTo(bus.address(), "system"));
    inhibitor.hold("Downloading");
    ASSERT_TRUE(runMainQueueUntil([&] { return inhibitor.isHeld(); }));
    const auto held = portal.inhibitions();
    ASSERT_EQ(held.size(), 1u);
    // The portal must be asked to stop both suspend and idle, as one inhibition with both flags
    // combined.
    EXPECT_EQ(held[0].flags, e2e::DesktopPortal::suspend | e2e::DesktopPortal::idle);
    EXPECT_EQ(held[0].reason, "Downloading");
    EXPECT_TRUE(bus.inhibitors().empty()) << "the portal's, not logind's";

    inhibitor.release();
    EXPECT_TRUE(portal.waitForInhibitions(
        [](const std::vector<e2e::DesktopPortal::Inhibition>& now) { return now.empty(); }));
}

} // namespace
