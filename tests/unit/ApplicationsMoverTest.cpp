/*
 * Tests ApplicationsMover, which moves an unpacked application bundle from a working folder into a
 * system Applications folder, falls back to an Applications folder in the home folder, sends an
 * old copy to the Trash or picks a numbered name beside it, and waits while a copy runs from the
 * target. Each test builds real bundles under a fresh temporary root with makeApp. It then calls
 * move(), which runs moveToApplications and records any failure in reports. Finally it checks the
 * files on disk, the Trash under XDG_DATA_HOME, and the error lines caught by LogCapture. Tests
 * that loop over cases call SetUp again at the start of each case, so every case gets new folders
 * and an empty report list.
 */
#include "engine/ApplicationsMover.h"

#include "kit/platform/RunningApplications.h"
#include "support/FileFixtures.h"
#include "support/LogCapture.h"
#include "support/ScopedVariable.h"
#include "support/TestFolders.h"

#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using engine::ApplicationsMover;
using engine::MoveOutcome;
namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::ScopedVariable;
using testing_support::writeFile;

namespace {

// A failure as the installer reports it; the defaulted equality lets a test compare the whole list
// of reports at once.
struct Report {
    std::string type;
    std::string message;
    friend bool operator==(const Report&, const Report&) = default;
};

// symlink_status does not follow links, so a link that leads nowhere still counts as present,
// where fs::exists on the path alone would say it is absent.
bool isThere(const fs::path& path) {
    return fs::exists(fs::symlink_status(path));
}

// An application bundle of Tavo whose Contents/marker tells the copies apart.
// Its executable is a copy of sleep, so a running copy is a real process whose
// executable lies in the bundle.
void makeApp(const fs::path& bundle, const std::string& marker) {
    // The bundle identifier written here is the one aCopyRunningFromElsewhereDoesNotBlockTheMove
    // looks running copies up by.
    writeFile(bundle / "Contents/Info.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<plist version=\"1.0\"><dict>"
              "<key>CFBundleIdentifier</key><string>com.oxmora.tavo.mac</string>"
              "<key>CFBundleExecutable</key><string>Tavo</string>"
              "</dict></plist>\n");
    writeFile(bundle / "Contents/marker", marker);
    fs::create_directories(bundle / "Contents/MacOS");
    // copy_file without options throws when the target already exists, so makeApp expects a bundle
    // path that is not yet in use.
    fs::copy_file("/bin/sleep", bundle / "Contents/MacOS/Tavo");
}

// A copy of Tavo started from its bundle, ended with the test.
class RunningCopy {
public:
    explicit RunningCopy(const fs::path& bundle) {
        // The argument 60 keeps the copied sleep running for sixty seconds, long enough to outlast
        // the test's checks.
        process_.start(QString::fromStdString((bundle / "Contents/MacOS/Tavo").string()), {"60"});
        started_ = process_.waitForStarted();
    }
    // Killing and then waiting reaps the process, so no copy outlives the test, even when an
    // assertion ends the test early.
    ~RunningCopy() {
        process_.kill();
        process_.waitForFinished();
    }
    bool started() const { return started_; }
    // Lets a test end the copy part way through; the destructor later repeats the kill on a
    // process that has already finished.
    void quit() {
        process_.kill();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    bool started_ = false;
};

fs::path trashFiles() {
    // Follows the freedesktop layout of the Trash, so the test environment must set XDG_DATA_HOME.
    return fs::path(std::getenv("XDG_DATA_HOME")) / "Trash/files";
}

// The markers of the copies of Tavo in the Trash.
std::vector<std::string> trashedMarkers() {
    std::vector<std::string> markers;
    // Before anything has been trashed there is no folder yet, and the list stays empty.
    if (!isThere(trashFiles())) {
        return markers;
    }
    for (const auto& entry : fs::directory_iterator(trashFiles())) {
        // Trashed items without a marker file are skipped, so other things in a shared Trash do
        // not show up.
        if (isThere(entry.path() / "Contents/marker")) {
            markers.push_back(readFile(entry.path() / "Contents/marker"));
        }
    }
    return markers;
}

// The unpacked application in a working directory, a system Applications folder
// and a user's Applications folder, all inside the test's own folder.
class ApplicationsMoverTest : public testing::Test {
public:
    void SetUp() override {
        // Each call makes a new folder, so a case that calls SetUp again starts from paths no
        // earlier case has touched.
        root = testing_support::makeTemporaryFolder("mover");
        app = root / "work/Tavo Installer/Tavo.app";
        systemFolder = root / "Applications";
        userFolder = root / "home/Applications";
        // The markers contain the root, so a copy that an earlier run or case left in the shared
        // Trash never matches this run's markers.
        newMarker = "new " + root.string();
        oldMarker = "old " + root.string();
        makeApp(app, newMarker);
        // Only the system folder is made; the user's folder is left missing so tests can see
        // whether the mover created it.
        fs::create_directories(systemFolder);
        // Cleared here because the looping tests call SetUp again on the same fixture object.
        reports.clear();
    }

    // A folder that can be neither created nor written: its parent is a file.
    fs::path unusableFolder(const std::string& name) {
        // Anything under this path fails with ENOTDIR. Different names give separate unusable
        // folders within one case.
        writeFile(root / name, "a file, not a folder");
        return root / name / "Applications";
    }

    // The failure the move hands back is what the installer reports.
    engine::StepResult<MoveOutcome> move(ApplicationsMover::Folders folders) {
        // A new mover is built for each call, so a second move in the same test starts from fresh
        // state.
        ApplicationsMover mover(std::move(folders));
        auto outcome = mover.moveToApplications(app);
        if (!outcome) {
            // None of these cases fills the disk, so a failure must never ask for disk space.
            EXPECT_FALSE(outcome.error().diskSpaceNeeded);
            reports.push_back(Report{outcome.error().type, outcome.error().message});
        }
        return outcome;
    }

    engine::StepResult<MoveOutcome> move() { return move({systemFolder, userFolder}); }

    // ASSERT_TRUE only returns from this helper, so on failure the remaining checks are skipped
    // while the calling test goes on.
    void expectInstalledAt(const engine::StepResult<MoveOutcome>& outcome, const fs::path& where) {
        ASSERT_TRUE(outcome.has_value()) << outcome.error().message;
        EXPECT_EQ(outcome->kind, MoveOutcome::Kind::installed);
        EXPECT_EQ(outcome->installedApp, where);
        EXPECT_EQ(readFile(where / "Contents/marker"), newMarker);
        EXPECT_FALSE(isThere(app));
        EXPECT_TRUE(reports.empty());
    }

    // The error lines moveTavo(to:) wrote since the last look.
    std::vector<std::string> moveErrors() {
        std::vector<std::string> messages;
        for (const auto& line : log.lines()) {
            // Only lines that ApplicationsMover writes with this symbol count, and each of them
            // must come from moveTavo.
            if (line.file == "ApplicationsMover" && line.symbol == "\U0001F6A8") {
                EXPECT_EQ(line.function, "moveTavo");
                messages.push_back(line.message);
            }
        }
        return messages;
    }

    testing_support::LogCapture log;
    fs::path root;
    fs::path app;
    fs::path systemFolder;
    fs::path userFolder;
    std::string newMarker;
    std::string oldMarker;
    std::vector<Report> reports;
};

TEST_F(ApplicationsMoverTest, movesIntoTheSystemFolderWhenItCan) {
    struct Case {
        const char* name;
        bool folderExists;
    };
    // The missing-folder case shows that the mover creates the system folder itself rather than
    // falling back.
    for (const Case& c : {Case{"existing folder", true}, Case{"missing folder", false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (!c.folderExists) {
            // fs::remove deletes the folder SetUp just made, which is still empty.
            fs::remove(systemFolder);
        }

        const auto outcome = move();

        expectInstalledAt(outcome, systemFolder / "Tavo.app");
        EXPECT_FALSE(isThere(userFolder));
        EXPECT_TRUE(moveErrors().empty());
    }
}

TEST_F(ApplicationsMoverTest, movesIntoTheUsersFolderWhenTheSystemFolderIsNotWritable) {
    struct Case {
        const char* name;
        std::function<fs::path(ApplicationsMoverTest&)> systemFolder;
    };
    const Case cases[] = {
        {"system folder cannot be created",
         [](ApplicationsMoverTest& test) {
             return test.unusableFolder("blocked");
         }},
        {"read-only system folder",
         [](ApplicationsMoverTest& test) {
             // Taking away the owner's write permission leaves the folder readable and searchable
             // but not writable.
             fs::permissions(test.systemFolder, fs::perms::owner_read | fs::perms::owner_exec);
             return test.systemFolder;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto system = c.systemFolder(*this);
        if (access(system.c_str(), W_OK) == 0) {
            // Root writes everywhere, whatever the permissions say.
            continue;
        }

        // The user's folder did not exist, so installing there also shows that the mover creates
        // it.
        const auto outcome = move({system, userFolder});

        // The user's folder did not exist and was made for the application.
        expectInstalledAt(outcome, userFolder / "Tavo.app");
        const auto errors = moveErrors();
        ASSERT_FALSE(errors.empty());
        // The last error line names both the source and the target in the system folder, and the
        // cause follows the colon.
        EXPECT_TRUE(errors.back().starts_with("Could not move " + app.string() + " to " +
                                              (system / "Tavo.app").string() + ": "))
            << errors.back();
    }
}

TEST_F(ApplicationsMoverTest, theUsersFolderIsApplicationsInTheHomeFolder) {
    const fs::path home = std::getenv("HOME");
    // Stops the test before it could later remove an Applications folder that it did not make.
    ASSERT_FALSE(isThere(home / "Applications"));

    // With no user folder given, the mover falls back to HOME/Applications.
    const auto outcome = move({unusableFolder("blocked"), std::nullopt});

    expectInstalledAt(outcome, home / "Applications/Tavo.app");
    fs::remove_all(home / "Applications");
}

TEST_F(ApplicationsMoverTest, anOldCopyGoesToTheTrash) {
    // An old copy with its own marker stands at the target, so the test can find it in the Trash
    // afterwards.
    makeApp(systemFolder / "Tavo.app", oldMarker);

    const auto outcome = move();

    expectInstalledAt(outcome, systemFolder / "Tavo.app");
    // The trashed old copy frees the name, so no numbered name is used.
    EXPECT_FALSE(isThere(systemFolder / "Tavo(1).app"));
    const auto trashed = trashedMarkers();
    EXPECT_NE(std::ranges::find(trashed, oldMarker), trashed.end());
    EXPECT_TRUE(moveErrors().empty());
}

TEST_F(ApplicationsMoverTest, anOldCopyThatCannotGoToTheTrashKeepsItsPlace) {
    makeApp(systemFolder / "Tavo.app", oldMarker);
    // Both the plain name and the first numbered name are taken, so the new copy should land as
    // Tavo(2).app.
    makeApp(systemFolder / "Tavo(1).app", oldMarker);
    // Where the Trash should be there is a file: nothing can be put in it.
    const auto trash = trashFiles().parent_path();
    // The real Trash is moved aside and put back afterwards, so the test leaves the Trash as it
    // found it.
    const auto keptTrash = trash.parent_path() / "Trash.kept";
    if (isThere(trash)) {
        fs::rename(trash, keptTrash);
    }
    writeFile(trash, "not a folder");
    // Qt puts the item under the current directory in this case, which must
    // not stick: the current directory is one of ours meanwhile.
    const auto current = fs::current_path();
    const auto elsewhere = testing_support::makeTemporaryFolder("current");
    fs::current_path(elsewhere);

    const auto outcome = move();

    // The current directory and the Trash are restored before any assertion, because a failing
    // ASSERT in expectInstalledAt would skip the restore.
    fs::current_path(current);
    fs::remove(trash);
    if (isThere(keptTrash)) {
        fs::rename(keptTrash, trash);
    }
    // Nothing may land in the current directory when putting the old copy in the Trash fails.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    expectInstalledAt(outcome, systemFolder / "Tavo(2).app");
    EXPECT_EQ(readFile(systemFolder / "Tavo.app/Contents/marker"), oldMarker);
    // Exactly one error line, for the old copy that could not go to the Trash.
    EXPECT_EQ(moveErrors(),
              std::vector<std::string>{"Could not move " + (systemFolder / "Tavo.app").string() +
                                       " to the Trash"});
}

TEST_F(ApplicationsMoverTest, aCopyRunningFromTheTargetMakesTheMoveWait) {
    struct Case {
        const char* name;
        bool systemFolderUsable;
    };
    for (const Case& c :
         {Case{"in the system folder", true}, Case{"in the user's folder", false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        // When the system folder is blocked, the target moves to the user's folder, so the running
        // copy has to be placed there too.
        const auto system = c.systemFolderUsable ? systemFolder : unusableFolder("blocked");
        const auto target = (c.systemFolderUsable ? systemFolder : userFolder) / "Tavo.app";
        makeApp(target, oldMarker);
        RunningCopy running(target);
        ASSERT_TRUE(running.started());
        // Makes sure the copy is seen as running from the target bundle before the move relies on
        // that.
        ASSERT_FALSE(kit::RunningApplications::fromBundle(target).empty());
        // Reading the log here drops the lines written so far, so later checks see only what the
        // move logs.
        moveErrors();

        const auto waiting = move({system, userFolder});

        ASSERT_TRUE(waiting.has_value());
        // Pending means nothing changed yet: the old copy keeps its name, the unpacked app stays,
        // and no failure is reported.
        EXPECT_EQ(waiting->kind, MoveOutcome::Kind::pending);
        EXPECT_EQ(readFile(target / "Contents/marker"), oldMarker);
        EXPECT_FALSE(isThere(target.parent_path() / "Tavo(1).app"));
        EXPECT_TRUE(isThere(app));
        EXPECT_TRUE(reports.empty());
        // In the user's-folder case, the failed attempt on the blocked system folder logs an
        // error, so only the usable case expects none.
        if (c.systemFolderUsable) {
            EXPECT_TRUE(moveErrors().empty());
        }

        // Once the user quits it, the same move goes through.
        running.quit();
        // The same folders are passed again, with the blocking copy gone.
        expectInstalledAt(move({system, userFolder}), target);
    }
}

TEST_F(ApplicationsMoverTest, aCopyRunningFromElsewhereDoesNotBlockTheMove) {
    // Outside both Applications folders, so this copy shares the bundle identifier but not the
    // target path.
    const auto elsewhere = root / "Volumes/Tavo/Tavo.app";
    makeApp(elsewhere, "elsewhere");
    makeApp(systemFolder / "Tavo.app", oldMarker);
    RunningCopy running(elsewhere);
    ASSERT_TRUE(running.started());
    const auto copies = kit::RunningApplications::withBundleIdentifier("com.oxmora.tavo.mac");
    // Checks that the running copy is found by its bundle identifier with this bundle path; the
    // move still installs and trashes the old copy, so only a copy running from the target blocks
    // it.
    ASSERT_TRUE(std::ranges::any_of(
        copies, [&](const kit::RunningApplication& copy) { return copy.bundlePath == elsewhere; }));

    const auto outcome = move();

    expectInstalledAt(outcome, systemFolder / "Tavo.app");
    const auto trashed = trashedMarkers();
    EXPECT_NE(std::ranges::find(trashed, oldMarker), trashed.end());
}

TEST_F(ApplicationsMoverTest, aFailedMoveNamesTheFolderItLastTried) {
    struct Case {
        const char* name;
        std::function<ApplicationsMover::Folders(ApplicationsMoverTest&)> folders;
        const char* message;
    };
    const Case cases[] = {
        {"writable system folder, nothing to move",
         [](ApplicationsMoverTest& test) {
             // The system folder is writable, but there is no source, so the move fails while
             // still on the system folder.
             fs::remove_all(test.app);
             return ApplicationsMover::Folders{test.systemFolder, test.userFolder};
         },
         ApplicationsMover::systemFolderFailure},
        {"neither folder usable",
         [](ApplicationsMoverTest& test) {
             return ApplicationsMover::Folders{test.unusableFolder("blocked"),
                                               test.unusableFolder("also-blocked")};
         },
         ApplicationsMover::userFolderFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto folders = c.folders(*this);
        // Recorded before the move because the first case removes the app; the move must leave its
        // presence unchanged either way.
        const bool hadApp = isThere(app);

        const auto outcome = move(folders);

        ASSERT_FALSE(outcome.has_value());
        EXPECT_EQ(outcome.error().message, c.message);
        // Exactly one report, of type "install", carrying the same message as the error.
        EXPECT_EQ(reports, (std::vector<Report>{{"install", c.message}}));
        EXPECT_EQ(isThere(app), hadApp);
        EXPECT_FALSE(moveErrors().empty());
    }
}

TEST_F(ApplicationsMoverTest, withoutAHomeFolderThereIsNoUsersFolderToTry) {
    // HOME is unset only for this test; with no user folder given, there is nothing to fall back
    // to.
    ScopedVariable noHome("HOME", nullptr);

    const auto outcome = move({unusableFolder("blocked"), std::nullopt});

    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error().message, ApplicationsMover::systemFolderFailure);
    EXPECT_EQ(reports, (std::vector<Report>{{"install", ApplicationsMover::systemFolderFailure}}));
    // The failed move leaves the unpacked application where it was.
    EXPECT_TRUE(isThere(app));
}

TEST_F(ApplicationsMoverTest, uniqueNamesCountUpBeforeTheExtension) {
    const auto folder = root / "names";
    struct Case {
        const char* name;
        std::vector<std::string> taken;
        std::string url;
        std::string prefix;
        std::string suffix;
        std::string expected;
    };
    // A number in parentheses goes before the last extension and is the lowest free one, so the
    // gap case gives 1. The prefix and suffix wrap the stem and apply even when the plain name is
    // free.
    const Case cases[] = {
        {"free", {}, "Tavo.app", "", "", "Tavo.app"},
        {"taken", {"Tavo.app"}, "Tavo.app", "", "", "Tavo(1).app"},
        {"taken twice", {"Tavo.app", "Tavo(1).app"}, "Tavo.app", "", "", "Tavo(2).app"},
        {"gap in the numbers", {"Tavo.app", "Tavo(2).app"}, "Tavo.app", "", "", "Tavo(1).app"},
        {"no extension", {"Tavo"}, "Tavo", "", "", "Tavo(1)"},
        {"last extension only", {"tavo.tar.gz"}, "tavo.tar.gz", "", "", "tavo.tar(1).gz"},
        {"prefix and suffix, free", {}, "Tavo.app", "Old ", " copy", "Old Tavo copy.app"},
        {"prefix and suffix, taken",
         {"Old Tavo copy.app"},
         "Tavo.app",
         "Old ",
         " copy",
         "Old Tavo copy(1).app"},
        {"suffix even when the name is free", {}, "Tavo.app", "", "-2", "Tavo-2.app"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so names taken in one case do not leak into the
        // next.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& name : c.taken) {
            // Empty folders stand for taken names; only the name's existence matters.
            fs::create_directory(folder / name);
        }
        EXPECT_EQ(ApplicationsMover::uniqueFileURL(folder / c.url, c.prefix, c.suffix),
                  folder / c.expected);
    }

    // A link that leads nowhere still takes the name.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_symlink("nowhere", folder / "Tavo.app");
    // The dangling link counts as taken, so the first numbered name is chosen.
    EXPECT_EQ(ApplicationsMover::uniqueFileURL(folder / "Tavo.app"), folder / "Tavo(1).app");
}

} // namespace
