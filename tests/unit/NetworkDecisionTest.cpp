// How the system's report of the network is read (NetworkManager's state and
// connectivity) and what a download does when it changes.

#include "engine/NetworkDecision.h"
#include "kit/platform/NetworkManagerMonitor.h"

#include <gtest/gtest.h>

using engine::NetworkAction;
using engine::NetworkWait;
using kit::NetworkStatus;
using Reachability = NetworkStatus::Reachability;

namespace {

TEST(NetworkManagerStatus, OnlyAPositiveReportHoldsADownloadBack) {
    const struct {
        std::uint32_t state;
        std::uint32_t connectivity;
        Reachability expected;
    } cases[] = {
        {0, 0, Reachability::unknown},  // NetworkManager knows nothing yet
        {10, 1, Reachability::offline}, // asleep
        {20, 1, Reachability::offline}, // disconnected
        {30, 4, Reachability::unknown}, // disconnecting: not sure of anything
        {40, 0, Reachability::offline}, // still connecting
        {40, 2, Reachability::offline}, // connecting behind a portal: no connection yet
        {50, 3, Reachability::online},  // local only: a mirror may sit there
        {60, 3, Reachability::online},  // site
        {70, 4, Reachability::online},  // global, full
        {70, 0, Reachability::online},  // connectivity not checked
        {70, 1, Reachability::online},  // no internet by its check: not trusted to hold back
        {70, 2, Reachability::portal},  // a captive portal
        {50, 2, Reachability::portal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + ", connectivity " +
                     std::to_string(c.connectivity));
        const auto status = kit::NetworkManagerMonitor::statusFrom(c.state, c.connectivity, "/");
        EXPECT_EQ(status.reachability, c.expected);
        EXPECT_TRUE(status.primaryConnection.empty()) << "\"/\" is no connection";
    }
    EXPECT_EQ(
        kit::NetworkManagerMonitor::statusFrom(70, 4, "/ActiveConnection/3").primaryConnection,
        "/ActiveConnection/3");
}

NetworkStatus status(Reachability reachability, std::string primary) {
    return {reachability, std::move(primary), {}};
}

TEST(NetworkDecision, WhatADownloadDoesWhenTheReportChanges) {
    const struct {
        const char* name;
        NetworkStatus before;
        NetworkStatus now;
        NetworkWait waiting;
        NetworkAction expected;
    } cases[] = {
        {"goes offline", status(Reachability::online, "/1"), status(Reachability::offline, ""),
         NetworkWait::none, NetworkAction::wait},
        {"a portal appears", status(Reachability::online, "/1"), status(Reachability::portal, "/1"),
         NetworkWait::none, NetworkAction::wait},
        {"offline, then the portal", status(Reachability::offline, ""),
         status(Reachability::portal, "/2"), NetworkWait::offline, NetworkAction::wait},
        {"still offline", status(Reachability::offline, ""), status(Reachability::offline, ""),
         NetworkWait::offline, NetworkAction::none},
        {"back", status(Reachability::offline, ""), status(Reachability::online, "/2"),
         NetworkWait::offline, NetworkAction::resume},
        {"signed in to the portal", status(Reachability::portal, "/2"),
         status(Reachability::online, "/2"), NetworkWait::portal, NetworkAction::resume},
        {"the service went away while waiting", status(Reachability::offline, ""),
         status(Reachability::unknown, ""), NetworkWait::offline, NetworkAction::resume},
        {"Wi-Fi takes over from Ethernet", status(Reachability::online, "/1"),
         status(Reachability::online, "/2"), NetworkWait::none, NetworkAction::restart},
        {"a VPN comes up", status(Reachability::online, "/1"), status(Reachability::online, "/vpn"),
         NetworkWait::none, NetworkAction::restart},
        {"the first report", status(Reachability::unknown, ""), status(Reachability::online, "/1"),
         NetworkWait::none, NetworkAction::none},
        {"the service went away", status(Reachability::online, "/1"),
         status(Reachability::unknown, ""), NetworkWait::none, NetworkAction::none},
        {"full to limited on the same connection", status(Reachability::online, "/1"),
         status(Reachability::online, "/1"), NetworkWait::none, NetworkAction::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::networkAction(c.before, c.now, c.waiting), c.expected);
    }
}

} // namespace
