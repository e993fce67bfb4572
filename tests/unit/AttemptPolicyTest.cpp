/*
 * Tests AttemptPolicy, which drives an Installer's download attempts. It picks the primary or
 * alternative address by attempt number and decides which failures retry on their own. It
 * schedules those retries with growing delays and leaves later failures to the user. The fixture
 * connects the Installer to ScriptedDownloads, which record each started task and let the test
 * fail or complete it, and to a ManualClock whose scheduler runs due work only when the test
 * advances it. A typical step is: fail the last task, pass the installer's state to failed(),
 * advance the clock, and count the tasks started.
 */
#include "engine/AttemptPolicy.h"
#include "engine/Installer.h"
#include "support/EngineFakes.h"
#include "support/ManualClock.h"
#include "support/TestFolders.h"

#include <cerrno>
#include <gtest/gtest.h>

using engine::AttemptPolicy;
using engine::FailedType;
using engine::Installer;
using engine::InstallerLocations;
using engine::InstallerState;
using namespace std::chrono_literals;

namespace {

class AttemptPolicyTest : public testing::Test {
protected:
    // Each test gets a fresh work folder and two test addresses; the dependencies read the
    // locations through the lambda.
    void SetUp() override {
        where = InstallerLocations::make(testing_support::makeTemporaryFolder("attempts") / "work",
                                         "primary.test", "alternative.test", false);
        installer = std::make_shared<Installer>(
            testing_support::scriptedDependencies([this] { return where; }, downloads, steps));
    }

    // A task asked the primary server when its URL starts with the primary download URL; task is
    // an index into the recorded tasks.
    bool askedPrimary(std::size_t task) const {
        return downloads->tasks.at(task)->url.starts_with(where.downloadURL);
    }

    InstallerLocations where;
    std::shared_ptr<testing_support::ScriptedDownloads> downloads =
        std::make_shared<testing_support::ScriptedDownloads>();
    std::shared_ptr<testing_support::FakeSteps> steps =
        std::make_shared<testing_support::FakeSteps>();
    std::shared_ptr<Installer> installer;
    testing_support::ManualClock clock;
};

} // namespace

// Attempts 1 and 2 go to the primary address and 3 and 4 to the alternative; from 5 on, the two
// take turns.
TEST(AttemptPolicyAddresses, AlternateAfterTwoAttemptsOnThePrimary) {
    const struct {
        int times;
        bool primary;
    } cases[] = {{1, true}, {2, true},  {3, false}, {4, false},
                 {5, true}, {6, false}, {7, true},  {8, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(AttemptPolicy::usesPrimaryAddress(c.times), c.primary) << "attempt " << c.times;
    }
}

namespace {

// Builds a proxy failure of the given kind for a fixed test proxy, so only the kind differs
// between cases.
InstallerState proxyFailed(kit::ProxyFailure::Kind kind) {
    return InstallerState::proxyFailed({kind, "http://proxy.test:3128", "proxy.test:3128"});
}

} // namespace

TEST(AttemptPolicyFailures, OnlyDownloadsThatMayFareBetterAreRetriedWithoutAsking) {
    const struct {
        const char* name;
        InstallerState failure;
        bool retried;
    } cases[] = {
        {"download", InstallerState::failed(FailedType::download, "Failed to download Tavo"), true},
        // Another server would not make room on the disk.
        {"disk full while downloading", InstallerState::diskFull(FailedType::download, 1 << 20),
         false},
        {"unarchive", InstallerState::failed(FailedType::unarchive, "Failed to unarchive"), false},
        {"disk full while unpacking", InstallerState::diskFull(FailedType::unarchive, 1 << 20),
         false},
        {"move", InstallerState::failed(FailedType::move, "Failed to move"), false},
        {"not a failure", InstallerState::installing(), false},
        // The next proxy may be up by then.
        {"proxy unreachable", proxyFailed(kit::ProxyFailure::Kind::unreachable), true},
        // The same credentials would only be refused again.
        {"proxy sign-in refused", proxyFailed(kit::ProxyFailure::Kind::signInRefused), false},
        {"proxy sign-in missing", proxyFailed(kit::ProxyFailure::Kind::signInRequired), false},
        // The PAC file is read once for the run.
        {"PAC file unreadable", proxyFailed(kit::ProxyFailure::Kind::pacUnreadable), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AttemptPolicy::retriesAutomatically(c.failure), c.retried) << c.name;
    }
}

TEST_F(AttemptPolicyTest, FailedDownloadsAreRetriedAfterZeroToThreeSecondsThenLeftToTheUser) {
    AttemptPolicy attempts(installer, clock.scheduler());
    attempts.startFirst();
    ASSERT_EQ(downloads->tasks.size(), 1u);

    const struct {
        std::chrono::milliseconds delay;
        // The attempt number of the retry, which chooses the address.
        int times;
        bool primary;
    } retries[] = {{0s, 1, true}, {1s, 2, true}, {2s, 3, false}, {3s, 4, false}};
    for (std::size_t n = 0; n < std::size(retries); ++n) {
        SCOPED_TRACE("retry " + std::to_string(n + 1));
        downloads->last().fail("Couldn't connect to server", std::nullopt);
        const auto retry = attempts.failed(*installer->state()).retry;
        ASSERT_TRUE(retry.has_value());
        EXPECT_EQ(retry->retry, static_cast<int>(n) + 1);
        EXPECT_EQ(retry->delay, retries[n].delay);
        // Advancing to one millisecond before the delay must start nothing, which shows the delay
        // is kept to the millisecond.
        if (retries[n].delay > 0s) {
            clock.advance(retries[n].delay - 1ms);
            EXPECT_EQ(downloads->tasks.size(), n + 1) << "started before its time";
        }
        // A zero delay still needs the clock advanced by 0ms before the scheduled retry runs.
        clock.advance(retries[n].delay > 0s ? 1ms : 0ms);
        ASSERT_EQ(downloads->tasks.size(), n + 2);
        EXPECT_EQ(attempts.attemptsMade(), retries[n].times + 1);
        EXPECT_EQ(askedPrimary(n + 1), retries[n].primary);
    }

    // The fifth failure is the user's to see; nothing starts on its own.
    downloads->last().fail("Couldn't connect to server", std::nullopt);
    // After four automatic retries, the fifth failure gets no retry, and an hour later there are
    // still five tasks.
    EXPECT_FALSE(attempts.failed(*installer->state()).retry.has_value());
    clock.advance(1h);
    EXPECT_EQ(downloads->tasks.size(), 5u);

    // Each "Retry" is one attempt, on the address of its number, never retried.
    const struct {
        int times;
        bool primary;
    } byUser[] = {{5, true}, {6, false}, {7, true}};
    for (const auto& c : byUser) {
        attempts.retryByUser();
        // Each Retry by the user raises retryTimes by one from 5, starts exactly one task, and
        // schedules nothing after that task fails.
        EXPECT_EQ(attempts.retryTimes(), c.times);
        ASSERT_EQ(downloads->tasks.size(), static_cast<std::size_t>(c.times) + 1);
        EXPECT_EQ(askedPrimary(downloads->tasks.size() - 1), c.primary) << "attempt " << c.times;
        downloads->last().fail("Couldn't connect to server", std::nullopt);
        EXPECT_FALSE(attempts.failed(*installer->state()).retry.has_value());
        clock.advance(1h);
    }
}

TEST_F(AttemptPolicyTest, ADiskFullDownloadIsNotRetriedAgainstTheServers) {
    AttemptPolicy attempts(installer, clock.scheduler());
    attempts.startFirst();
    kit::DownloadOutcome full;
    full.error =
        kit::DownloadError{kit::DownloadError::Kind::diskFull, ENOSPC, "No space left on device"};
    // The bytes needed (5 MiB) pass through to the installer's state, while the servers are not
    // asked again.
    full.error->bytesNeeded = 5 << 20;
    downloads->last().completion(full);
    const auto state = installer->state();
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->diskSpaceNeeded(), 5u << 20);
    EXPECT_FALSE(attempts.failed(*state).retry.has_value());
    clock.advance(1h);
    EXPECT_EQ(downloads->tasks.size(), 1u);
}

TEST_F(AttemptPolicyTest, ANewStartDropsARetryStillWaiting) {
    AttemptPolicy attempts(installer, clock.scheduler());
    attempts.startFirst();
    downloads->last().fail("Couldn't connect to server", std::nullopt);
    ASSERT_TRUE(attempts.failed(*installer->state()).retry.has_value());
    // Runs the first retry, which has no delay; the second failure then schedules one due in a
    // second.
    clock.advance(0ms);
    downloads->last().fail("Couldn't connect to server", std::nullopt);
    ASSERT_TRUE(attempts.failed(*installer->state()).retry.has_value()); // due in a second
    ASSERT_EQ(downloads->tasks.size(), 2u);

    // Starting again drops the waiting retry and sets attemptsMade back to 1.
    attempts.startFirst();
    ASSERT_EQ(downloads->tasks.size(), 3u);
    clock.advance(1h);
    EXPECT_EQ(downloads->tasks.size(), 3u) << "the retry of the earlier run started too";
    EXPECT_EQ(attempts.attemptsMade(), 1);

    downloads->last().fail("Couldn't connect to server", std::nullopt);
    ASSERT_TRUE(attempts.failed(*installer->state()).retry.has_value());
    // stop drops a scheduled retry too.
    attempts.stop();
    clock.advance(1h);
    EXPECT_EQ(downloads->tasks.size(), 3u) << "a stopped policy started a retry";
}

TEST_F(AttemptPolicyTest, ARetryWhoseEngineIsGoneDoesNothing) {
    AttemptPolicy attempts(installer, clock.scheduler());
    attempts.startFirst();
    downloads->last().fail("Couldn't connect to server", std::nullopt);
    ASSERT_TRUE(attempts.failed(*installer->state()).retry.has_value());
    // After the test drops its Installer, the retry that comes due starts no task.
    installer.reset();
    clock.advance(1h);
    EXPECT_EQ(downloads->tasks.size(), 1u);
}
