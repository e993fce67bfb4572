/*
 * Runs the command-line install session on an engine whose downloads and steps are scripted, and
 * checks the lines it shows, its error text and the exit status it ends with. SetUp builds the
 * engine, points the engine's request to end at the session, and begins the session, which starts
 * the first download. Each test then fails downloads through failDownload, moves the manual clock
 * to release the session's scheduled retries or the end of a network wait, and reads back the two
 * temporary files the display writes. The session reports its end only through the callback that
 * fills finished, so an empty finished means the run goes on.
 */
#include "cli/InstallSession.h"
#include "support/EngineFakes.h"
#include "support/MainQueue.h"
#include "support/ManualClock.h"
#include "support/SystemFakes.h"
#include "support/TestFolders.h"

#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>

using cli::InstallSession;
using engine::InstallerState;
using namespace std::chrono_literals;

namespace {

// tavo-install's session on a scripted engine, with the retry delays on a
// manual clock and the display written to files the test reads back.
class InstallSessionTest : public testing::Test {
protected:
    void SetUp() override {
        where = engine::InstallerLocations::make(testing_support::makeTemporaryFolder("session") /
                                                     "work",
                                                 "primary.test", "alternative.test", false);
        auto dependencies =
            testing_support::scriptedDependencies([this] { return where; }, downloads, steps);
        // As tavo-install has it: the engine's request to end is the session's end.
        dependencies.terminateApplication = [this] {
            // session is read when the engine asks to end, not when the lambda is made, so this
            // relies on no such request coming before the session below exists.
            session->terminate();
        };
        dependencies.network = network;
        installer = std::make_shared<engine::Installer>(std::move(dependencies));
        // The session schedules its delays on the manual clock, so no retry and no end of a
        // network wait happens until a test calls clock.advance; networkWait is how long a wait
        // for an absent network may last before the run ends.
        session = std::make_unique<InstallSession>(
            *installer, display, false, [this](int status) { finished = status; },
            clock.scheduler(), networkWait);
        session->begin();
    }
    void TearDown() override {
        // Files from std::tmpfile are removed when they are closed.
        std::fclose(out);
        std::fclose(errors);
    }

    // Fails the running download and lets the session hear of it.
    void failDownload(std::optional<kit::DownloadError> error = std::nullopt) {
        kit::DownloadOutcome outcome;
        // With no error given, a network failure is used, the kind the session retries; the
        // disk-full test passes its own.
        outcome.error = error.value_or(
            kit::DownloadError{kit::DownloadError::Kind::network, 7, "Couldn't connect to server"});
        downloads->last().completion(outcome);
        // The session hears of the outcome through the main queue, so the queue is drained before
        // the test looks at tasks or output.
        testing_support::drainMainQueue();
    }

    static std::string read(std::FILE* file) {
        // Flushing pushes the display's buffered text into the file and rewinding starts the read
        // at its beginning, so a second read of the same file returns the whole text again.
        std::fflush(file);
        std::rewind(file);
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;) {
            text += static_cast<char>(c);
        }
        return text;
    }

    engine::InstallerLocations where;
    std::shared_ptr<testing_support::ScriptedDownloads> downloads =
        std::make_shared<testing_support::ScriptedDownloads>();
    std::shared_ptr<testing_support::FakeSteps> steps =
        std::make_shared<testing_support::FakeSteps>();
    std::shared_ptr<engine::Installer> installer;
    testing_support::ManualClock clock;
    std::FILE* out = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    // Ordinary lines go to out and errors to errors, in the lines style, so each message ends with
    // a newline the tests match on.
    cli::ProgressDisplay display{out, errors, cli::ProgressDisplay::Style::lines, [] {
                                     return std::nullopt;
                                 }};
    std::shared_ptr<testing_support::ReportedNetwork> network =
        std::make_shared<testing_support::ReportedNetwork>();
    static constexpr std::chrono::seconds networkWait{600};
    std::unique_ptr<InstallSession> session;
    std::optional<int> finished;
};

} // namespace

TEST_F(InstallSessionTest, ShowsTheRetriesThePolicyMakesThenFails) {
    for (int retry = 1; retry <= 4; ++retry) {
        failDownload();
        ASSERT_EQ(downloads->tasks.size(), static_cast<std::size_t>(retry)) << "retried early";
        // The delays grow by a second per retry: 0, 1, 2 and 3 s. Advancing exactly that much must
        // start the next task, and the assert before it catches a start that came too early. For
        // retry 3: three tasks after the failure, and 2 s later a fourth.
        clock.advance(std::chrono::seconds(retry - 1));
        ASSERT_EQ(downloads->tasks.size(), static_cast<std::size_t>(retry) + 1);
    }
    // The fifth failure comes after all four retries, so even an hour on the clock starts no sixth
    // task and the session ends with the failure status.
    failDownload();
    clock.advance(1h);
    EXPECT_EQ(downloads->tasks.size(), 5u);
    EXPECT_EQ(finished, cli::exitFailed);

    std::string schedule;
    for (int retry = 1; retry <= 4; ++retry) {
        schedule += "Failed to download Tavo; trying again in " + std::to_string(retry - 1) +
                    " s (retry " + std::to_string(retry) + " of 4)\n";
    }
    std::string shown;
    const std::string text = read(out);
    // Keeps only whole lines that begin with 'Failed', so progress lines shown between retries
    // don't affect the comparison; text after the last newline is ignored.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        if (text.compare(at, 6, "Failed") == 0) {
            shown += text.substr(at, end - at + 1);
        }
    }
    EXPECT_EQ(shown, schedule);
    EXPECT_NE(read(errors).find("Failed to download Tavo"), std::string::npos);
}

TEST_F(InstallSessionTest, AFullDiskEndsTheRunWithItsOwnStatusAndNoRetry) {
    // A disk-full error carries ENOSPC and the bytes still needed, and the session shows that
    // count in its error text.
    failDownload(kit::DownloadError{kit::DownloadError::Kind::diskFull, ENOSPC,
                                    "No space left on device", 3'000'000});
    clock.advance(1h);
    EXPECT_EQ(downloads->tasks.size(), 1u);
    EXPECT_EQ(finished, cli::exitDiskFull);
    EXPECT_NE(read(errors).find("Not enough disk space: 3000000 more bytes are needed"),
              std::string::npos)
        << read(errors);
}

TEST_F(InstallSessionTest, ARetryWaitingWhenTheRunEndsNeverStarts) {
    failDownload();
    // A zero advance releases the first retry, whose delay is 0 s, giving two tasks.
    clock.advance(0s);
    failDownload(); // the next retry waits a second
    // The interrupt lands while the second retry's one-second delay is pending; the hour that
    // follows must not start a third task.
    session->interrupt();
    testing_support::drainMainQueue();
    EXPECT_EQ(finished, cli::exitInterrupted);
    clock.advance(1h);
    EXPECT_EQ(downloads->tasks.size(), 2u);
}

TEST_F(InstallSessionTest, AWaitForTheNetworkIsShownAndEndsTheRunAfterItsTimeKeepingTheBytes) {
    // Bytes the task gives back when cancelled; the last checks expect them written to the resume
    // data file once the wait stops the transfer.
    downloads->last().resumeDataOnCancel = kit::ResumeData{'r'};
    network->report(kit::NetworkStatus::Reachability::offline, "");
    testing_support::drainMainQueue();
    network->report(kit::NetworkStatus::Reachability::portal, "/wifi");
    testing_support::drainMainQueue();
    // The change of reason is the same wait: its time runs on.
    clock.advance(networkWait - 1s);
    // At 599 s after the offline report the run must still be going.
    EXPECT_FALSE(finished.has_value());
    clock.advance(1s);
    // The end at 600 s reaches finished through the main queue, so the queue is run until it is
    // set rather than checked at once.
    ASSERT_TRUE(testing_support::runMainQueueUntil([&] { return finished.has_value(); }));
    EXPECT_EQ(*finished, cli::exitNoNetwork);
    EXPECT_TRUE(std::filesystem::exists(where.resumeDataURL));

    const std::string shown = read(out);
    EXPECT_NE(shown.find("Waiting for the network\u2026\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Sign in to the network in your web browser to continue\n"),
              std::string::npos)
        << shown;
    EXPECT_NE(read(errors).find("the network did not come back within 600 s"), std::string::npos);
}

TEST_F(InstallSessionTest, ANetworkThatComesBackInTimeEndsTheWait) {
    network->report(kit::NetworkStatus::Reachability::offline, "");
    testing_support::drainMainQueue();
    clock.advance(networkWait / 2);
    network->report(kit::NetworkStatus::Reachability::online, "/wifi");
    testing_support::drainMainQueue();
    // Back online halfway through, a second task started; advancing a full networkWait now passes
    // the point where the first wait would have ended and must not end the run.
    clock.advance(networkWait);
    EXPECT_FALSE(finished.has_value());
    EXPECT_EQ(downloads->tasks.size(), 2u);
    EXPECT_NE(read(out).find("The network is back: the download goes on\n"), std::string::npos);
}
