/*
 * Tests engine::SevenZipUnarchiver with the real 7zz and with shell-script extractors. The fixture
 * makes a temporary root holding a working directory and a source folder. It builds an archive
 * from the source with 7zz or tar and renames it to locations.archiveURL. Its unarchive() runs the
 * unarchiver with a chosen extractor, time limit and free-space probe, and records each failure in
 * failure and reports. The tests check the unpacked application, when the archive is deleted or
 * kept, the exact failure messages and error log lines, that nothing changes outside the working
 * directory, the refusal of links and entries leaving the application, digests handed on, and
 * disk-space shortfalls.
 */
#include "engine/unpack/SevenZipUnarchiver.h"

#include "support/LogCapture.h"
#include "support/SmallDisk.h"
#include "support/TestFolders.h"

#include <QCryptographicHash>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <unistd.h>

using engine::InstallerLocations;
using engine::SevenZipUnarchiver;
namespace fs = std::filesystem;

namespace {

// The tests that unpack for real need 7zz installed at this path.
const fs::path realExtractor = "/usr/bin/7zz";

// The type and message of one failure seen by unarchive(); tests clear the list per case and
// expect exactly one entry.
struct Report {
    std::string type;
    std::string message;
};

// Parent folders are made first, and permissions are set after writing, so a script can be made
// exec-only or not executable at all.
void writeFile(const fs::path& path, const std::string& text,
               fs::perms permissions = fs::perms::owner_read | fs::perms::owner_write) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, permissions);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// symlink_status does not follow links, so a link, even a dangling one, counts as there.
bool isThere(const fs::path& path) {
    return fs::exists(fs::symlink_status(path));
}

// Every path under a folder, leaving one subfolder out.
std::set<fs::path> listing(const fs::path& folder, const fs::path& leftOut) {
    // leftOut is neither collected nor entered, and folder links are not followed; comparing the
    // set taken before a run with the set taken after shows anything written outside the working
    // directory.
    std::set<fs::path> paths;
    for (auto entry = fs::recursive_directory_iterator(folder);
         entry != fs::recursive_directory_iterator(); ++entry) {
        if (entry->path() == leftOut) {
            // Keeps the next increment from descending into leftOut.
            entry.disable_recursion_pending();
            continue;
        }
        paths.insert(entry->path());
    }
    return paths;
}

// A working directory with an archive in it, and a source folder from which the
// test builds that archive with the real 7zz.
class SevenZipUnarchiverTest : public testing::Test {
protected:
    // Each test gets a fresh root, so no case sees another test's files.
    void SetUp() override {
        root = testing_support::makeTemporaryFolder("unarchive");
        work = root / "work";
        source = root / "source";
        fs::create_directories(work);
        fs::create_directories(source);
        // What else lives in the working directory must survive every run.
        writeFile(work / ".resumeData", "resume");
        // The paths the unarchiver uses, such as archiveURL and appSourceURL, are derived from
        // work.
        locations = InstallerLocations::make(work, "example.invalid", "example.invalid", false);
    }

    // The application's place under source matches its place inside the archive, because 7zz runs
    // in source.
    fs::path sourceApp() const { return source / InstallerLocations::appPath; }

    // An executable file and two relative links, one to a folder and one to a file, so the
    // unpacking can be checked for modes kept and for links kept as links.
    void makeApp() {
        const auto app = sourceApp();
        writeFile(app / "Contents/Info.plist", "<plist/>");
        writeFile(app / "Contents/MacOS/Tavo", "#!/bin/sh\n", fs::perms::owner_all);
        writeFile(app / "Contents/Resources/read-me.txt", "hello");
        fs::create_directory_symlink("MacOS", app / "Contents/Current");
        fs::create_symlink("Resources/read-me.txt", app / "Contents/read-me");
    }

    // 7zz a -t7z of the folder "Tavo Installer" (symbolic links stored as links).
    void pack7z() { run7zz({"a", "-t7z", "-snl", archiveIn(root), "Tavo Installer"}); }

    // A tar archive whose entries keep "../" in their names.
    void packTarWithDots(const std::string& from, const std::string& to) {
        // -P keeps names starting with "../" that tar would otherwise strip, and --transform
        // rewrites from into to in each name as a sed substitution.
        QProcess tar;
        tar.setWorkingDirectory(QString::fromStdString(source.string()));
        tar.start("tar", {"-P", "-cf", QString::fromStdString(archiveIn(root)), "--format=gnu",
                          QString::fromStdString("--transform=s," + from + "," + to + ","),
                          "Tavo Installer"});
        ASSERT_TRUE(tar.waitForFinished());
        ASSERT_EQ(tar.exitCode(), 0) << tar.readAllStandardError().toStdString();
        moveArchiveIntoPlace();
    }

    // 7zz names the archive by its kind; the installer only ever sees the disk
    // image's name.
    std::string archiveIn(const fs::path& folder) const { return (folder / "archive.7z").string(); }

    // Run in source, so the names inside the archive begin at the installer folder, not at an
    // absolute path.
    void run7zz(const std::vector<std::string>& arguments) {
        QProcess packer;
        packer.setWorkingDirectory(QString::fromStdString(source.string()));
        QStringList list;
        for (const auto& argument : arguments) {
            list << QString::fromStdString(argument);
        }
        packer.start(QString::fromStdString(realExtractor.string()), list);
        // Allows up to 60 seconds and requires exit code 0, printing 7zz's output otherwise.
        ASSERT_TRUE(packer.waitForFinished(60000));
        ASSERT_EQ(packer.exitCode(), 0) << packer.readAllStandardOutput().toStdString();
        moveArchiveIntoPlace();
    }

    // Each archive is built at root and then renamed to the name the unarchiver reads.
    void moveArchiveIntoPlace() { fs::rename(archiveIn(root), locations.archiveURL); }

    // A stand-in extractor: a shell script that gets the same arguments. Asked
    // for a listing ("l -slt archive") it runs listing instead of body.
    fs::path script(const std::string& body, fs::perms permissions = fs::perms::owner_all,
                    const std::string& listing = "exit 1") {
        // The counter gives each script its own file, so scripts made in the same test don't
        // replace each other. When $1 is l the script runs listing and exits with that status; the
        // default listing fails, yet runsTheExtractorWithTheFiveArgumentsInAPrivateFolder shows
        // the body still runs.
        const auto path = root / ("extractor-" + std::to_string(++scripts));
        writeFile(path,
                  "#!/bin/sh\nif [ \"$1\" = l ]; then\n" + listing + "\nexit\nfi\n" + body + "\n",
                  permissions);
        return path;
    }

    // nullopt as extractor means no extractor at all. failure is cleared before the result is
    // read, so it is empty after a success, while reports keeps growing across calls.
    bool unarchive(std::optional<fs::path> extractor = realExtractor,
                   std::chrono::milliseconds timeLimit = std::chrono::minutes(5)) {
        SevenZipUnarchiver unarchiver(std::move(extractor), timeLimit, freeSpace);
        const auto result = unarchiver.unarchive(locations);
        failure.reset();
        if (!result) {
            failure = result.error();
            reports.push_back(Report{result.error().type, result.error().message});
        }
        return result.has_value();
    }

    // Nothing of an unpacking may outlive it in the working directory but the
    // application, and nothing may appear outside it.
    void expectOnlyInWorkingDirectory(const std::set<fs::path>& before) {
        // Everything under root except work must match the listing taken before, the staging
        // folder must be gone, and .resumeData must be unchanged.
        EXPECT_EQ(listing(root, work), before);
        EXPECT_FALSE(isThere(work / SevenZipUnarchiver::stagingFolderName));
        EXPECT_EQ(readFile(work / ".resumeData"), "resume");
    }

    // The step logs the error it reports, at error level, from unarchive().
    void expectErrorLogged(const std::string& message) {
        // A line matches only with the error symbol, the source file name, the function unarchive
        // and the exact message.
        const auto lines = log.lines();
        EXPECT_TRUE(std::ranges::any_of(lines,
                                        [&](const testing_support::LogLine& line) {
                                            return line.symbol == "\U0001F6A8" &&
                                                   line.file == "SevenZipUnarchiver" &&
                                                   line.function == "unarchive" &&
                                                   line.message == message;
                                        }))
            << "no error line " << message;
    }

    testing_support::LogCapture log;
    fs::path root;
    fs::path work;
    fs::path source;
    InstallerLocations locations;
    std::vector<Report> reports;
    std::optional<engine::StepFailure> failure;
    // The real probe by default; tests swap in lambdas that return set answers.
    engine::DiskSpaceProbe freeSpace = &engine::availableDiskSpace;
    int scripts = 0;
};

// A real 7z archive: the content arrives, the owner-exec bit stays, both links keep their stored
// targets, the archive is deleted, there is no report and no error-level line, and work holds only
// .resumeData and the installer folder.
TEST_F(SevenZipUnarchiverTest, unpacksTheApplicationAndDeletesTheArchive) {
    makeApp();
    pack7z();
    const auto before = listing(root, work);

    ASSERT_TRUE(unarchive());

    const auto app = locations.appSourceURL;
    EXPECT_EQ(readFile(app / "Contents/Resources/read-me.txt"), "hello");
    EXPECT_NE(fs::status(app / "Contents/MacOS/Tavo").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    ASSERT_TRUE(fs::is_symlink(app / "Contents/Current"));
    EXPECT_EQ(fs::read_symlink(app / "Contents/Current"), "MacOS");
    EXPECT_EQ(fs::read_symlink(app / "Contents/read-me"), "Resources/read-me.txt");
    EXPECT_FALSE(isThere(locations.archiveURL));
    EXPECT_TRUE(reports.empty());
    for (const auto& line : log.lines()) {
        EXPECT_NE(line.symbol, "\U0001F6A8") << line.message;
    }
    expectOnlyInWorkingDirectory(before);
    std::set<fs::path> inWork;
    for (const auto& entry : fs::directory_iterator(work)) {
        inWork.insert(entry.path().filename());
    }
    EXPECT_EQ(inWork, (std::set<fs::path>{".resumeData", "Tavo Installer"}));
}

// A stale file inside the old application and junk in the staging folder are both gone after
// success, so the application holds only what this archive gave.
TEST_F(SevenZipUnarchiverTest, deletesLeftoversOfAnEarlierAttemptFirst) {
    makeApp();
    pack7z();
    writeFile(locations.appSourceURL / "Contents/stale.txt", "from last time");
    writeFile(work / SevenZipUnarchiver::stagingFolderName / "Tavo Installer/junk", "junk");

    ASSERT_TRUE(unarchive());

    EXPECT_FALSE(isThere(locations.appSourceURL / "Contents/stale.txt"));
    EXPECT_EQ(readFile(locations.appSourceURL / "Contents/Resources/read-me.txt"), "hello");
    EXPECT_FALSE(isThere(work / SevenZipUnarchiver::stagingFolderName));
}

// The script records each argument, then its working directory and that directory's octal mode.
// The five arguments are x, -y, the archive, the application path as a filter, and -r. The working
// directory is the staging folder under the resolved work path, with mode 700, so only the owner
// may enter it.
TEST_F(SevenZipUnarchiverTest, runsTheExtractorWithTheFiveArgumentsInAPrivateFolder) {
    const auto record = root / "record";
    writeFile(locations.archiveURL, "archive");
    const auto extractor = script("for a in \"$@\"; do echo \"$a\" >> '" + record.string() +
                                  "'; done\n"
                                  "pwd >> '" +
                                  record.string() +
                                  "'\n"
                                  "stat -c %a . >> '" +
                                  record.string() + "'");

    // The script writes nothing, yet the call succeeds and the archive is still deleted.
    ASSERT_TRUE(unarchive(extractor));

    const auto staging = fs::canonical(work) / SevenZipUnarchiver::stagingFolderName;
    EXPECT_EQ(readFile(record), "x\n-y\n" + locations.archiveURL.string() +
                                    "\nTavo Installer/Tavo.app\n-r\n" + staging.string() +
                                    "\n700\n");
    // The extractor produced no application: not a failure of its own.
    EXPECT_FALSE(isThere(locations.appSourceURL));
    EXPECT_FALSE(isThere(locations.archiveURL));
    EXPECT_TRUE(reports.empty());
}

// An archive holding only a file beside where the application would go: success, nothing unpacked,
// archive deleted.
TEST_F(SevenZipUnarchiverTest, anArchiveWithoutTheApplicationUnpacksNothing) {
    writeFile(source / "Tavo Installer/Other.txt", "not the app");
    pack7z();
    const auto before = listing(root, work);

    EXPECT_TRUE(unarchive());

    EXPECT_FALSE(isThere(locations.appSourceURL));
    EXPECT_FALSE(isThere(locations.archiveURL));
    EXPECT_TRUE(reports.empty());
    expectOnlyInWorkingDirectory(before);
}

// A real archive cut to half its length. The report keeps 7zz's error lines, with the archive path
// cut to the file name, joined by "; ", with neither 7zz's banner nor a newline. The log keeps the
// transcript under another symbol and with the full path. diskSpaceNeeded stays empty, since this
// is no lack of space.
TEST_F(SevenZipUnarchiverTest, aDamagedArchiveFailsWithTheExtractorsErrorLines) {
    makeApp();
    writeFile(sourceApp() / "Contents/Resources/noise", std::string(200000, 'x') + "end");
    pack7z();
    const auto whole = readFile(locations.archiveURL);
    writeFile(locations.archiveURL, whole.substr(0, whole.size() / 2));

    EXPECT_FALSE(unarchive());

    // The report carries what went wrong, not the extractor's whole transcript;
    // the log keeps the transcript.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, "unarchive");
    const auto& message = reports[0].message;
    EXPECT_TRUE(message.starts_with("Failed to unarchive: ERROR: tavo-mac-full.dmg; ")) << message;
    EXPECT_NE(message.find("archive"), std::string::npos) << message;
    EXPECT_EQ(message.find("7-Zip"), std::string::npos) << message;
    EXPECT_EQ(message.find(locations.archiveURL.string()), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_FALSE(failure->diskSpaceNeeded);
    const auto lines = log.lines();
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const testing_support::LogLine& line) {
        return line.symbol == "\U0001FAB2" &&
               line.message.find("Extracting archive: " + locations.archiveURL.string()) !=
                   std::string::npos;
    }));
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const testing_support::LogLine& line) {
        return line.symbol == "\U0001F6A8" && line.message == message;
    }));
    EXPECT_FALSE(isThere(locations.archiveURL));
    EXPECT_FALSE(isThere(locations.appSourceURL));
    EXPECT_FALSE(isThere(work / SevenZipUnarchiver::stagingFolderName));
}

// A path that does not exist and no path at all both give "7zz is not found"; the archive is
// rewritten for each case and must still be there afterwards.
TEST_F(SevenZipUnarchiverTest, aMissingExtractorFailsAndKeepsTheArchive) {
    struct Case {
        const char* name;
        std::optional<fs::path> extractor;
    };
    // Without a bundle around the test program there is no "7zz" resource.
    const Case cases[] = {{"no such file", root / "nowhere/7zz"}, {"no resource", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        writeFile(locations.archiveURL, "archive");

        EXPECT_FALSE(unarchive(c.extractor));

        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].type, "unarchive");
        EXPECT_EQ(reports[0].message, "7zz is not found");
        expectErrorLogged("7zz is not found");
        EXPECT_TRUE(isThere(locations.archiveURL));
    }
}

// An exec-only script cannot be read; root is skipped, because root can read it anyway.
TEST_F(SevenZipUnarchiverTest, anUnreadableExtractorIsInaccessible) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "every file is readable to root";
    }
    writeFile(locations.archiveURL, "archive");
    const auto extractor = script("exit 0", fs::perms::owner_exec);

    EXPECT_FALSE(unarchive(extractor));

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "7zz is inaccessible");
    expectErrorLogged("7zz is inaccessible");
}

// Each case gets a 500 ms limit and must end within 10 seconds, so the endless script must be
// stopped rather than waited out; its message gives the limit in whole seconds, 500 ms as 0.
// Scripts see the archive as $3 and the application path as $4.
TEST_F(SevenZipUnarchiverTest, anExtractorThatFailsOrHangsEndsInAFailure) {
    struct Case {
        const char* name;
        std::string body;
        fs::perms permissions;
        std::string message;
    };
    const auto rw = fs::perms::owner_read | fs::perms::owner_write;
    const auto all = fs::perms::owner_all;
    // The transcript case writes to stderr "ERROR: <archive path>", the bare path, "Open ERROR:
    // Cannot open", blank lines, "ERRORS:" and "Unexpected end". The message keeps the first line
    // with the path cut to the file name, drops the bare path and the blank lines, and joins
    // "ERRORS:" to the line after it. Stdout does not reach the message, and stderr that is not
    // UTF-8 leaves only "Failed to unarchive".
    const Case cases[] = {
        {"non-zero exit with an error", "echo 'cannot read this' >&2\nexit 3", all,
         "Failed to unarchive: cannot read this"},
        {"error lines of a transcript",
         "echo 'Extracting archive' \"$3\"\n"
         "printf 'ERROR: %s\\n%s\\nOpen ERROR: Cannot open\\n\\n\\nERRORS:\\nUnexpected end\\n' "
         "\"$3\" \"$3\" >&2\nexit 2",
         all,
         "Failed to unarchive: ERROR: tavo-mac-full.dmg; Open ERROR: Cannot open; ERRORS: "
         "Unexpected end"},
        {"non-zero exit, only a transcript", "echo 'reading the archive'\nexit 3", all,
         "Failed to unarchive"},
        {"non-zero exit, silent", "exit 2", all, "Failed to unarchive"},
        {"errors that are not UTF-8", "printf '\\377\\376' >&2\nexit 2", all,
         "Failed to unarchive"},
        {"partial application left behind",
         "mkdir -p \"$4/Contents\"\necho half > \"$4/Contents/half\"\nexit 2", all,
         "Failed to unarchive"},
        {"killed", "echo started >&2\nkill -KILL $$", all,
         "Failed to unarchive: 7zz was ended by signal 9: started"},
        {"not executable", "exit 0", rw,
         "Failed to unarchive: 7zz could not be started: Permission denied"},
        {"never finishes", "exec sleep 60", all,
         "Failed to unarchive: 7zz did not finish within 0 seconds and was stopped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        writeFile(locations.archiveURL, "archive");
        const auto extractor = script(c.body, c.permissions);
        const auto before = listing(root, work);
        const auto started = std::chrono::steady_clock::now();

        EXPECT_FALSE(unarchive(extractor, std::chrono::milliseconds(500)));

        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].type, "unarchive");
        EXPECT_EQ(reports[0].message, c.message);
        expectErrorLogged(c.message);
        EXPECT_FALSE(isThere(locations.archiveURL));
        EXPECT_FALSE(isThere(locations.appSourceURL));
        expectOnlyInWorkingDirectory(before);
    }
}

// The archive holds the application and a sibling Other folder with a file, so a link leaving the
// application has something to reach. The absolute link's message uses the unarchiver's own
// wording; the two relative links need only "Failed to" in theirs.
TEST_F(SevenZipUnarchiverTest, unsafeLinksFromTheRealExtractorAreRefused) {
    struct Case {
        const char* name;
        const char* link;
        const char* target;
        // The extractor refuses some links itself; the rest are ours to refuse.
        std::string messagePart;
    };
    const Case cases[] = {
        {"absolute link", "Contents/etc", "/etc", "is an absolute symbolic link"},
        {"link out of the working directory", "Contents/up", "../../../../..", "Failed to"},
        {"link to a folder beside the application", "Contents/other", "../../Other", "Failed to"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // Rebuilding source for each case keeps an earlier case's link out of this archive.
        fs::remove_all(source);
        makeApp();
        writeFile(source / "Tavo Installer/Other/secret", "secret");
        fs::create_symlink(c.target, sourceApp() / c.link);
        run7zz({"a", "-t7z", "-snl", archiveIn(root), "Tavo Installer/Tavo.app",
                "Tavo Installer/Other"});
        const auto before = listing(root, work);

        EXPECT_FALSE(unarchive());

        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(reports[0].message.starts_with("Failed to unarchive")) << reports[0].message;
        EXPECT_NE(reports[0].message.find(c.messagePart), std::string::npos) << reports[0].message;
        EXPECT_FALSE(isThere(locations.appSourceURL));
        EXPECT_FALSE(isThere(locations.archiveURL));
        expectOnlyInWorkingDirectory(before);
    }
}

// Whatever an extractor leaves behind is checked before it is used: these
// stand-ins write trees that the real 7zz would refuse to write.
TEST_F(SevenZipUnarchiverTest, unsafeTreesAreRefusedWhoeverWroteThem) {
    // Each script writes a tree into the staging folder, and each message names the entry by its
    // path there. In the third case, here points to ".", and there points to here/..; read as
    // text, here/.. cancels out, but following here to the application folder and then .. leaves
    // it, so the link is refused. A file written in the working directory itself, a folder beside
    // the application, and links standing in place of the application or the installer folder are
    // all refused too.
    struct Case {
        const char* name;
        std::string body;
        std::string message;
    };
    const Case cases[] = {
        {"absolute link", "mkdir -p \"$4/Contents\"\nln -s /etc \"$4/Contents/etc\"",
         "Failed to unarchive: Tavo Installer/Tavo.app/Contents/etc is an absolute symbolic link "
         "to /etc"},
        {"link out of the application", "mkdir -p \"$4/Contents\"\nln -s ../.. \"$4/Contents/up\"",
         "Failed to unarchive: Tavo Installer/Tavo.app/Contents/up is a symbolic link out of "
         "Tavo.app to ../.."},
        {"links that leave only when followed one after another",
         "mkdir -p \"$4\"\nln -s . \"$4/here\"\nln -s here/.. \"$4/there\"",
         "Failed to unarchive: Tavo Installer/Tavo.app/there is a symbolic link out of Tavo.app "
         "to here/.."},
        {"entry that climbed out of the application", "mkdir -p \"$4\"\necho x > escaped",
         "Failed to unarchive: escaped lies outside Tavo.app"},
        {"entry beside the application", "mkdir -p \"$4\" 'Tavo Installer/Other'",
         "Failed to unarchive: Tavo Installer/Other lies outside Tavo.app"},
        {"application that is a link", "mkdir 'Tavo Installer'\nln -s /etc \"$4\"",
         "Failed to unarchive: Tavo Installer/Tavo.app is not a folder"},
        {"folder that is a link", "mkdir -p real/Tavo.app\nln -s real 'Tavo Installer'\nrm -r real",
         "Failed to unarchive: Tavo Installer is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        writeFile(locations.archiveURL, "archive");
        const auto extractor = script(c.body);
        const auto before = listing(root, work);

        EXPECT_FALSE(unarchive(extractor));

        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].type, "unarchive");
        EXPECT_EQ(reports[0].message, c.message);
        expectErrorLogged(c.message);
        EXPECT_FALSE(isThere(locations.appSourceURL));
        EXPECT_FALSE(isThere(locations.archiveURL));
        expectOnlyInWorkingDirectory(before);
    }
}

// The transform turns the entry into the application path followed by "../../../../escaped", and
// with the dots dropped the entry is read back as escaped at the application's top.
TEST_F(SevenZipUnarchiverTest, entriesNamedWithDotDotStayInsideTheApplication) {
    makeApp();
    writeFile(sourceApp() / "Contents/escaped", "evil");
    packTarWithDots("Contents/escaped", "../../../../escaped");
    const auto before = listing(root, work);

    ASSERT_TRUE(unarchive());

    // 7zz drops the "..": the entry lands inside the application, where the
    // signature check finds it, and nowhere else.
    EXPECT_EQ(readFile(locations.appSourceURL / "escaped"), "evil");
    EXPECT_FALSE(isThere(work / "escaped"));
    expectOnlyInWorkingDirectory(before);
}

// Info.plist, written once, gets its digest. MacOS/Tavo, written with > and then appended to with
// >>, gets none. take() hands the digests over and empties them, so a second take is empty. This
// unarchiver uses its default limit and probe.
TEST_F(SevenZipUnarchiverTest, handsTheDigestsOfTheFilesItWroteToTheSignatureCheck) {
    writeFile(locations.archiveURL, "archive");
    // Makes the folders, leaves the watch time to reach them, then writes the
    // files as an extractor does; one file is written twice.
    const auto extractor = script("mkdir -p 'Tavo Installer/Tavo.app/Contents/MacOS'\n"
                                  "sleep 0.5\n"
                                  "cd 'Tavo Installer/Tavo.app/Contents'\n"
                                  "printf '<plist/>' > Info.plist\n"
                                  "printf 'code' > MacOS/Tavo\n"
                                  "printf 'more' >> MacOS/Tavo");
    SevenZipUnarchiver unarchiver(extractor);
    ASSERT_TRUE(unarchiver.unarchive(locations));

    // Digests are keyed by the path relative to the application.
    auto digests = unarchiver.digests()->take(locations.appSourceURL);
    ASSERT_EQ(digests.size(), 1u);
    EXPECT_EQ(digests.begin()->first, "Contents/Info.plist");
    EXPECT_EQ(
        digests.begin()->second.sha256,
        QCryptographicHash::hash("<plist/>", QCryptographicHash::Sha256).toHex().toStdString());
    EXPECT_TRUE(unarchiver.digests()->take(locations.appSourceURL).empty()) << "handed on once";
}

// The folders the listing names are made before the hasher starts watching, so
// however late the hasher gets to run, the real extractor makes every file in a
// folder already watched: each file has its digest, and each digest holds.
TEST_F(SevenZipUnarchiverTest, theRealExtractorsFilesAllHaveTrueDigests) {
    // Twelve nested files (three folders with two subfolders each, of sizes 1, 5001 and so on up
    // to 55001 bytes) plus the three files of makeApp make 15. Every one of them, and nothing
    // else, must have a digest equal to the SHA-256 of its bytes.
    makeApp();
    for (int i = 0; i < 12; ++i) {
        writeFile(sourceApp() / "Contents/Resources" / ("Folder" + std::to_string(i % 3)) /
                      ("Nested" + std::to_string(i % 2)) / ("file-" + std::to_string(i)),
                  std::string(static_cast<size_t>(i) * 5000 + 1, static_cast<char>('a' + i)));
    }
    pack7z();

    SevenZipUnarchiver unarchiver(realExtractor);
    ASSERT_TRUE(unarchiver.unarchive(locations));

    const auto app = locations.appSourceURL;
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(app)) {
        // is_regular_file follows links, so without the symlink test the link Contents/read-me
        // would be counted.
        if (entry.is_regular_file() && !entry.is_symlink()) {
            files.insert(entry.path().lexically_relative(app).generic_string());
        }
    }
    ASSERT_EQ(files.size(), 15u);
    std::set<std::string> hashed;
    for (const auto& [path, digest] : unarchiver.digests()->take(app)) {
        hashed.insert(path);
        const auto bytes = QByteArray::fromStdString(readFile(app / path));
        EXPECT_EQ(digest.sha256,
                  QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString())
            << path;
    }
    EXPECT_EQ(hashed, files);
}

// The disk holds what the real 7zz says the application takes, or the unpacking
// stops before it starts, keeping the archive for the next attempt.
TEST_F(SevenZipUnarchiverTest, aDiskShortOfTheUnpackedSizeFailsAtOnceAndKeepsTheArchive) {
    // The ten entries are the application folder, Contents, Info.plist, MacOS, its executable,
    // Resources, read-me.txt, large, and the two links. With 0 free, diskSpaceNeeded is the whole
    // need; the 100-byte margin above covers the small files' 23 bytes.
    makeApp();
    writeFile(sourceApp() / "Contents/Resources/large", std::string(300000, 'x'));
    pack7z();
    const auto archive = readFile(locations.archiveURL);
    const auto before = listing(root, work);
    // Installs a probe that always returns bytes and checks that it is asked only about work.
    const auto freeSpaceOf = [this](std::uint64_t bytes) {
        freeSpace = [this, bytes](const fs::path& folder) -> std::optional<std::uint64_t> {
            EXPECT_EQ(folder, work);
            return bytes;
        };
    };

    freeSpaceOf(0);
    ASSERT_FALSE(unarchive());
    ASSERT_TRUE(failure->diskSpaceNeeded);
    const std::uint64_t room = *failure->diskSpaceNeeded;
    // The files' bytes, and a block for each of the ten entries besides.
    EXPECT_GE(room, 300000u + 10 * SevenZipUnarchiver::roomPerEntry);
    EXPECT_LT(room, 300000u + 100 + 10 * SevenZipUnarchiver::roomPerEntry);
    EXPECT_EQ(failure->type, "unarchive");
    EXPECT_EQ(failure->message,
              "Not enough disk space to unarchive: " + std::to_string(room) + " bytes more needed");
    expectErrorLogged(failure->message);
    EXPECT_EQ(readFile(locations.archiveURL), archive);
    EXPECT_FALSE(isThere(locations.appSourceURL));
    expectOnlyInWorkingDirectory(before);

    // One byte short yields a shortfall of exactly 1, so the reported need is the total required
    // minus the free space.
    freeSpaceOf(room - 1);
    ASSERT_FALSE(unarchive());
    EXPECT_EQ(failure->diskSpaceNeeded, 1u);
    EXPECT_EQ(readFile(locations.archiveURL), archive);

    // The next attempt, with room enough, unpacks the archive it kept.
    freeSpaceOf(room);
    ASSERT_TRUE(unarchive());
    EXPECT_EQ(readFile(locations.appSourceURL / "Contents/Resources/read-me.txt"), "hello");
    EXPECT_FALSE(isThere(locations.archiveURL));
}

TEST_F(SevenZipUnarchiverTest, anExtractorThatRunsOutOfSpaceKeepsTheArchive) {
    // The listing names the application folder with an empty size and one file of 1000000 bytes,
    // so the need is 1000000 + 2 × roomPerEntry.
    const std::string archiveListing =
        "cat <<'END'\nListing archive: $3\n--\nPath = $3\nType = 7z\n\n"
        "----------\nPath = Tavo Installer/Tavo.app\nSize = \n\n"
        "Path = Tavo Installer/Tavo.app/Contents/big\nSize = 1000000\n"
        "END\nexit 0";
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"the extractor's own words",
         "mkdir -p \"$4/Contents\"\necho partial > \"$4/Contents/big\"\n"
         "printf '\\n\\nSystem ERROR:\\nerrno=28 : No space left on device\\n' >&2\nexit 2"},
        {"a message on its output", "echo 'ERROR: No space left on device : big'\nexit 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        writeFile(locations.archiveURL, "archive");
        const auto extractor = script(c.body, fs::perms::owner_all, archiveListing);
        const auto before = listing(root, work);
        // Room enough before the extractor runs; then something else took it.
        std::vector<std::uint64_t> answers{10'000'000, 200'000};
        // The first answer, 10,000,000, lets the check before extraction pass; 200,000 is never
        // erased and answers every later call, so the reported shortfall is the need minus
        // 200,000. The text on stderr with errno 28 and the message on stdout are both read as a
        // lack of space.
        freeSpace = [&answers](const fs::path&) -> std::optional<std::uint64_t> {
            const auto answer = answers.front();
            if (answers.size() > 1) {
                answers.erase(answers.begin());
            }
            return answer;
        };

        EXPECT_FALSE(unarchive(extractor));

        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->diskSpaceNeeded,
                  1'000'000u + 2 * SevenZipUnarchiver::roomPerEntry - 200'000u);
        EXPECT_EQ(readFile(locations.archiveURL), "archive");
        EXPECT_FALSE(isThere(locations.appSourceURL));
        expectOnlyInWorkingDirectory(before);
    }
}

// The real 7zz on a real disk that fills while it writes: the free space looked
// enough when the unpacking began (someone else took it meanwhile, say).
TEST_F(SevenZipUnarchiverTest, theRealExtractorFillingTheDiskKeepsTheArchive) {
    // A 3 MiB disk, skipped when it cannot be mounted. The 2 MiB payload is filled by a xorshift
    // loop so 7z hardly shrinks it. The archive then takes about 2 MiB of the disk, leaving less
    // than the application needs, and 7zz fails midway.
    testing_support::SmallDisk disk(root / "small", 3 * 1024 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.problem();
    }
    makeApp();
    writeFile(sourceApp() / "Contents/Resources/payload", [] {
        std::string bytes(2 * 1024 * 1024, '\0');
        std::uint64_t state = 88172645463325252u;
        for (auto& byte : bytes) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            byte = static_cast<char>(state);
        }
        return bytes;
    }());
    pack7z();
    locations =
        InstallerLocations::make(disk.folder(), "example.invalid", "example.invalid", false);
    // pack7z left the archive in work under resourceName; it is copied onto the small disk's
    // archiveURL.
    const auto archive = readFile(work / InstallerLocations::resourceName);
    writeFile(locations.archiveURL, archive);
    int asked = 0;
    // The first call, the check before extraction, sees 1 TiB; every later call sees the disk's
    // real free space, from which the shortfall is computed.
    freeSpace = [&asked](const fs::path& folder) -> std::optional<std::uint64_t> {
        return ++asked == 1 ? std::optional<std::uint64_t>(1ull << 40)
                            : engine::availableDiskSpace(folder);
    };

    EXPECT_FALSE(unarchive());

    ASSERT_TRUE(failure);
    ASSERT_TRUE(failure->diskSpaceNeeded) << failure->message;
    // The application's two megabytes, less what is free with the archive on
    // the disk.
    EXPECT_GT(*failure->diskSpaceNeeded, 512u * 1024);
    EXPECT_LT(*failure->diskSpaceNeeded, 2u * 1024 * 1024);
    EXPECT_EQ(readFile(locations.archiveURL), archive);
    EXPECT_FALSE(isThere(locations.appSourceURL));
    EXPECT_FALSE(isThere(disk.folder() / SevenZipUnarchiver::stagingFolderName));
}

} // namespace
