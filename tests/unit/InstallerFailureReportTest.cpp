/*
 * Checks which failures of the engine's steps are sent through reportError and which state each
 * one ends in, on scripted downloads and steps and a recorder whose failure the test sets. SetUp
 * builds a new engine and clears the collected states and reports; the table test calls it again
 * for each case, so every case starts from a new engine. attempt starts the engine and completes
 * the download if one was requested, settled runs the main queue until a final state, and
 * takeReports empties the collected reports under the mutex.
 */
#include "engine/AttemptPolicy.h"
#include "engine/Installer.h"

#include "support/EngineFakes.h"
#include "support/MainQueue.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QThread>
#include <gtest/gtest.h>
#include <mutex>

using engine::FailedType;
using engine::InstallerState;
using engine::MoveOutcome;
using engine::StepFailure;
using engine::StepResult;
using testing_support::FakeSteps;
using testing_support::runMainQueueUntil;

namespace {

using Report = std::pair<std::string, std::string>;

class States final : public engine::InstallerDelegate {
public:
    void stateDidChange(const InstallerState& state) override { seen.push_back(state); }
    std::vector<InstallerState> seen;
};

// A recorder whose failure the test picks.
class ScriptedRecorder final : public engine::AppRecorder {
public:
    std::optional<StepFailure> failure;
    // Returns the set failure as an error, or success when none is set.
    StepResult<> record(const std::filesystem::path&) override {
        if (failure) {
            return std::unexpected(*failure);
        }
        return {};
    }
};

// The engine on stand-in steps, recording every "install_error" it sends.
class InstallerFailureReportTest : public testing::Test {
protected:
    void SetUp() override {
        downloads = std::make_shared<testing_support::ScriptedDownloads>();
        steps = std::make_shared<FakeSteps>();
        recorder = std::make_shared<ScriptedRecorder>();
        // SetUp runs again for each table case, so it resets the seen states and, through
        // takeReports, drops reports left by an earlier case.
        states.seen.clear();
        takeReports();
        root = testing_support::makeTemporaryFolder("failure-report");
        steps->applications = root / "Applications";
        std::filesystem::create_directories(steps->applications);
        where = engine::InstallerLocations::make(root / "work", "primary.test", "alternative.test",
                                                 false);
        auto dependencies =
            testing_support::scriptedDependencies([this] { return where; }, downloads, steps);
        // Replaces the recorder from scriptedDependencies with the one whose failure the test
        // sets.
        dependencies.recorder = recorder;
        dependencies.reportError = [this](const std::string& type, const std::string& message) {
            std::lock_guard lock(mutex);
            reports.emplace_back(type, message);
        };
        installer = std::make_shared<engine::Installer>(std::move(dependencies));
        installer->setDelegate(&states);
    }

    // Starts an attempt and finishes its download, unless the archive is there.
    void attempt(int times) {
        // Counting tasks first tells whether start asked for a download; with the archive already
        // in place it asks for none, and there is nothing to complete.
        const auto tasks = downloads->tasks.size();
        installer->start(engine::AttemptPolicy::attempt(times));
        if (downloads->tasks.size() > tasks) {
            downloads->last().succeed("archive");
        }
    }

    bool settled() {
        // Final states here are failed, installed and pending; any other state keeps the queue
        // running.
        return runMainQueueUntil([&] {
            if (states.seen.empty()) {
                return false;
            }
            const auto kind = states.seen.back().kind();
            return kind == InstallerState::Kind::failed ||
                   kind == InstallerState::Kind::installed || kind == InstallerState::Kind::pending;
        });
    }

    std::vector<Report> takeReports() {
        std::lock_guard lock(mutex);
        // Hands back what was collected and leaves the list empty, so each check sees only reports
        // since the last take.
        return std::exchange(reports, {});
    }

    std::filesystem::path root;
    engine::InstallerLocations where;
    std::shared_ptr<testing_support::ScriptedDownloads> downloads;
    std::shared_ptr<FakeSteps> steps;
    std::shared_ptr<ScriptedRecorder> recorder;
    std::shared_ptr<engine::Installer> installer;
    States states;
    std::mutex mutex;
    std::vector<Report> reports;
};

TEST_F(InstallerFailureReportTest, eachStepsFailureIsReportedOnceAndEndsInItsState) {
    const std::string movedNowhere = "Failed to move Tavo to Applications Directory";
    struct Case {
        const char* name;
        std::function<void(FakeSteps&, ScriptedRecorder&)> arrange;
        InstallerState state;
        std::vector<Report> reports;
    };
    // Each case breaks one step and gives the state and the exact reports expected. A failed
    // signature check ends as an unpacking failure but its report names the check; a channel that
    // cannot be recorded is reported, yet the install goes on; a running copy ends pending with no
    // report.
    const Case cases[] = {
        {"unpacking",
         [](FakeSteps& steps, ScriptedRecorder&) { steps.unarchiveSucceeds = false; },
         InstallerState::failed(FailedType::unarchive, "Failed to unarchive"),
         {{"unarchive", "Failed to unarchive"}}},
        {"signature",
         [](FakeSteps& steps, ScriptedRecorder&) { steps.signatureValid = false; },
         InstallerState::failed(FailedType::unarchive, "Failed to unarchive"),
         {{"unarchive", "Invalid code signature: Contents/MacOS/Tavo was changed"}}},
        {"recording the channel goes on to the move",
         [](FakeSteps&, ScriptedRecorder& recorder) {
             recorder.failure = StepFailure{"configure", "Failed to set Channel ID", std::nullopt};
         },
         InstallerState::installed(),
         {{"configure", "Failed to set Channel ID"}}},
        {"move",
         [](FakeSteps& steps, ScriptedRecorder&) { steps.moveOutcomes = {FakeSteps::moveFails}; },
         InstallerState::failed(FailedType::move, movedNowhere),
         {{"install", movedNowhere}}},
        {"a running copy is no failure",
         [](FakeSteps& steps, ScriptedRecorder&) {
             steps.moveOutcomes = {MoveOutcome::Kind::pending};
         },
         InstallerState::pending(),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A second SetUp gives each case a new engine, steps, recorder and downloads; TearDown is
        // not overridden, so nothing is left to undo.
        SetUp();
        c.arrange(*steps, *recorder);

        attempt(1);

        ASSERT_TRUE(settled());
        EXPECT_EQ(states.seen.back(), c.state);
        EXPECT_EQ(takeReports(), c.reports);
    }
}

TEST_F(InstallerFailureReportTest, aDiskTooFullToUnpackKeepsTheArchiveForTheNextAttempt) {
    // The unpack step reports 5000 bytes short, which the state carries as diskSpaceNeeded.
    steps->unarchiveShortOfSpace = 5000;

    attempt(1);

    ASSERT_TRUE(settled());
    const auto failed = states.seen.back();
    EXPECT_EQ(failed, InstallerState::diskFull(FailedType::unarchive, 5000));
    EXPECT_EQ(failed.diskSpaceNeeded(), 5000u);
    EXPECT_EQ(takeReports(), (std::vector<Report>{{"unarchive", "Not enough disk space"}}));
    // The archive is kept, unlike after other unpacking failures, so the next attempt can use it.
    EXPECT_TRUE(std::filesystem::exists(where.archiveURL));

    // Space was made: the next attempt unpacks what it has, fetching nothing.
    steps->unarchiveShortOfSpace = 0;
    states.seen.clear();
    attempt(2);

    ASSERT_TRUE(settled());
    EXPECT_EQ(states.seen, (std::vector<InstallerState>{InstallerState::uninstalled(),
                                                        InstallerState::installing(),
                                                        InstallerState::installed()}));
    // Still one task: the second attempt used the kept archive instead of downloading.
    EXPECT_EQ(downloads->tasks.size(), 1u);
    EXPECT_TRUE(takeReports().empty());
}

// Whoever reports, the download included: what leaves the machine is one short
// line without the user's home folder.
TEST_F(InstallerFailureReportTest, reportedMessagesAreShortAndNameNoUser) {
    // The home path goes into the failure text so the test can check that it is replaced.
    const std::string home = QDir::homePath().toStdString();
    ASSERT_FALSE(home.empty());
    const std::string tail(120, 'z');

    installer->start(engine::AttemptPolicy::attempt(1));
    // The message holds the home folder, a newline and 120 z's; the report must show the home
    // folder as ~ and the newline as a space after the colon.
    downloads->last().fail("Could not write " + home + "/.local/share/archive:\n" + tail,
                           std::nullopt);
    ASSERT_TRUE(settled());

    const auto sent = takeReports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "download");
    const std::string start = "Could not write ~/.local/share/archive: ";
    // Worked through: start is 40 characters, so 60 of the 120 z's are kept and the report is cut
    // to 100 characters.
    EXPECT_EQ(sent[0].second, start + tail.substr(0, 100 - start.size()));
}

} // namespace
