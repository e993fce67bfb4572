// tavo-install on a network that comes and goes, as a laptop's: NetworkManager
// and logind played on a system bus of the test's own, the link to nginx
// played by a relay that refuses, freezes or diverts connections. Whatever
// the network does, the installation ends with the right, signed Tavo.app, no
// automatic retry is spent while the system reports no network, a stopped
// transfer goes on within a second or two of the change (not after the stall
// limit), and little of what had arrived is fetched again.

#include "e2e/support/LinkRelay.h"
#include "e2e/support/NginxServer.h"
#include "e2e/support/SystemBus.h"
#include "e2e/support/TavoInstallRun.h"
#include "e2e/support/TestAuthority.h"
#include "e2e/support/TestDistribution.h"
#include "engine/signature/CodeSignature.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <iostream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::LinkRelay;
using e2e::SystemBus;
using e2e::TavoInstallRun;
using e2e::TestDistribution;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint64_t mebibyte = 1024 * 1024;
// Large enough to be cut in the middle, slow enough to be there while the
// network changes under it.
constexpr std::uint64_t payloadBytes = 16 * mebibyte;
constexpr std::size_t bytesPerSecond = 6 * mebibyte;
// Longer than the four automatic retries take (0 + 1 + 2 + 3 s).
constexpr auto longerThanTheRetries = 6500ms;
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Well under the stall limit given to the program: a transfer that goes on
// within this has not waited for it.
constexpr auto promptly = 2500ms;
const std::vector<std::string> stallLimit = {"--stall-timeout", "30"};

class NetworkChangeTest : public testing::Test {
protected:
    void SetUp() override {
        root = testing_support::makeTemporaryFolder("network-change");
        TestDistribution::Options options;
        options.bytesPerSecond = bytesPerSecond;
        distribution = std::make_unique<TestDistribution>(root / "distribution", options);
        e2e::SampleArchive::Options sample;
        sample.payloadBytes = payloadBytes;
        distribution->publish(distribution->makeSample(sample));
        archiveSize = fs::file_size(distribution->archive());
        relay = std::make_unique<LinkRelay>(distribution->server().port());
        run = std::make_unique<TavoInstallRun>(root / "home");
        run->setVariable("DBUS_SYSTEM_BUS_ADDRESS", bus.address());
        // No desktop portal: the sleep lock is logind's.
        run->setVariable("DBUS_SESSION_BUS_ADDRESS", SystemBus::unreachableAddress());
    }

    std::vector<std::string> arguments(std::vector<std::string> more = {}) {
        const std::string url =
            "https://127.0.0.1:" + std::to_string(relay->port()) + TestDistribution::downloadPath;
        auto list = distribution->installArguments();
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            if (list[i] == "--download-url" || list[i] == "--alternative-url") {
                list[i + 1] = url;
            }
        }
        list.insert(list.end(),
                    {"--applications-dir", (root / "Applications").string(), "--no-launch"});
        list.insert(list.end(), stallLimit.begin(), stallLimit.end());
        list.insert(list.end(), more.begin(), more.end());
        return list;
    }

    void expectInstalled(const e2e::ProgramResult& result) {
        ASSERT_EQ(result.exitCode, 0) << result.transcript() << run->log();
        const auto verified = engine::verifyCodeSignature(root / "Applications/Tavo.app",
                                                          distribution->key().publicKey);
        EXPECT_TRUE(verified.has_value()) << verified.error().message;
        EXPECT_EQ(result.out.find("trying again"), std::string::npos)
            << "no automatic retry is spent on the network's absence\n"
            << result.transcript();
        EXPECT_TRUE(bus.inhibitors().empty()) << "the sleep lock goes with the work";
    }

    // What the client was sent beyond the archive: TLS and HTTP take a little;
    // what arrived before a stop and is fetched again is the rest.
    void expectLittleFetchedAgain() {
        const std::uint64_t sent = relay->bytesToClient();
        std::cout << "sent " << sent << " bytes for an archive of " << archiveSize << "\n";
        EXPECT_LE(sent, archiveSize + mebibyte + archiveSize / 50)
            << "sent " << sent << " bytes for an archive of " << archiveSize;
    }

    // Waits until the transfer has carried half of the archive.
    void waitForHalf() {
        ASSERT_TRUE(relay->waitForBytesToClient(archiveSize / 2, 30s)) << run->log();
    }

    // Whether a new connection reaches the relay within promptly.
    bool reconnectsPromptly(std::size_t connectionsBefore) {
        const auto since = Clock::now();
        const bool reconnected = relay->waitForConnections(connectionsBefore + 1, promptly);
        std::cout
            << "reconnected after "
            << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count()
            << " ms\n";
        return reconnected;
    }

    fs::path root;
    SystemBus bus;
    std::unique_ptr<TestDistribution> distribution;
    std::uint64_t archiveSize = 0;
    std::unique_ptr<LinkRelay> relay;
    std::unique_ptr<TavoInstallRun> run;
};

TEST_F(NetworkChangeTest, StartedBeforeTheNetworkIsUpItWaitsAndInstallsWhenItComes) {
    bus.setNetwork(SystemBus::NetworkState::disconnected, SystemBus::Connectivity::none);
    relay->refuseNew();
    run->start(arguments());
    ASSERT_TRUE(run->waitForOutput("Waiting for the network\u2026")) << run->log();
    std::this_thread::sleep_for(longerThanTheRetries);
    EXPECT_EQ(relay->acceptedConnections(), 0u) << "nothing is tried on a network reported absent";

    relay->pass();
    bus.setNetwork(SystemBus::NetworkState::connectedGlobal, SystemBus::Connectivity::full);
    EXPECT_TRUE(reconnectsPromptly(0)) << run->log();

    expectInstalled(run->finish());
    EXPECT_NE(run->log().find("The network is offline"), std::string::npos) << run->log();
}

TEST_F(NetworkChangeTest, ALinkThatDropsForAWhileStopsTheTransferAndItGoesOnFromItsBytes) {
    run->start(arguments());
    waitForHalf();
    relay->freeze();
    bus.setNetwork(SystemBus::NetworkState::disconnected, SystemBus::Connectivity::none);
    ASSERT_TRUE(run->waitForOutput("Waiting for the network\u2026", promptly)) << run->log();
    std::this_thread::sleep_for(longerThanTheRetries);

    const std::size_t before = relay->acceptedConnections();
    relay->pass();
    bus.setNetwork(SystemBus::NetworkState::connectedGlobal, SystemBus::Connectivity::full);
    EXPECT_TRUE(reconnectsPromptly(before)) << run->log();

    expectInstalled(run->finish());
    expectLittleFetchedAgain();
}

TEST_F(NetworkChangeTest, ANewPrimaryConnectionStartsTheTransferAgainAtOnce) {
    const struct {
        const char* name;
        SystemBus::ConnectionType type;
    } changes[] = {{"Wi-Fi takes over from Ethernet", SystemBus::ConnectionType::wifi}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        run->start(arguments());
        waitForHalf();
        // The old connection's route is gone: its bytes stop without a word.
        relay->strand();
        const std::size_t before = relay->acceptedConnections();
        bus.switchPrimaryConnection(change.type);
        EXPECT_TRUE(reconnectsPromptly(before)) << run->log();

        expectInstalled(run->finish());
        expectLittleFetchedAgain();
        EXPECT_NE(run->log().find("The primary connection changed"), std::string::npos)
            << run->log();
    }
}

TEST_F(NetworkChangeTest, BehindACaptivePortalItAsksForASignInAndGoesOnAfterIt) {
    // The portal answers every HTTPS connection with a certificate of its own.
    const e2e::TestAuthority portalAuthority(root / "portal-authority");
    e2e::NginxServer::Options portalOptions;
    portalOptions.documentRoot = root / "portal";
    fs::create_directories(portalOptions.documentRoot);
    e2e::NginxServer portal(portalAuthority, root / "portal-server", portalOptions);
    bus.setNetwork(SystemBus::NetworkState::connectedGlobal, SystemBus::Connectivity::portal);
    relay->divert(portal.port());

    run->start(arguments());
    ASSERT_TRUE(run->waitForOutput("Sign in to the network in your web browser to continue"))
        << run->log();
    std::this_thread::sleep_for(longerThanTheRetries);

    const std::size_t before = relay->acceptedConnections();
    relay->pass();
    bus.setNetwork(SystemBus::NetworkState::connectedGlobal, SystemBus::Connectivity::full);
    EXPECT_TRUE(reconnectsPromptly(before)) << run->log();

    const auto result = run->finish();
    expectInstalled(result);
    EXPECT_EQ(result.err.find("certificate"), std::string::npos)
        << "the portal's certificate is not the server's\n"
        << result.transcript();
}

TEST_F(NetworkChangeTest, SleepKeepsTheBytesOnDiskAndTheWakeStartsTheTransferAgain) {
    run->start(arguments());
    ASSERT_TRUE(bus.waitForInhibitors([](const std::vector<SystemBus::Inhibitor>& held) {
        return held.size() == 1 && held[0].what == "sleep:idle" && held[0].mode == "block" &&
               held[0].who == "Tavo Installer" && held[0].why.find("Tavo") != std::string::npos;
    })) << bus.logindLog();
    waitForHalf();

    relay->freeze();
    bus.prepareForSleep(true);
    // A battery that dies now loses nothing: the record vouches for the bytes.
    const fs::path record = run->workingDirectory() / ".resumeData";
    EXPECT_TRUE(waitUntil([&] {
        return run->log().find("The partial download and its record are on the disk") !=
               std::string::npos;
    })) << run->log();
    EXPECT_TRUE(fs::exists(record));

    const std::size_t before = relay->acceptedConnections();
    relay->pass();
    bus.prepareForSleep(false);
    EXPECT_TRUE(reconnectsPromptly(before)) << run->log();

    expectInstalled(run->finish());
    expectLittleFetchedAgain();
}

TEST_F(NetworkChangeTest, ARunGivesUpWaitingAfterTheTimeItWasGivenAndKeepsTheBytes) {
    run->start(arguments({"--network-wait", "3"}));
    waitForHalf();
    relay->freeze();
    bus.setNetwork(SystemBus::NetworkState::disconnected, SystemBus::Connectivity::none);
    const auto result = run->finish(30s);

    EXPECT_EQ(result.exitCode, 5) << result.transcript();
    EXPECT_NE(result.err.find("the network did not come back within 3 s"), std::string::npos)
        << result.transcript();
    EXPECT_FALSE(fs::exists(root / "Applications/Tavo.app"));
    EXPECT_TRUE(bus.inhibitors().empty());

    // The next run continues from what was kept.
    relay->pass();
    bus.setNetwork(SystemBus::NetworkState::connectedGlobal, SystemBus::Connectivity::full);
    const std::uint64_t sentBefore = relay->bytesToClient();
    TavoInstallRun again(root / "home");
    again.setVariable("DBUS_SYSTEM_BUS_ADDRESS", bus.address());
    const auto second = again.run(arguments());
    ASSERT_EQ(second.exitCode, 0) << second.transcript();
    EXPECT_LT(relay->bytesToClient() - sentBefore, archiveSize * 3 / 4);
}

TEST_F(NetworkChangeTest, WithoutWaitingAnAbsentNetworkFailsAsAnyOtherFailure) {
    bus.setNetwork(SystemBus::NetworkState::disconnected, SystemBus::Connectivity::none);
    relay->refuseNew();
    const auto result = run->run(arguments({"--network-wait", "0"}), 60s);
    EXPECT_EQ(result.exitCode, 1) << result.transcript();
    EXPECT_NE(result.out.find("trying again"), std::string::npos) << result.transcript();
    EXPECT_EQ(result.out.find("Waiting for the network"), std::string::npos);
}

} // namespace
