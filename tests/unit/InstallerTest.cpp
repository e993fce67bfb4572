/*
 * Tests the Installer state machine through fakes: ScriptedDownloads hands out tasks that each
 * test completes by hand, FakeSteps stands in for unpacking, signature checks, moving and
 * launching, and RecordingDelegate keeps every reported state. installer->state() changes at once,
 * but delegate reports go through the main queue, so tests pump it with runMainQueueUntil or
 * drainMainQueue before they read delegate.states. Many tests also check the resume-data file
 * under the work folder after failures, pauses and checkpoints, and after the installer is dropped
 * and rebuilt as a next process would be.
 */
#include "engine/Installer.h"
#include "kit/ExtendedAttributes.h"
#include "support/EngineFakes.h"
#include "support/MainQueue.h"
#include "support/SmallDisk.h"
#include "support/TestFolders.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using engine::FailedType;
using engine::Installer;
using engine::InstallerLocations;
using engine::InstallerState;
using engine::MoveOutcome;
using testing_support::FakeSteps;
using testing_support::runMainQueueUntil;
using testing_support::ScriptedDownloads;
using testing_support::ScriptedTask;

namespace {

// Keeps every reported state in arrival order. allOnMainThread stays false from the first report
// that arrives off the application's thread, so one stray report fails the check.
class RecordingDelegate final : public engine::InstallerDelegate {
public:
    std::vector<InstallerState> states;
    bool allOnMainThread = true;

    void stateDidChange(const InstallerState& state) override {
        allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread();
        states.push_back(state);
    }
};

// Each test gets its own temporary root, so resume records and unpacked apps never carry over from
// one test to the next.
class InstallerTest : public testing::Test {
protected:
    void SetUp() override {
        root = testing_support::makeTemporaryFolder("installer");
        // FakeSteps moves the app into this folder, and the tests compare installedAppURL and
        // launched paths against it.
        steps->applications = root / "Applications";
        std::filesystem::create_directories(steps->applications);
        where = InstallerLocations::make(root / "work", "primary.test", "alternative.test", false);
        installer = makeInstaller();
        installer->setDelegate(&delegate);
    }

    // Builds an installer that shares this fixture's downloads, steps and locations, counts
    // terminateApplication calls and records every reported error as a (type, message) pair.
    // Calling it again after resetting `installer` acts as a new process that finds the same files
    // on disk.
    std::shared_ptr<Installer> makeInstaller() {
        auto dependencies =
            testing_support::scriptedDependencies([this] { return where; }, downloads, steps);
        dependencies.terminateApplication = [this] {
            ++terminations;
        };
        dependencies.reportError = [this](const std::string& type, const std::string& message) {
            reports.emplace_back(type, message);
        };
        return std::make_shared<Installer>(std::move(dependencies));
    }

    // Newest scripted task. It is only valid after something has started a download, because
    // back() on an empty vector is undefined.
    std::shared_ptr<ScriptedTask> lastTask() { return downloads->tasks.back(); }

    // Only the last delivered state counts, so a kind that was reported and then replaced before
    // the queue stopped does not satisfy the wait.
    bool waitForState(InstallerState::Kind kind) {
        return runMainQueueUntil(
            [&] { return !delegate.states.empty() && delegate.states.back().kind() == kind; });
    }

    std::filesystem::path root;
    InstallerLocations where;
    std::shared_ptr<ScriptedDownloads> downloads = std::make_shared<ScriptedDownloads>();
    std::shared_ptr<FakeSteps> steps = std::make_shared<FakeSteps>();
    std::shared_ptr<Installer> installer;
    RecordingDelegate delegate;
    int terminations = 0;
    std::vector<std::pair<std::string, std::string>> reports;
};

} // namespace

// Progress fractions map onto a total of 100: 0.25 gives downloading(25, 100). Every delivered
// state comes from the application's thread, while unpacking runs off it.
TEST_F(InstallerTest, NormalRunReportsEachStateOnceInOrderOnTheMainThread) {
    installer->start(1);
    lastTask()->progress(0.25);
    lastTask()->progress(0.25); // unchanged: no second report
    lastTask()->progress(0.5);
    lastTask()->succeed("archive");
    ASSERT_TRUE(waitForState(InstallerState::Kind::installed));

    const std::vector<InstallerState> expected = {
        InstallerState::uninstalled(),        InstallerState::downloading(0, 100),
        InstallerState::downloading(25, 100), InstallerState::downloading(50, 100),
        InstallerState::installing(),         InstallerState::installed(),
    };
    EXPECT_EQ(delegate.states, expected);
    EXPECT_TRUE(delegate.allOnMainThread);
    EXPECT_TRUE(steps->unarchivedOffMainThread);
    EXPECT_EQ(installer->installedAppURL(), steps->applications / "Tavo.app");
    EXPECT_TRUE(reports.empty());
}

// Right after start the state is already downloading, but nothing has reached the delegate yet.
// Draining the queue delivers both queued states, uninstalled and downloading.
TEST_F(InstallerTest, DelegateHearsOfChangesOnlyAfterTheAssigningCodeMovedOn) {
    installer->start(1);
    EXPECT_TRUE(delegate.states.empty());
    EXPECT_EQ(installer->state(), InstallerState::downloading(0, 100));
    testing_support::drainMainQueue();
    EXPECT_EQ(delegate.states.size(), 2u);
}

TEST_F(InstallerTest, StateEqualityComparesTheAssociatedValues) {
    EXPECT_EQ(InstallerState::downloading(10, 100), InstallerState::downloading(10, 100));
    EXPECT_NE(InstallerState::downloading(10, 100), InstallerState::downloading(11, 100));
    EXPECT_EQ(InstallerState::failed(FailedType::move, "a"),
              InstallerState::failed(FailedType::move, "a"));
    EXPECT_NE(InstallerState::failed(FailedType::move, "a"),
              InstallerState::failed(FailedType::download, "a"));
    EXPECT_NE(InstallerState::failed(FailedType::move, "a"),
              InstallerState::failed(FailedType::move, "b"));
    EXPECT_NE(InstallerState::paused(), InstallerState::pending());
}

// With a complete archive already in place no task is created, and the delegate goes straight from
// uninstalled to installing.
TEST_F(InstallerTest, ExistingArchiveSkipsTheDownload) {
    std::filesystem::create_directories(where.directory);
    std::ofstream(where.archiveURL) << "complete archive";
    installer->start(1);
    ASSERT_TRUE(waitForState(InstallerState::Kind::installed));
    EXPECT_TRUE(downloads->tasks.empty());
    ASSERT_GE(delegate.states.size(), 2u);
    EXPECT_EQ(delegate.states[0], InstallerState::uninstalled());
    EXPECT_EQ(delegate.states[1], InstallerState::installing());
}

// Attempts 1 and 2 use the primary address and 3 and 4 the alternative. From 5 on they alternate,
// with odd attempts on the primary and even ones on the alternative. Each attempt fails with no
// resume data, so the next one starts clean.
TEST_F(InstallerTest, AttemptNumberChoosesTheAddress) {
    const std::map<int, std::string> expected = {
        {1, where.downloadURL},
        {2, where.downloadURL},
        {3, where.alternativeDownloadURL},
        {4, where.alternativeDownloadURL},
        {5, where.downloadURL},
        {6, where.alternativeDownloadURL},
        {7, where.downloadURL},
        {8, where.alternativeDownloadURL},
    };
    for (const auto& [times, url] : expected) {
        installer->start(times);
        EXPECT_EQ(lastTask()->url, url) << "attempt " << times;
        EXPECT_TRUE(lastTask()->started);
        lastTask()->fail("offline", std::nullopt);
    }
}

TEST_F(InstallerTest, AResumeAsksTheServerOfItsAttempt) {
    // The bytes on disk are continued from whichever server the attempt
    // chooses: a dead primary must not hold them.
    std::filesystem::create_directories(where.directory);
    std::ofstream(where.resumeDataURL) << "resume-record";
    for (const auto& [times, url] : std::map<int, std::string>{
             {1, where.downloadURL}, {3, where.alternativeDownloadURL}, {5, where.downloadURL}}) {
        installer->start(times);
        ASSERT_TRUE(lastTask()->resumedFrom.has_value());
        EXPECT_EQ(std::string(lastTask()->resumedFrom->begin(), lastTask()->resumedFrom->end()),
                  "resume-record");
        EXPECT_EQ(lastTask()->url, url) << "attempt " << times;
        // Failing with the resume data it was given writes the record back, so the next attempt in
        // the loop still resumes.
        lastTask()->fail("offline", lastTask()->resumedFrom);
    }
}

// Attempt 3 resumes from the record on the alternative address. When the server refuses the
// resume, the installer deletes the record and starts a second, fresh task on the same address. It
// does not report an error and shows 0 of 100 again.
TEST_F(InstallerTest, ARejectedResumeStartsFromTheFirstByteWithinTheSameAttempt) {
    std::filesystem::create_directories(where.directory);
    std::ofstream(where.resumeDataURL) << "resume-record";
    installer->start(3);
    ASSERT_TRUE(lastTask()->resumedFrom.has_value());
    kit::DownloadOutcome rejected;
    rejected.error = kit::DownloadError{kit::DownloadError::Kind::resumeRefused, 0,
                                        "The server sent a part of another version of the file"};
    lastTask()->completion(rejected);

    // Exactly one new task: the refusal is handled by restarting, not by ending the attempt.
    ASSERT_EQ(downloads->tasks.size(), 2u);
    EXPECT_FALSE(lastTask()->resumedFrom.has_value());
    EXPECT_EQ(lastTask()->url, where.alternativeDownloadURL);
    EXPECT_TRUE(lastTask()->started);
    EXPECT_FALSE(std::filesystem::exists(where.resumeDataURL));
    EXPECT_TRUE(reports.empty()) << "not a failure of the attempt";
    EXPECT_EQ(installer->state(), InstallerState::downloading(0, 100));

    // A fresh download that is refused is a failure like any other.
    lastTask()->completion(rejected);
    // No third task: a refusal only restarts a download that was resumed.
    EXPECT_EQ(downloads->tasks.size(), 2u);
    EXPECT_EQ(installer->state()->kind(), InstallerState::Kind::failed);
}

TEST_F(InstallerTest, ASuccessfulDownloadForgetsItsResumeDataInMemoryToo) {
    // A retry after a failed unpacking downloads again instead of continuing a
    // partial file that is gone.
    steps->unarchiveSucceeds = false;
    installer->start(1);
    // The first failure leaves resume data, and the retry of the same attempt resumes from it
    // before it succeeds.
    lastTask()->fail("connection reset", kit::ResumeData{'r', '1'});
    installer->start(1);
    ASSERT_TRUE(lastTask()->resumedFrom.has_value());
    lastTask()->succeed("archive");
    ASSERT_TRUE(waitForState(InstallerState::Kind::failed));
    EXPECT_EQ(delegate.states.back().failedType(), FailedType::unarchive);

    // After that success the in-memory resume data is gone too, so attempt 2 starts fresh on the
    // primary.
    installer->start(2);
    EXPECT_FALSE(lastTask()->resumedFrom.has_value());
    EXPECT_EQ(lastTask()->url, where.downloadURL);
}

// A disk-full error carries the bytes it needs (7340032), and the failed state repeats that number
// as diskFull(download, 7340032) instead of a message. The resume data that came with the error is
// still saved and reported once as a download failure.
TEST_F(InstallerTest, AFullDiskKeepsTheResumeDataAndSaysHowMuchIsNeeded) {
    installer->start(1);
    kit::DownloadOutcome full;
    full.error = kit::DownloadError{kit::DownloadError::Kind::diskFull, ENOSPC,
                                    "Could not write tavo.dmg.partial: No space left on device"};
    full.error->bytesNeeded = 7340032;
    full.resumeData = kit::ResumeData{'d', '1'};
    lastTask()->completion(full);
    ASSERT_TRUE(waitForState(InstallerState::Kind::failed));
    EXPECT_EQ(delegate.states.back(), InstallerState::diskFull(FailedType::download, 7340032));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "download");
    std::ifstream file(where.resumeDataURL, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "d1");
}

// The delegate gets a fixed user-facing message, while the report carries the raw error text
// "connection reset".
TEST_F(InstallerTest, FailedDownloadKeepsResumeDataReportsAndFails) {
    installer->start(1);
    lastTask()->fail("connection reset", kit::ResumeData{'r', '1'});
    ASSERT_TRUE(waitForState(InstallerState::Kind::failed));
    EXPECT_EQ(delegate.states.back(),
              InstallerState::failed(FailedType::download, "Failed to download Tavo"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(std::string("download"), std::string("connection reset")));
    std::ifstream file(where.resumeDataURL);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "r1");

    // The next attempt continues from it.
    installer->start(2);
    ASSERT_TRUE(lastTask()->resumedFrom.has_value());
}

// A failure with no resume data removes the stale record from earlier, so the next attempt starts
// from the first byte on the primary.
TEST_F(InstallerTest, FailureWithoutResumeDataDeletesTheOldRecord) {
    std::filesystem::create_directories(where.directory);
    std::ofstream(where.resumeDataURL) << "stale";
    installer->start(1);
    lastTask()->fail("rejected", std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(where.resumeDataURL));
    installer->start(2);
    EXPECT_FALSE(lastTask()->resumedFrom.has_value());
    EXPECT_EQ(lastTask()->url, where.downloadURL);
}

// A checkpoint is written to disk at once but is not kept in memory. It only matters to an
// installer that starts after this one is gone.
TEST_F(InstallerTest, CheckpointsReachTheNextProcessOnly) {
    installer->start(1);
    lastTask()->checkpoint(kit::ResumeData{'c', '1'});
    std::ifstream file(where.resumeDataURL, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "c1");

    // A failure in this process without resume data forgets the checkpoint too.
    lastTask()->fail("refused", std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(where.resumeDataURL));
    installer->start(2);
    EXPECT_FALSE(lastTask()->resumedFrom.has_value());

    // After a crash, the next process resumes from the last checkpoint.
    lastTask()->checkpoint(kit::ResumeData{'c', '2'});
    // Dropping the installer and building a new one over the same folder stands in for a crash and
    // restart.
    installer.reset();
    auto nextRun = makeInstaller();
    nextRun->start(1);
    ASSERT_TRUE(lastTask()->resumedFrom.has_value());
    EXPECT_EQ(*lastTask()->resumedFrom, (kit::ResumeData{'c', '2'}));
}

// The pause saves what the cancellation returns ("p1"). A checkpoint the task had already sent
// arrives afterwards on the main queue and must not overwrite that record.
TEST_F(InstallerTest, ACheckpointQueuedBeforeAPauseDoesNotReplaceWhatThePauseSaved) {
    installer->start(1);
    lastTask()->resumeDataOnCancel = kit::ResumeData{'p', '1'};
    // Copied before the pause, so it can still be called afterwards, as a checkpoint already on
    // its way would be.
    const auto queuedCheckpoint = lastTask()->checkpoint;
    bool completed = false;
    installer->pause([&] { completed = true; });
    queuedCheckpoint(kit::ResumeData{'o', 'l', 'd'}); // runs after the pause, on the main queue
    ASSERT_TRUE(runMainQueueUntil([&] { return completed; }));
    std::ifstream file(where.resumeDataURL, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "p1");
}

// Runs on a 64 KiB disk and is skipped where that disk cannot be mounted. A 200-byte checkpoint is
// written while there is still room, the disk is then filled, and a failure hands over 180 bytes.
// The file must then hold exactly those 180 bytes.
TEST_F(InstallerTest, TheResumeRecordIsKeptWholeWhenTheDiskIsFull) {
    // The record a full disk most needs, the one that counts what it holds,
    // must neither be lost nor replaced by an empty file.
    testing_support::SmallDisk disk(root / "small", 64 << 10);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.problem();
    }
    where = InstallerLocations::make(root / "small" / "work", "primary.test", "alternative.test",
                                     false);
    // A new installer, because the locations now point at the small disk.
    installer = makeInstaller();
    installer->start(1);
    lastTask()->checkpoint(kit::ResumeData(200, 'a'));
    {
        // Everything else the disk can take.
        std::ofstream filler(root / "small" / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Writes 4 KiB blocks until the first write fails, which leaves less than one block free.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    lastTask()->fail("No space left on device", kit::ResumeData(180, 'b'));
    std::ifstream file(where.resumeDataURL, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), std::string(180, 'b'));
}

// The cancellation returns no resume data, so the checkpoint "c1" stays on disk and a later
// process still resumes from it.
TEST_F(InstallerTest, ACancellationThatFindsTheTransferOverKeepsTheRecord) {
    // Quitting just as the transfer ended: the cancellation has no resume data
    // to give, and what was saved before stays.
    installer->start(1);
    lastTask()->checkpoint(kit::ResumeData{'c', '1'});
    lastTask()->resumeDataOnCancel = std::nullopt;
    bool completed = false;
    installer->pause([&] { completed = true; });
    ASSERT_TRUE(runMainQueueUntil([&] { return completed; }));
    std::ifstream file(where.resumeDataURL, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "c1");
    installer.reset();
    makeInstaller()->start(1);
    ASSERT_TRUE(lastTask()->resumedFrom.has_value());
}

// Checked before the queue is pumped: the record is deleted when the download succeeds, not when
// installing ends.
TEST_F(InstallerTest, SuccessDeletesTheResumeDataFile) {
    std::filesystem::create_directories(where.directory);
    std::ofstream(where.resumeDataURL) << "old";
    installer->start(1);
    lastTask()->succeed("archive");
    EXPECT_FALSE(std::filesystem::exists(where.resumeDataURL));
    ASSERT_TRUE(waitForState(InstallerState::Kind::installed));
}

// A completion with neither an error nor an archive counts as a failed download, reported as an
// invalid archive.
TEST_F(InstallerTest, SuccessWithoutArchiveIsAFailedDownload) {
    installer->start(1);
    lastTask()->completion({});
    ASSERT_TRUE(waitForState(InstallerState::Kind::failed));
    EXPECT_EQ(delegate.states.back(),
              InstallerState::failed(FailedType::download, "Failed to download Tavo"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].second, "Downloaded Archive is invalid");
}

// Progress from a response with status 404 never moves the state off 0 of 100.
TEST_F(InstallerTest, ProgressOfA404ResponseIsIgnored) {
    installer->start(1);
    lastTask()->status = 404;
    lastTask()->progress(0.5);
    testing_support::drainMainQueue();
    EXPECT_EQ(installer->state(), InstallerState::downloading(0, 100));
}

// The state is paused at once. The completion runs later on the main queue, and by then the resume
// data is on disk and the delegate has heard "paused". A pause neither reports an error nor
// terminates the app.
TEST_F(InstallerTest, PauseWhileDownloadingSavesResumeDataThenCompletes) {
    installer->start(1);
    lastTask()->resumeDataOnCancel = kit::ResumeData{'p'};
    bool completed = false;
    bool resumeDataOnDiskAtCompletion = false;
    bool pauseReportedBeforeCompletion = false;
    installer->pause([&] {
        completed = true;
        resumeDataOnDiskAtCompletion = std::filesystem::exists(where.resumeDataURL);
        pauseReportedBeforeCompletion = delegate.states.back() == InstallerState::paused();
    });
    EXPECT_EQ(installer->state(), InstallerState::paused());
    EXPECT_FALSE(completed); // always later, on the main queue
    ASSERT_TRUE(runMainQueueUntil([&] { return completed; }));
    EXPECT_TRUE(resumeDataOnDiskAtCompletion);
    EXPECT_TRUE(pauseReportedBeforeCompletion); // the completion usually ends the program
    EXPECT_EQ(delegate.states.back(), InstallerState::paused());
    EXPECT_TRUE(reports.empty()); // a cancellation is not an installation error
    EXPECT_EQ(terminations, 0);
}

// Each case leaves the first download one way and then delivers progress from that old task.
// Neither the state nor the last delivered state may change. In the "retried" case the new task
// has already reported 0.1, and the old task's 0.6 must not show.
TEST_F(InstallerTest, ProgressArrivingLateDoesNotRestartTheDownload) {
    // Each case leaves the download one way, then a progress report of the old
    // transfer arrives, as one queued on the main queue before would.
    const struct {
        const char* name;
        std::function<void()> leave;
        InstallerState::Kind after;
    } cases[] = {
        {"paused", [this] { installer->pause([] {}); }, InstallerState::Kind::paused},
        {"failed", [this] { lastTask()->fail("reset", std::nullopt); },
         InstallerState::Kind::failed},
        {"retried",
         [this] {
             lastTask()->fail("reset", std::nullopt);
             installer->start(2);
             lastTask()->progress(0.1);
         },
         InstallerState::Kind::downloading},
    };
    for (const auto& c : cases) {
        installer->start(1);
        // Kept so its progress callback can still be called after the installer has moved on.
        const auto old = lastTask();
        old->progress(0.2);
        c.leave();
        ASSERT_TRUE(runMainQueueUntil([&] { return installer->state()->kind() == c.after; }))
            << c.name;
        const auto before = installer->state();
        old->progress(0.6);
        testing_support::drainMainQueue();
        EXPECT_EQ(installer->state(), before) << c.name;
        ASSERT_FALSE(delegate.states.empty()) << c.name;
        EXPECT_EQ(delegate.states.back(), *before) << c.name;
    }
}

// Pausing with no state, and again while pending, calls terminateApplication twice and never the
// completion.
TEST_F(InstallerTest, PauseOutsideADownloadTerminatesWithoutCompletion) {
    bool completed = false;
    installer->pause([&] { completed = true; }); // no state yet
    steps->moveOutcomes = {MoveOutcome::Kind::pending};
    installer->start(1);
    lastTask()->succeed("archive");
    ASSERT_TRUE(waitForState(InstallerState::Kind::pending));
    installer->pause([&] { completed = true; });
    testing_support::drainMainQueue();
    EXPECT_EQ(terminations, 2);
    EXPECT_FALSE(completed);
}

// continueInstallation does nothing without a state or once installed. While pending it runs the
// move again, here from the scripted pending outcome to installed, so moveCalls is 2. The state
// becomes installed synchronously, and the delegate's last three reports are pending, installing,
// installed.
TEST_F(InstallerTest, ContinueRepeatsTheMoveOnlyWhenPending) {
    installer->continueInstallation(); // no state: nothing happens
    EXPECT_FALSE(installer->state().has_value());

    steps->moveOutcomes = {MoveOutcome::Kind::pending, MoveOutcome::Kind::installed};
    installer->start(1);
    lastTask()->succeed("archive");
    ASSERT_TRUE(waitForState(InstallerState::Kind::pending));
    installer->continueInstallation();
    EXPECT_EQ(installer->state(), InstallerState::installed());
    installer->continueInstallation(); // installed: nothing happens
    EXPECT_EQ(steps->moveCalls, 2);
    ASSERT_TRUE(waitForState(InstallerState::Kind::installed));
    const auto n = delegate.states.size();
    EXPECT_EQ(delegate.states[n - 3], InstallerState::pending());
    EXPECT_EQ(delegate.states[n - 2], InstallerState::installing());
    EXPECT_TRUE(installer->launchApp());
    EXPECT_EQ(steps->launched, std::vector{steps->applications / "Tavo.app"});
}

// A failed unpacking ends in failed(unarchive) and a failed move in failed(move). launchApp
// returns false once the move has failed.
TEST_F(InstallerTest, FailedUnarchiveAndFailedMoveEndInTheirStates) {
    steps->unarchiveSucceeds = false;
    installer->start(1);
    lastTask()->succeed("archive");
    ASSERT_TRUE(waitForState(InstallerState::Kind::failed));
    EXPECT_EQ(delegate.states.back(),
              InstallerState::failed(FailedType::unarchive, "Failed to unarchive"));

    steps->unarchiveSucceeds = true;
    steps->moveOutcomes = {FakeSteps::moveFails};
    // Cleared so that the wait below counts only this run's reports.
    delegate.states.clear();
    installer->start(2);
    lastTask()->succeed("archive");
    ASSERT_TRUE(
        runMainQueueUntil([&] { return steps->moveCalls == 1 && delegate.states.size() >= 4; }));
    EXPECT_EQ(
        delegate.states.back(),
        InstallerState::failed(FailedType::move, "Failed to move Tavo to Applications Directory"));
    EXPECT_FALSE(installer->launchApp());
}

// When the signature check fails, the unpacked app is deleted and the move is never tried. The
// report names the changed file.
TEST_F(InstallerTest, AppFailingItsSignatureCheckIsDeletedAndNeverMoved) {
    steps->signatureValid = false;
    installer->start(1);
    lastTask()->succeed("archive");
    ASSERT_TRUE(waitForState(InstallerState::Kind::failed));
    EXPECT_EQ(delegate.states.back(),
              InstallerState::failed(FailedType::unarchive, "Failed to unarchive"));
    EXPECT_EQ(steps->moveCalls, 0);
    EXPECT_FALSE(std::filesystem::exists(where.appSourceURL));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(
        reports[0],
        std::make_pair(std::string("unarchive"),
                       std::string("Invalid code signature: Contents/MacOS/Tavo was changed")));
}

// The channel identifier is read as an extended attribute from the moved bundle in the
// Applications folder, so it has to be there after the move.
TEST_F(InstallerTest, ChannelIdentifierIsRecordedOnTheUnpackedApp) {
    installer->start(1);
    lastTask()->succeed("archive");
    ASSERT_TRUE(waitForState(InstallerState::Kind::installed));
    auto value = kit::readExtendedAttribute("com.oxmora.tavo.channel",
                                            (steps->applications / "Tavo.app").string());
    ASSERT_TRUE(value.has_value()) << value.error().message;
    EXPECT_EQ(std::string(value->begin(), value->end()), "9100000000");
}

// The delegate is destroyed while its reports are still queued. The installer must still reach
// installed, and draining the queue must not reach the destroyed delegate.
TEST_F(InstallerTest, ReleasedDelegateHearsNothingAndTheMachineGoesOn) {
    {
        RecordingDelegate shortLived;
        installer->setDelegate(&shortLived);
        installer->start(1);
    } // released while its reports are queued
    lastTask()->succeed("archive");
    ASSERT_TRUE(
        runMainQueueUntil([&] { return installer->state() == InstallerState::installed(); }));
    testing_support::drainMainQueue();
}

// Once the installer is gone, the task's success neither reports a state nor starts a move.
TEST_F(InstallerTest, ReleasedEngineRunsNoQueuedWork) {
    installer->start(1);
    auto task = lastTask();
    installer.reset();
    task->succeed("archive"); // the completion holds the engine weakly
    testing_support::drainMainQueue();
    EXPECT_TRUE(delegate.states.empty());
    EXPECT_EQ(steps->moveCalls, 0);
}

TEST_F(InstallerTest, StateIsSafeToReadWhileTheBackgroundTaskSetsIt) {
    // The application reads the state at any time (the quit confirmation); the
    // thread sanitizer build checks this test for races.
    std::atomic<bool> stop = false;
    std::thread reader([&] {
        while (!stop) {
            (void)installer->state();
            (void)installer->installedAppURL();
        }
    });
    installer->start(1);
    lastTask()->succeed("archive");
    EXPECT_TRUE(waitForState(InstallerState::Kind::installed));
    stop = true;
    reader.join();
}
