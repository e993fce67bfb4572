/*
 * Runs the engine with its real unpacking through 7zz, signature check, channel recording, move
 * and launch, on archives the tests build and put where a finished download would leave them, so
 * start goes straight to installing. SetUp makes a signing key and wires these steps into the
 * engine, collecting error reports under a mutex that the tests also take to read them.
 * makeArchive builds, signs, optionally alters and packs a small app bundle; runUntilSettled then
 * runs the main queue until the engine leaves installing. Tests compare the states Recorder saw,
 * the files left in place and the reports.
 */
#include "engine/ApplicationsMover.h"
#include "engine/AttemptPolicy.h"
#include "engine/BundleLauncher.h"
#include "engine/ChannelRecorder.h"
#include "engine/Installer.h"
#include "engine/signature/CodeSignature.h"
#include "engine/signature/CodeSignatureVerifier.h"
#include "engine/unpack/SevenZipUnarchiver.h"

#include "kit/ExtendedAttributes.h"
#include "kit/platform/ChildProcess.h"
#include "support/ChannelIdentifier.h"
#include "support/FileFixtures.h"
#include "support/MainQueue.h"
#include "support/TestFolders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <mutex>

using engine::FailedType;
using engine::InstallerState;
namespace fs = std::filesystem;
using testing_support::writeFile;

namespace {

// Keeps every state the engine announces, in order, so a test can compare the whole sequence.
class Recorder final : public engine::InstallerDelegate {
public:
    void stateDidChange(const InstallerState& state) override { states.push_back(state); }
    std::vector<InstallerState> states;
};

// The engine with the real unpacking, moving and launching steps, started with a
// complete archive already in its working directory, so the download is skipped.
class InstallStepsTest : public testing::Test {
protected:
    void SetUp() override {
        root = testing_support::makeTemporaryFolder("steps");
        work = root / "work";
        systemFolder = root / "Applications";
        // Only the system folder is made; the refusal test expects the home folder under root
        // never to appear.
        fs::create_directories(systemFolder);
        locations =
            engine::InstallerLocations::make(work, "example.invalid", "example.invalid", false);
        // The mutex guards reports against the engine reporting while a test reads them.
        const auto report = [this](const std::string& type, const std::string& message) {
            std::lock_guard lock(mutex);
            reports.emplace_back(type, message);
        };
        // The key lives at root/signing.pem, the path makeArchive signs with, so bundles signed
        // there match the verifier built from it.
        auto key = engine::makeSigningKey(root / "signing.pem");
        ASSERT_TRUE(key.has_value());
        engine::Installer::Dependencies dependencies;
        dependencies.verifier = std::make_shared<engine::CodeSignatureVerifier>(*key);
        // Captures a copy of locations, so later changes to the member would not reach the engine.
        dependencies.locations = [where = locations] {
            return where;
        };
        // The same /usr/bin/7zz packs the test archives, so these tests need it installed there.
        dependencies.unarchiver =
            std::make_shared<engine::SevenZipUnarchiver>(fs::path("/usr/bin/7zz"));
        dependencies.recorder = std::make_shared<engine::ChannelRecorder>();
        dependencies.mover = std::make_shared<engine::ApplicationsMover>(
            engine::ApplicationsMover::Folders{systemFolder, root / "home/Applications"});
        dependencies.launcher = std::make_shared<engine::BundleLauncher>();
        dependencies.terminateApplication = [] {
        };
        dependencies.reportError = report;
        installer = std::make_shared<engine::Installer>(std::move(dependencies));
        // installer is declared after recorder, so this member is released before the delegate it
        // points to.
        installer->setDelegate(&recorder);
    }

    // An archive of Tavo, signed unless told otherwise, whose executable leaves a
    // mark when it starts. tamper changes the app after signing.
    void makeArchive(const fs::path& marker, bool sign = true,
                     const std::function<void(const fs::path& app)>& tamper = {}) {
        const auto source = root / "source";
        const auto app = source / engine::InstallerLocations::appPath;
        // A minimal Info.plist naming the bundle identifier and its executable, Tavo; the
        // executable is a shell script that writes 'started' into marker.
        writeFile(app / "Contents/Info.plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>CFBundleIdentifier</key><string>com.oxmora.tavo.mac</string>"
                  "<key>CFBundleExecutable</key><string>Tavo</string></dict></plist>\n");
        writeFile(app / "Contents/MacOS/Tavo",
                  "#!/bin/sh\necho started > '" + marker.string() + "'\n");
        // Replaces all permission bits with the owner's read, write and execute, so the script can
        // run when launched.
        fs::permissions(app / "Contents/MacOS/Tavo", fs::perms::owner_all);
        if (sign) {
            ASSERT_TRUE(engine::signCodeSignature(app, root / "signing.pem").has_value());
        }
        // Tampering after signing leaves a bundle whose files no longer match its signature.
        if (tamper) {
            tamper(app);
        }
        // Not QProcess: it starts children with a vfork-style clone(), which the
        // thread sanitizer mistakes for a fork and, the memory being shared,
        // resets its own record of this process's synchronisation with.
        const auto packed = kit::ChildProcess::run(
            {"/usr/bin/7zz",
             {"a", "-t7z", "-snl", (root / "archive.7z").string(), "Tavo Installer"},
             source,
             std::chrono::minutes(1)});
        // The first assert catches a process that could not run or finish within the minute, the
        // second a 7zz that ran but reported failure, with its output shown.
        ASSERT_TRUE(packed.has_value()) << packed.error().message;
        ASSERT_TRUE(packed->succeeded()) << packed->output;
        fs::create_directories(work);
        // Moving the packed file to archiveURL is what makes start skip the download.
        fs::rename(root / "archive.7z", locations.archiveURL);
    }

    bool runUntilSettled() {
        // Settled means the last state is neither installing nor uninstalled; the empty check
        // keeps back() off an empty list. The result is runMainQueueUntil's, which the tests
        // assert on.
        return testing_support::runMainQueueUntil([&] {
            return !recorder.states.empty() &&
                   recorder.states.back().kind() != InstallerState::Kind::installing &&
                   recorder.states.back().kind() != InstallerState::Kind::uninstalled;
        });
    }

    fs::path root;
    fs::path work;
    fs::path systemFolder;
    engine::InstallerLocations locations;
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> reports;
    Recorder recorder;
    std::shared_ptr<engine::Installer> installer;
};

TEST_F(InstallStepsTest, anArchiveEndsInstalledWithItsChannelAndLaunches) {
    const auto marker = root / "started";
    makeArchive(marker);

    installer->start(engine::AttemptPolicy::attempt(1));
    ASSERT_TRUE(runUntilSettled());

    // The exact sequence is compared, so a failure or a repeated state between them also fails the
    // test.
    EXPECT_EQ(recorder.states, (std::vector<InstallerState>{InstallerState::uninstalled(),
                                                            InstallerState::installing(),
                                                            InstallerState::installed()}));
    const auto installed = systemFolder / "Tavo.app";
    EXPECT_EQ(installer->installedAppURL(), installed);
    // A finished install removes the archive, and symlink_status makes the app source check count
    // a dangling link too.
    EXPECT_FALSE(fs::exists(locations.archiveURL));
    EXPECT_FALSE(fs::exists(fs::symlink_status(locations.appSourceURL)));
    // The channel is stored as an extended attribute on the installed bundle and must equal
    // support's identifier byte for byte.
    const auto channel =
        kit::readExtendedAttribute(support::channelAttributeName, installed.string());
    ASSERT_TRUE(channel.has_value()) << channel.error().message;
    EXPECT_EQ(std::string(channel->begin(), channel->end()), support::channelIdentifier());
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(reports.empty());
    }

    // Launching runs the bundle's script, which writes the marker; the queue runs until that file
    // appears.
    EXPECT_TRUE(installer->launchApp());
    EXPECT_TRUE(testing_support::runMainQueueUntil([&] { return fs::exists(marker); }));
}

TEST_F(InstallStepsTest, aDamagedArchiveFailsTheUnpacking) {
    fs::create_directories(work);
    // Plain text in place of an archive makes 7zz fail.
    writeFile(locations.archiveURL, "not a disk image");

    installer->start(engine::AttemptPolicy::attempt(1));
    ASSERT_TRUE(runUntilSettled());

    EXPECT_EQ(recorder.states.back(),
              InstallerState::failed(FailedType::unarchive, "Failed to unarchive"));
    // A failed unpack also removes the archive and sends exactly one report of type unarchive,
    // carrying the unarchiver's message after the prefix.
    EXPECT_FALSE(fs::exists(locations.archiveURL));
    std::lock_guard lock(mutex);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "unarchive");
    EXPECT_TRUE(reports[0].second.starts_with("Failed to unarchive: ")) << reports[0].second;
}

TEST_F(InstallStepsTest, anAppThatIsNotTheMakersNeverReachesApplications) {
    // Each case yields an app that fails the signature check in its own way; problem is text the
    // report must contain, the reason for the unsigned app and the offending file for the others.
    const struct {
        const char* name;
        bool sign;
        std::function<void(const fs::path&)> tamper;
        const char* problem;
    } cases[] = {
        {"unsigned", false, {}, "Invalid code signature: "},
        {"changed file", true,
         [](const fs::path& app) { writeFile(app / "Contents/MacOS/Tavo", "#!/bin/sh\nexit 1\n"); },
         "Contents/MacOS/Tavo"},
        {"extra file", true,
         [](const fs::path& app) { writeFile(app / "Contents/MacOS/helper", "extra"); },
         "Contents/MacOS/helper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // States and reports are cleared so each case's checks see only its own run.
        recorder.states.clear();
        {
            std::lock_guard lock(mutex);
            reports.clear();
        }
        // Removes the last case's bundle, so files from an earlier case, such as the planted
        // helper, are not packed again.
        fs::remove_all(root / "source");
        makeArchive(root / "started", c.sign, c.tamper);

        installer->start(engine::AttemptPolicy::attempt(1));
        ASSERT_TRUE(runUntilSettled());

        EXPECT_EQ(recorder.states.back(),
                  InstallerState::failed(FailedType::unarchive, "Failed to unarchive"));
        // Nothing reaches either applications folder, and the archive and app source link are
        // gone, as after the unpacking failure.
        EXPECT_TRUE(fs::is_empty(systemFolder));
        EXPECT_FALSE(fs::exists(root / "home/Applications"));
        EXPECT_FALSE(fs::exists(locations.archiveURL));
        EXPECT_FALSE(fs::exists(fs::symlink_status(locations.appSourceURL)));
        std::lock_guard lock(mutex);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, "unarchive");
        EXPECT_TRUE(reports[0].second.starts_with("Invalid code signature: ")) << reports[0].second;
        EXPECT_NE(reports[0].second.find(c.problem), std::string::npos) << reports[0].second;
    }
}

} // namespace
