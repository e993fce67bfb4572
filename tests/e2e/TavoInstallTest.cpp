// tavo-install from end to end: nginx over HTTPS on loopback serving a signed
// sample application packed by 7zz, the real 7zz unpacking it, a home folder of
// its own for every run.

#include "e2e/support/TavoInstallRun.h"
#include "e2e/support/TestAuthority.h"
#include "e2e/support/TestDistribution.h"
#include "engine/signature/CodeSignature.h"
#include "kit/ExtendedAttributes.h"
#include "support/ChannelIdentifier.h"
#include "support/SmallDisk.h"
#include "support/TestFolders.h"

#include <QProcess>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using e2e::SampleArchive;
using e2e::TavoInstallRun;
using e2e::TestDistribution;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<fs::path> everythingUnder(const fs::path& folder) {
    std::set<fs::path> paths;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        paths.insert(entry->path());
    }
    return paths;
}

bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string channelOf(const fs::path& app) {
    const auto value = kit::readExtendedAttribute(support::channelAttributeName, app.string());
    return value ? std::string(value->begin(), value->end()) : "<none>";
}

// A system Applications folder that this process cannot write to. A folder
// without write permission stops everyone but root; for root it is made
// immutable, and where that is not possible it lies under a plain file, where
// no folder can be made.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const fs::path& parent) : path_(parent / "Applications") {
        fs::create_directories(path_);
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec,
                        fs::perm_options::replace);
        if (access(path_.c_str(), W_OK) != 0) {
            return;
        }
        immutable_ =
            QProcess::execute("chattr", {"+i", QString::fromStdString(path_.string())}) == 0 &&
            access(path_.c_str(), W_OK) != 0;
        if (!immutable_) {
            std::ofstream(parent / "not-a-folder") << "file";
            path_ = parent / "not-a-folder/Applications";
        }
    }
    ~UnwritableFolder() {
        if (immutable_) {
            QProcess::execute("chattr", {"-i", QString::fromStdString(path_.string())});
        }
    }

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    bool immutable_ = false;
};

SampleArchive::Options sampleOptions(std::string version, std::size_t payloadBytes = 64 * 1024,
                                     std::uint64_t seed = 1) {
    SampleArchive::Options options;
    options.version = std::move(version);
    options.payloadBytes = payloadBytes;
    options.seed = seed;
    return options;
}

class TavoInstallTest : public testing::Test {
protected:
    void SetUp() override { root = testing_support::makeTemporaryFolder("tavo-install"); }

    TestDistribution& distribution(std::size_t bytesPerSecond = 0) {
        if (!distribution_) {
            distribution_ =
                std::make_unique<TestDistribution>(root / "distribution", bytesPerSecond);
        }
        return *distribution_;
    }

    std::vector<std::string> arguments(const fs::path& applications,
                                       std::vector<std::string> more = {}) {
        auto list = distribution().installArguments();
        list.insert(list.end(), {"--applications-dir", applications.string()});
        list.insert(list.end(), more.begin(), more.end());
        return list;
    }

    void expectVerifies(const fs::path& app) {
        const auto verified = engine::verifyCodeSignature(app, distribution().key().publicKey);
        EXPECT_TRUE(verified.has_value()) << app << ": " << verified.error().message;
    }

    fs::path root;
    std::unique_ptr<TestDistribution> distribution_;
};

// Done when: a fresh home, a system Applications folder that is not writable,
// and Tavo lands in ~/Applications with its channel and is opened.
TEST_F(TavoInstallTest, installsIntoTheUsersApplicationsFolderAndOpensTavo) {
    distribution().publish(distribution().makeSample());
    const UnwritableFolder system(root / "system");
    TavoInstallRun run(root / "home");
    const auto before = everythingUnder(root);

    const auto result = run.run(arguments(system.path()));

    ASSERT_EQ(result.exitCode, 0) << result.transcript();
    const auto installed = run.userApplications() / "Tavo.app";
    expectVerifies(installed);
    EXPECT_EQ(channelOf(installed), "9100000000");
    ASSERT_TRUE(waitFor([&] { return fs::exists(run.launchMarker()); }));
    EXPECT_EQ(readFile(run.launchMarker()), (installed / "Contents/MacOS/Tavo").string() + "\n");

    EXPECT_TRUE(result.out.starts_with("Downloading\u2026 0%")) << result.out;
    for (const char* line : {"Downloading\u2026 100%", "\nInstalling\u2026\n", "\nOpened Tavo\n"}) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    }
    EXPECT_NE(result.out.find("Installed " + installed.string() + "\n"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.err, "");

    // Of the download and the unpacking nothing stays in the working directory
    // but the emptied folder the application came in; and nothing at all
    // appears outside the run's home but what the server logged.
    std::set<fs::path> inWork;
    for (const auto& entry : fs::directory_iterator(run.workingDirectory())) {
        inWork.insert(entry.path().filename());
    }
    EXPECT_EQ(inWork, (std::set<fs::path>{".tavo.log", "Tavo Installer"}));
    EXPECT_TRUE(fs::is_empty(run.workingDirectory() / "Tavo Installer"));
    for (const auto& path : everythingUnder(root)) {
        if (!before.contains(path) &&
            !path.string().starts_with((root / "distribution").string())) {
            const auto inHome = path.lexically_relative(run.home()).string();
            EXPECT_TRUE(inHome.starts_with(".local/share/com.oxmora.tavo.installer") ||
                        inHome.starts_with("Applications") || inHome == SampleArchive::marker)
                << path;
        }
    }
    // The first attempt goes to the primary address, as the window's does.
    EXPECT_NE(run.log().find("[1 times] " + distribution().url()), std::string::npos);
}

TEST_F(TavoInstallTest, replacesAnOlderCopyWithoutOpeningTavoWhenAskedNotTo) {
    distribution().publish(distribution().makeSample(sampleOptions("2.0")));
    const auto applications = root / "Applications";
    const auto old = distribution().makeSample(sampleOptions("1.0", 64 * 1024, 7));
    fs::create_directories(applications);
    fs::copy(old.app(), applications / "Tavo.app",
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    TavoInstallRun run(root / "home");

    const auto result = run.run(arguments(applications, {"--no-launch"}));

    ASSERT_EQ(result.exitCode, 0) << result.transcript();
    expectVerifies(applications / "Tavo.app");
    EXPECT_EQ(readFile(applications / "Tavo.app/Contents/Resources/version.txt"), "2.0\n");
    EXPECT_EQ(readFile(run.home() / ".local/share/Trash/files/Tavo.app/Contents/Resources/"
                                    "version.txt"),
              "1.0\n");
    EXPECT_FALSE(fs::exists(run.userApplications()));
    EXPECT_EQ(result.out.find("Opened Tavo"), std::string::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(run.launchMarker()));
}

TEST_F(TavoInstallTest, ctrlCKeepsTheDownloadAndTheNextRunContinuesIt) {
    // Slow enough to be caught in the middle.
    auto& published = distribution(256 * 1024);
    published.publish(published.makeSample(sampleOptions("1.0", 640 * 1024)));
    const auto size = fs::file_size(published.archive());
    const auto applications = root / "Applications";
    TavoInstallRun run(root / "home");

    run.start(arguments(applications, {"--no-launch"}));
    ASSERT_TRUE(run.waitForOutput("Downloading\u2026 30%"));
    run.sendSignal(SIGINT);
    const auto interrupted = run.finish();

    EXPECT_EQ(interrupted.exitCode, 130) << interrupted.transcript();
    EXPECT_NE(
        interrupted.out.find("Paused\nStopped: the next run continues the download from here."),
        std::string::npos)
        << interrupted.out;
    EXPECT_TRUE(fs::exists(run.workingDirectory() / ".resumeData"));
    EXPECT_FALSE(fs::exists(applications / "Tavo.app"));

    const auto resumed = run.run(arguments(applications, {"--no-launch"}));

    ASSERT_EQ(resumed.exitCode, 0) << resumed.transcript();
    expectVerifies(applications / "Tavo.app");
    EXPECT_FALSE(fs::exists(run.workingDirectory() / ".resumeData"));
    // The second run asked only for what was missing, and got exactly that.
    const auto requests = published.server().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].range, "");
    ASSERT_TRUE(requests[1].range.starts_with("bytes=")) << requests[1].range;
    const auto from = std::stoull(requests[1].range.substr(6));
    EXPECT_GE(from, size * 3 / 10);
    EXPECT_EQ(requests[1].status, 206);
    EXPECT_EQ(requests[1].bodyBytes, size - from);
}

TEST_F(TavoInstallTest, ctrlCWhileARetryWaitsEndsAtOnce) {
    // Nothing listens at the primary address: every attempt fails at once.
    distribution().publish(distribution().makeSample());
    TavoInstallRun run(root / "home");

    run.start({"--download-url", "https://127.0.0.1:1/tavo-mac-full.dmg", "--alternative-url",
               distribution().url(), "--ca-file", distribution().authority().caFile().string(),
               "--public-key", distribution().key().publicKey, "--applications-dir",
               (root / "Applications").string()});
    // The second failure waits a second before the third attempt.
    ASSERT_TRUE(run.waitForOutput("retry 2 of 4"));
    run.sendSignal(SIGINT);
    const auto result = run.finish(std::chrono::seconds(5));

    EXPECT_EQ(result.exitCode, 130) << result.transcript();
    EXPECT_EQ(result.out.find("retry 3 of 4"), std::string::npos) << result.out;
    EXPECT_TRUE(distribution().server().requests().empty());
}

TEST_F(TavoInstallTest, waitsUntilACopyRunningFromTheApplicationsFolderQuits) {
    distribution().publish(distribution().makeSample(sampleOptions("2.0")));
    const auto applications = root / "Applications";
    // The running copy is a real program inside a bundle, as the list of
    // running applications sees one.
    auto options = sampleOptions("1.0");
    options.executable = "/bin/sleep";
    const auto running = distribution().makeSample(options);
    fs::create_directories(applications);
    fs::copy(running.app(), applications / "Tavo.app",
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    QProcess tavo;
    tavo.start(QString::fromStdString((applications / "Tavo.app/Contents/MacOS/Tavo").string()),
               {"60"});
    ASSERT_TRUE(tavo.waitForStarted());
    TavoInstallRun run(root / "home");

    run.start(arguments(applications, {"--no-launch"}));
    ASSERT_TRUE(run.waitForOutput("Tavo is open from the Applications folder"));
    // Waiting, it touches nothing of the running copy.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(readFile(applications / "Tavo.app/Contents/Resources/version.txt"), "1.0\n");
    tavo.kill();
    tavo.waitForFinished();
    const auto result = run.finish(std::chrono::seconds(20));

    ASSERT_EQ(result.exitCode, 0) << result.transcript();
    EXPECT_EQ(readFile(applications / "Tavo.app/Contents/Resources/version.txt"), "2.0\n");
    expectVerifies(applications / "Tavo.app");
    // One notice, however often the move was tried again.
    const auto notice = result.out.find("Tavo is open");
    EXPECT_EQ(result.out.find("Tavo is open", notice + 1), std::string::npos) << result.out;
}

TEST_F(TavoInstallTest, showsABarWithSpeedAndTimeLeftOnATerminal) {
    // Long enough for the speed to be measured: the file on disk shows its size
    // only once the client's first megabyte is written out.
    auto& published = distribution(2 * 1024 * 1024);
    published.publish(published.makeSample(sampleOptions("1.0", 3 * 1024 * 1024)));
    TavoInstallRun run(root / "home");
    // script gives the program a terminal of its own and copies what it shows.
    std::string command = "'" + std::string(TAVO_INSTALL_PROGRAM) + "'";
    for (const auto& argument : arguments(root / "Applications", {"--no-launch"})) {
        command += " '" + argument + "'";
    }
    command += "; echo \"status $?\"";

    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(run.home().string()));
    environment.insert("XDG_DATA_HOME",
                       QString::fromStdString((run.home() / ".local/share").string()));
    const auto result = e2e::runProgram("/usr/bin/script", {"-qefc", command, "/dev/null"}, {},
                                        std::chrono::seconds(60), environment);

    ASSERT_NE(result.out.find("status 0"), std::string::npos) << result.transcript();
    // Redrawn in place: back to the start of the line, cleared, drawn again.
    EXPECT_NE(result.out.find("\r\x1b[KDownloading\u2026 "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(" 100%"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("MiB/s"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(" left"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("Downloading\u2026 10%"), std::string::npos)
        << "plain lines on a terminal";
}

// Done when: a home folder on a disk with room for the download but not for the
// unpacked application fails with the disk-full message at once, without asking
// for the archive again; once there is room, the next run installs from the
// archive it kept, fetching nothing.
TEST_F(TavoInstallTest, aDiskTooFullToUnpackKeepsTheArchiveForTheNextRun) {
    constexpr std::size_t payload = 4 * 1024 * 1024;
    testing_support::SmallDisk disk(root / "home", payload + 2 * 1024 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.problem();
    }
    auto& published = distribution();
    published.publish(published.makeSample(sampleOptions("1.0", payload)));
    const auto applications = root / "Applications";
    TavoInstallRun run(disk.folder());

    const auto full = run.run(arguments(applications, {"--no-launch"}));

    EXPECT_EQ(full.exitCode, 3) << full.transcript();
    EXPECT_NE(full.transcript().find("Not enough disk space"), std::string::npos)
        << full.transcript();
    EXPECT_EQ(published.server().requests().size(), 1u);
    const auto archive = run.workingDirectory() / "tavo-mac-full.dmg";
    ASSERT_TRUE(fs::exists(archive));
    EXPECT_EQ(readFile(archive), readFile(published.archive()));
    EXPECT_FALSE(fs::exists(applications / "Tavo.app"));

    ASSERT_TRUE(disk.resize(4 * payload));
    const auto roomy = run.run(arguments(applications, {"--no-launch"}));

    ASSERT_EQ(roomy.exitCode, 0) << roomy.transcript();
    expectVerifies(applications / "Tavo.app");
    EXPECT_EQ(published.server().requests().size(), 1u);
    EXPECT_FALSE(fs::exists(archive));
}

} // namespace

// Behind a proxy that re-signs connections the person must tell their IT team
// what to trust: the failure names the certificate the server presented.
TEST_F(TavoInstallTest, anUntrustedServerIsRefusedAndItsCertificateNamed) {
    auto& published = distribution();
    published.publish(published.makeSample(sampleOptions("1.0")));
    const e2e::TestAuthority stranger(root / "stranger");
    auto list = arguments(root / "Applications", {"--no-launch"});
    // The same server, with trust in another authority only.
    *(std::ranges::find(list, "--ca-file") + 1) = stranger.caFile().string();
    TavoInstallRun run(root / "home");

    const auto result = run.run(list);

    EXPECT_EQ(result.exitCode, 1) << result.transcript();
    const std::string named = "The server's certificate could not be verified (subject "
                              "CN=localhost, issuer CN=Tavo Test Authority)";
    EXPECT_NE(result.err.find(named), std::string::npos) << result.transcript();
    EXPECT_NE(run.log().find(named), std::string::npos) << run.log();
    EXPECT_TRUE(published.server().requests().empty());
    EXPECT_FALSE(fs::exists(root / "Applications/Tavo.app"));
}
