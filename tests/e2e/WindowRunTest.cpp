// The installer as a person uses it: the real program from its bundle on a
// virtual X display, keys pressed through the X test extension, the archive of
// a signed sample Tavo.app from nginx over HTTPS on the download hosts built
// into test builds, and the analytics collector on the built-in origin.

#include "e2e/support/AnalyticsCollector.h"
#include "e2e/support/DesktopInput.h"
#include "e2e/support/InstallerAppRun.h"
#include "e2e/support/ProxyServer.h"
#include "e2e/support/RunProgram.h"
#include "e2e/support/SessionBus.h"
#include "e2e/support/SessionUser.h"
#include "e2e/support/SystemBus.h"
#include "e2e/support/TestDistribution.h"
#include "e2e/support/VirtualDisplay.h"
#include "support/TestFolders.h"

#include <QByteArray>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::AnalyticsCollector;
using e2e::InstallerAppRun;
using e2e::TestDistribution;

const char* const windowTitle = "Tavo Installer";
// The download hosts of test builds: localhost:18443 and 127.0.0.1:18444.
const std::vector<std::uint16_t> downloadPorts{18443, 18444};
const std::string closingLine = std::string(56, '=');

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> channelAttribute(const fs::path& path) {
    char value[256];
    const auto size = getxattr(path.c_str(), "user.com.oxmora.tavo.channel", value, sizeof value);
    if (size < 0) {
        return std::nullopt;
    }
    return std::string(value, static_cast<std::size_t>(size));
}

size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) {
        ++found;
    }
    return found;
}

// The analytics events the program logged, in the order it sent them.
std::vector<std::string> loggedEvents(const std::string& log) {
    std::vector<std::string> names;
    const std::string marker = "Event: \"";
    for (size_t at = 0; (at = log.find(marker, at)) != std::string::npos;) {
        at += marker.size();
        names.push_back(log.substr(at, log.find('"', at) - at));
    }
    return names;
}

// Why a run might write to the system Applications folder of the build, which
// belongs to the machine and not to the tests; none when it cannot.
std::optional<std::string> systemApplicationsAtRisk() {
    const fs::path folder = TAVO_SYSTEM_APPLICATIONS_DIR;
    if (e2e::SessionUser::isOther()) {
        // The programs run as "nobody", who may write to a folder of root's
        // only when everybody may.
        std::error_code error;
        const auto status = fs::status(fs::exists(folder) ? folder : folder.parent_path(), error);
        if (!error && (status.permissions() & fs::perms::others_write) != fs::perms::none) {
            return folder.string() + " (or the folder it would be made in) is writable by all";
        }
        return std::nullopt;
    }
    const auto target = fs::exists(folder) ? folder : folder.parent_path();
    if (access(target.c_str(), W_OK) == 0) {
        return "this user may write to " + target.string();
    }
    return std::nullopt;
}

TestDistribution::Options atRate(std::size_t bytesPerSecond) {
    TestDistribution::Options options;
    options.bytesPerSecond = bytesPerSecond;
    return options;
}

e2e::SampleArchive::Options withPayload(std::size_t bytes) {
    e2e::SampleArchive::Options options;
    options.payloadBytes = bytes;
    return options;
}

} // namespace

class WindowRun : public testing::Test {
protected:
    static void SetUpTestSuite() { display = std::make_unique<e2e::VirtualDisplay>(); }
    static void TearDownTestSuite() { display.reset(); }

    void SetUp() override {
        systemApplicationsExisted = fs::exists(TAVO_SYSTEM_APPLICATIONS_DIR);
        if (const auto risk = systemApplicationsAtRisk()) {
            GTEST_SKIP() << "the installer could write to the system Applications folder: "
                         << *risk;
        }
        const auto port = AnalyticsCollector::loopbackPort(TAVO_GA_ORIGIN);
        if (!port || std::string(TAVO_EXTRA_CA_FILE).empty()) {
            GTEST_SKIP() << "this build does not talk to loopback servers";
        }
        if (std::string(TAVO_TEST_SIGNING_KEY).empty()) {
            GTEST_SKIP() << "this build accepts no application the tests can sign";
        }
        collector = std::make_unique<AnalyticsCollector>(*port);
        root = testing_support::makeTemporaryFolder("window-run");
        run = std::make_unique<InstallerAppRun>(TAVO_INSTALLER_EXECUTABLE, root / "home",
                                                display->name());
        input = std::make_unique<e2e::DesktopInput>(display->name());
    }

    void TearDown() override {
        run.reset();
        if (!systemApplicationsExisted) {
            EXPECT_FALSE(fs::exists(TAVO_SYSTEM_APPLICATIONS_DIR))
                << "a run made the system Applications folder";
        }
    }

    // nginx on the download hosts with the archive of a sample application
    // signed with the build's test key (unless a test signs it itself), and the
    // program trusting both servers.
    void serve(TestDistribution::Options options, const e2e::SampleArchive::Options& sample = {},
               const std::function<void(const e2e::SampleArchive&)>& prepare = {}) {
        options.ports = downloadPorts;
        options.signingKey = TAVO_TEST_SIGNING_KEY;
        distribution = std::make_unique<TestDistribution>(root / "distribution", options);
        if (options.answerStatus == 0) {
            auto app = distribution->makeSample(sample, !prepare);
            if (prepare) {
                prepare(app);
                app.sign(distribution->key());
            }
            distribution->publish(app);
            archiveSize = fs::file_size(distribution->archive());
        }
        fs::create_directories(fs::path(TAVO_EXTRA_CA_FILE).parent_path());
        std::ofstream(TAVO_EXTRA_CA_FILE, std::ios::trunc)
            << readFile(distribution->authority().caFile()) << readFile(collector->caFile());
    }

    // Starts the program and waits for its window.
    std::string launch() {
        const auto before = run->log().size();
        EXPECT_TRUE(run->start());
        auto window = input->waitForWindow(windowTitle, 20s);
        if (!window) {
            // Until the program has ended, what it wrote may still be in the pipe.
            const int status = run->finish(1s);
            ADD_FAILURE() << "no window; the program ended with " << status << ":\n"
                          << run->output();
        }
        // Up and painted once the launch is through and the event loop has run.
        EXPECT_TRUE(run->waitForLog("Event: \"open\"", before)) << run->log();
        std::this_thread::sleep_for(500ms);
        return window.value_or("");
    }

    // "Install" is the window's default button.
    void clickInstall(const std::string& window) {
        ASSERT_TRUE(input->pressKey(window, "Return"));
        ASSERT_TRUE(collector->waitFor("click_install_button", {}, 10s))
            << "the key did not reach the button\n"
            << run->log();
    }

    // A click in the middle of the button. The content (560 × 400) fills the
    // window below its menu bar; the button's top is 16 points under the
    // slogan's one line, which starts 190 points down, and it is 32 high.
    void clickInstallWithTheMouse(const std::string& window) {
        const auto frame = input->geometry(window);
        ASSERT_TRUE(frame);
        const int contentTop = frame->height - 400;
        ASSERT_TRUE(input->click(window, frame->width / 2, contentTop + 190 + 28 + 16 + 16));
        ASSERT_TRUE(collector->waitFor("click_install_button", {}, 10s))
            << "the click did not reach the button\n"
            << run->log();
    }

    void screenshot(const std::string& name) {
        EXPECT_TRUE(display->screenshot(fs::path(TAVO_SCREENSHOT_DIR) / (name + ".png")));
    }

    // Starts the download and quits during it: the partial file and its
    // resume record stay, with kept bytes of the archive.
    void quitDuringTheDownload(std::uintmax_t& kept) {
        const auto window = launch();
        clickInstall(window);
        ASSERT_TRUE(run->waitForLog("[1 times] https://localhost:18443/")) << run->log();
        std::this_thread::sleep_for(800ms);

        // A quit request during the download asks first; "Exit" is its Escape key.
        run->sendSignal(SIGTERM);
        std::this_thread::sleep_for(700ms);
        screenshot("quit-confirmation");
        ASSERT_TRUE(run->isRunning()) << "quit without asking\n" << run->log();
        ASSERT_TRUE(input->pressKey(window, "Escape"));
        ASSERT_EQ(run->finish(15s), 0) << run->output() << run->log();

        ASSERT_TRUE(fs::exists(resumeRecord())) << run->log();
        ASSERT_TRUE(fs::exists(partialFile()));
        kept = fs::file_size(partialFile());
        EXPECT_GT(kept, 0u);
        EXPECT_LT(kept, archiveSize);
    }

    // Why a screen reader cannot be played on this machine; none when it can.
    static std::optional<std::string> screenReaderMissing() {
        if (auto missing = e2e::SessionBus::missingPart()) {
            return missing;
        }
        if (e2e::runProgram("/usr/bin/python3", {"-c", "import pyatspi"}).exitCode != 0) {
            return "python3 cannot import pyatspi (package python3-pyatspi)";
        }
        return std::nullopt;
    }

    // The program's next start finds a session bus with the accessibility
    // services, as a screen reader's desktop has.
    void offerAccessibility() {
        auto bus = e2e::SessionBus::start(run->environment());
        ASSERT_TRUE(bus) << bus.error();
        accessibilityBus = std::move(*bus);
        run->setVariable("DBUS_SESSION_BUS_ADDRESS",
                         QString::fromStdString(accessibilityBus->address()));
        // Qt otherwise waits for the desktop to say that a screen reader runs.
        run->setVariable("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }

    // The screen reader's side (e2e/support/accessible_install.py), started
    // beside the running program: it presses "Install" and listens.
    std::unique_ptr<QProcess> startScreenReader() {
        // Where the session's user may read it.
        const fs::path driver = run->home() / "accessible_install.py";
        fs::copy_file(TAVO_ACCESSIBLE_INSTALL_SCRIPT, driver, fs::copy_options::overwrite_existing);
        return run->startBeside("/usr/bin/python3", {driver.string(), "Tavo Installer", "60"});
    }

    // What the screen reader's side read and heard, once it has ended; a
    // failure is added when it did not end or said nothing readable.
    nlohmann::json screenReaderReport(QProcess& reader) {
        if (!reader.waitForFinished(90000)) {
            ADD_FAILURE() << "the screen reader's side did not end";
            return {};
        }
        const std::string said = reader.readAllStandardOutput().toStdString();
        auto report = nlohmann::json::parse(said, nullptr, false);
        if (report.is_discarded() || report.contains("problem")) {
            ADD_FAILURE() << said << reader.readAllStandardError().toStdString() << run->log();
            return {};
        }
        return report;
    }

    fs::path partialFile() const { return run->workingDirectory() / "tavo-mac-full.dmg.partial"; }
    fs::path resumeRecord() const { return run->workingDirectory() / ".resumeData"; }
    fs::path installedApp() const { return run->userApplications() / "Tavo.app"; }

    bool verifies(const fs::path& app) const {
        return e2e::runProgram(TAVO_CODESIGN_PROGRAM, {"verify", "--public-key",
                                                       distribution->key().publicKey, app.string()})
                   .exitCode == 0;
    }

    static inline std::unique_ptr<e2e::VirtualDisplay> display;
    bool systemApplicationsExisted = false;
    fs::path root;
    std::unique_ptr<AnalyticsCollector> collector;
    std::unique_ptr<TestDistribution> distribution;
    std::uintmax_t archiveSize = 0;
    std::unique_ptr<InstallerAppRun> run;
    std::unique_ptr<e2e::DesktopInput> input;
    std::unique_ptr<e2e::SessionBus> accessibilityBus;
};

TEST_F(WindowRun, ClickingInstallDownloadsInstallsLaunchesAndQuitsAfterTheCountdown) {
    // Slow enough that the progress can be seen, big enough that unpacking and
    // checking the application take a moment.
    serve(atRate(16 * 1024 * 1024), withPayload(24 * 1024 * 1024));
    const auto window = launch();
    screenshot("ready");

    clickInstallWithTheMouse(window);
    std::this_thread::sleep_for(700ms);
    screenshot("downloading");
    // The archive takes its name once it is complete: unpacking starts then.
    for (int i = 0; i < 400 && !fs::exists(run->workingDirectory() / "tavo-mac-full.dmg"); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    screenshot("installing");
    ASSERT_TRUE(collector->waitFor("start", {{"type", "auto"}}, 30s)) << run->log();
    std::this_thread::sleep_for(1500ms);
    screenshot("counting-down");

    // The countdown ends the program by itself.
    EXPECT_EQ(run->finish(20s), 0) << run->output() << run->log();

    EXPECT_TRUE(verifies(installedApp()));
    EXPECT_EQ(channelAttribute(installedApp()), "9100000000");
    EXPECT_EQ(readFile(run->launchMarker()),
              (installedApp() / "Contents/MacOS/Tavo").string() + "\n");

    const std::vector<std::string> expected{"open", "click_install_button", "install", "start"};
    EXPECT_EQ(collector->names(), expected);
    const auto log = run->log();
    EXPECT_EQ(loggedEvents(log), expected) << log;
    for (const auto& event : collector->events()) {
        EXPECT_EQ(event.params["sub_id"], "9100000000") << event.name;
        if (event.name == "install") {
            EXPECT_EQ(event.params["result"], "succeed");
        }
        if (event.name == "start") {
            EXPECT_EQ(event.params["result"], "succeed");
        }
    }

    // The run's log: the machine's summary first, the closing line last.
    const auto firstLine = log.substr(0, log.find('\n'));
    EXPECT_NE(firstLine.find("\U0001F4A0 [AppDelegate:"), std::string::npos) << log;
    EXPECT_NE(log.find("Bundle ID     : com.oxmora.tavo.installer\n"), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("] " + closingLine + "\n")) << log;
    EXPECT_EQ(count(log, closingLine), 1u) << log;
}

TEST_F(WindowRun, QuittingDuringTheDownloadKeepsWhatArrivedAndTheNextRunResumes) {
    serve(atRate(1024 * 1024), withPayload(2 * 1024 * 1024));
    std::uintmax_t kept = 0;
    ASSERT_NO_FATAL_FAILURE(quitDuringTheDownload(kept));
    const std::vector<std::string> firstRun{"open", "click_install_button", "quit", "install"};
    EXPECT_EQ(loggedEvents(run->log()), firstRun) << run->log();
    ASSERT_TRUE(collector->waitFor("install", {{"result", "fail"}}, 5s));
    EXPECT_FALSE(fs::exists(installedApp()));

    // The next run asks only for the rest.
    const auto window = launch();
    clickInstall(window);
    ASSERT_TRUE(collector->waitFor("install", {{"result", "succeed"}}, 30s)) << run->log();
    EXPECT_EQ(run->finish(20s), 0) << run->output() << run->log();

    const auto requests = distribution->server().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].range, "");
    EXPECT_GE(requests[0].bodyBytes, kept);
    EXPECT_EQ(requests[1].range, "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(requests[1].status, 206);
    EXPECT_EQ(requests[1].bodyBytes, archiveSize - kept);
    EXPECT_TRUE(verifies(installedApp()));
    EXPECT_FALSE(fs::exists(resumeRecord()));
}

// The office's proxy starts asking for a sign-in while a partial download
// waits on disk: the resume meets a 407, the person signs in through the
// window's dialog (a wrong password first), and the download goes on from the
// bytes it has. The user name and both passwords reach neither the log, the
// resume record nor the analytics requests, in any form.
TEST_F(WindowRun, AProxyThatAsksForASignInOnTheResumeIsAnsweredInTheDialog) {
    serve(atRate(1024 * 1024), withPayload(3 * 1024 * 1024));
    e2e::ProxyServer proxy(root / "proxy", {});
    run->setVariable("https_proxy", QString::fromStdString(proxy.address()));
    std::uintmax_t kept = 0;
    ASSERT_NO_FATAL_FAILURE(quitDuringTheDownload(kept));
    const auto firstRun = distribution->server().requests();
    ASSERT_EQ(firstRun.size(), 1u);

    // tinyproxy takes letters, digits and "-._" in its own configuration;
    // the refused password has what an address or a form would encode.
    const std::string user = "ann-Qv7x.proxy";
    const std::string password = "Kp4-zR9_wT2.m";
    const std::string wrongPassword = "wr0ng/P@ss:w+rd%";
    proxy.restart({.kind = e2e::ProxyServer::Kind::tinyproxy, .user = user, .password = password});
    const std::string endpoint = "127.0.0.1:" + std::to_string(proxy.port());

    const auto before = run->log().size();
    const auto window = launch();
    // The analytics requests go through the proxy too: until the sign-in they
    // are refused, so the click is seen in the log.
    ASSERT_TRUE(input->pressKey(window, "Return"));
    ASSERT_TRUE(run->waitForLog("The proxy http://" + endpoint + " asks for a sign-in", before))
        << run->log();
    std::this_thread::sleep_for(700ms);
    screenshot("proxy-sign-in");
    ASSERT_TRUE(input->type(window, user));
    ASSERT_TRUE(input->pressKey(window, "Tab"));
    ASSERT_TRUE(input->type(window, wrongPassword));
    ASSERT_TRUE(input->pressKey(window, "Return"));
    ASSERT_TRUE(run->waitForLog("The proxy http://" + endpoint + " refused the sign-in", before))
        << run->log();
    std::this_thread::sleep_for(700ms);
    screenshot("proxy-sign-in-refused");
    // What the record says of the download while the sign-in waits.
    const auto record = readFile(resumeRecord());
    EXPECT_FALSE(record.empty());

    ASSERT_TRUE(input->type(window, user));
    ASSERT_TRUE(input->pressKey(window, "Tab"));
    ASSERT_TRUE(input->type(window, password));
    ASSERT_TRUE(input->pressKey(window, "Return"));
    ASSERT_TRUE(collector->waitFor("install", {{"result", "succeed"}}, 30s)) << run->log();
    EXPECT_EQ(run->finish(20s), 0) << run->output() << run->log();
    EXPECT_TRUE(verifies(installedApp()));
    EXPECT_NE(proxy.log().find("CONNECT localhost:18443"), std::string::npos) << proxy.log();

    // Nothing came twice: the refused attempts never reached the server, and
    // the one after the sign-in asked for the rest alone.
    const auto requests = distribution->server().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].range, "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(requests[1].status, 206);
    EXPECT_EQ(requests[1].bodyBytes, archiveSize - kept);
    const auto served = requests[0].bodyBytes + requests[1].bodyBytes;
    // What was on its way when the first run quit is the only slack.
    EXPECT_LE(served, archiveSize + 256 * 1024);
    std::cout << "archive " << archiveSize << " bytes, kept " << kept << ", served in all "
              << served << "\n";

    // The proxy is named by its address alone.
    const auto log = run->log();
    EXPECT_NE(log.find("Connected to https://localhost:18443 through the proxy http://" + endpoint),
              std::string::npos)
        << log;
    const auto encoded = [](const std::string& text) {
        return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
    };
    const auto base64 = [](const std::string& text) {
        return QByteArray::fromStdString(text).toBase64().toStdString();
    };
    const std::pair<const char*, std::string> places[] = {
        {"log", log},
        {"resume record", record},
        {"analytics requests", collector->everythingReceived()},
    };
    for (const auto& [place, text] : places) {
        for (const auto& secret :
             {user, password, wrongPassword, encoded(wrongPassword), base64(user + ":" + password),
              base64(user + ":" + wrongPassword)}) {
            EXPECT_EQ(text.find(secret), std::string::npos) << place << " holds " << secret << "\n"
                                                            << text;
        }
    }
}

// The desktop's automatic proxy configuration names a PAC file that is not
// there: the window says so in its error dialog, naming the file, and nothing
// is downloaded past the proxy the file would have named.
TEST_F(WindowRun, APacFileThatCannotBeReadEndsInTheErrorDialogNamingIt) {
    if (const auto missing = e2e::SessionBus::missingPart()) {
        GTEST_SKIP() << *missing;
    }
    serve({});
    auto bus = e2e::SessionBus::start(run->environment());
    ASSERT_TRUE(bus) << bus.error();
    run->setVariable("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString((*bus)->address()));
    run->setVariable("DESKTOP_SESSION", "gnome");
    run->setVariable("GSETTINGS_BACKEND", "dconf");
    const std::string pac = "file://" + (root / "missing.pac").string();
    for (const std::vector<std::string>& setting : std::vector<std::vector<std::string>>{
             {"ignore-hosts", "['direct.test']"}, {"mode", "auto"}, {"autoconfig-url", pac}}) {
        const auto gsettings = run->startBeside(
            "/usr/bin/gsettings", {"set", "org.gnome.system.proxy", setting[0], setting[1]});
        ASSERT_TRUE(gsettings->waitForFinished(20000));
        ASSERT_EQ(gsettings->exitCode(), 0) << gsettings->readAllStandardError().toStdString();
    }

    const auto window = launch();
    clickInstall(window);
    const std::string message = "The PAC file at " + pac + " could not be read";
    ASSERT_TRUE(run->waitForLog("[download] [1 times] " + message)) << run->log();
    std::this_thread::sleep_for(800ms);
    screenshot("pac-unreadable");
    EXPECT_TRUE(run->isRunning());
    ASSERT_TRUE(input->pressKey(window, "Escape"));
    EXPECT_EQ(run->finish(15s), 0) << run->output() << run->log();

    EXPECT_TRUE(distribution->server().requests().empty());
    EXPECT_EQ(count(run->log(), "[download] [2 times]"), 0u) << run->log();
    EXPECT_TRUE(collector->waitFor("install_error", {{"type", "download"}}, 5s));
    EXPECT_FALSE(fs::exists(installedApp()));
}

TEST_F(WindowRun, ClosingTheWindowIsAQuitRequestThatAsksDuringTheDownload) {
    // Four seconds of download: still under way when the answer comes.
    serve(atRate(1024 * 1024), withPayload(4 * 1024 * 1024));
    auto window = launch();
    // Tab puts the focus on "Install", ringed; Return still installs.
    ASSERT_TRUE(input->pressKey(window, "Tab"));
    std::this_thread::sleep_for(300ms);
    screenshot("focus-ring");
    clickInstall(window);
    ASSERT_TRUE(run->waitForLog("[1 times] https://localhost:18443/")) << run->log();
    std::this_thread::sleep_for(800ms);

    // No dock could bring a hidden window back here: closing it asks to quit,
    // and the window stays to ask.
    ASSERT_TRUE(input->pressKey(window, "ctrl+w"));
    std::this_thread::sleep_for(700ms);
    screenshot("close-confirmation");
    ASSERT_TRUE(run->isRunning()) << "quit without asking\n" << run->log();
    EXPECT_TRUE(input->waitForWindow(windowTitle, 1s)) << "the window was hidden";
    ASSERT_TRUE(input->pressKey(window, "Escape"));
    ASSERT_EQ(run->finish(15s), 0) << run->output() << run->log();
    EXPECT_TRUE(fs::exists(run->workingDirectory() / ".resumeData")) << run->log();
}

TEST_F(WindowRun, DownloadsThatKeepFailingEndInTheErrorDialog) {
    TestDistribution::Options failing;
    failing.answerStatus = 500;
    serve(failing);
    const auto window = launch();
    clickInstall(window);
    // The first attempt and four automatic retries, 0 + 1 + 2 + 3 s apart.
    ASSERT_TRUE(run->waitForLog("[download] [5 times] Failed to download Tavo", 0, 30s))
        << run->log();
    std::this_thread::sleep_for(800ms);
    screenshot("error");
    EXPECT_EQ(distribution->server().requests().size(), 5u);
    EXPECT_TRUE(run->isRunning());

    // "Exit" is the dialog's Escape key; the program ends at once.
    ASSERT_TRUE(input->pressKey(window, "Escape"));
    EXPECT_EQ(run->finish(15s), 0) << run->output() << run->log();

    const auto log = run->log();
    for (int attempt = 1; attempt <= 5; ++attempt) {
        EXPECT_EQ(count(log, "[download] [" + std::to_string(attempt) + " times]"), 1u) << log;
    }
    EXPECT_EQ(count(log, "[download] [6 times]"), 0u) << log;
    const std::vector<std::string> expected{
        "open",          "click_install_button", "install_error", "install_error", "install_error",
        "install_error", "install_error",        "quit",          "install"};
    EXPECT_EQ(loggedEvents(log), expected) << log;
    ASSERT_TRUE(collector->waitFor("install", {{"result", "fail"}}, 5s));
    for (const auto& event : collector->events()) {
        if (event.name == "install_error") {
            EXPECT_EQ(event.params["type"], "download");
        }
    }
    EXPECT_FALSE(fs::exists(installedApp()));
}

TEST_F(WindowRun, ARunningCopyOfTavoHoldsTheMoveUntilContinue) {
    serve({});
    // An older copy in ~/Applications, running.
    e2e::SampleArchive::Options olderCopy;
    olderCopy.version = "0.9";
    olderCopy.executable = "/usr/bin/sleep";
    auto older = distribution->makeSample(olderCopy);
    fs::create_directories(run->userApplications());
    fs::copy(older.app(), installedApp(),
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    e2e::SessionUser::handOver(run->userApplications());
    auto running = run->startBeside(installedApp() / "Contents/MacOS/Tavo", {"600"});
    ASSERT_EQ(running->state(), QProcess::Running);

    const auto window = launch();
    clickInstall(window);
    // The channel is recorded right before the move, which finds the copy running.
    const auto unpacked = run->workingDirectory() / "Tavo Installer/Tavo.app";
    for (int i = 0; i < 1000 && !channelAttribute(unpacked); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(channelAttribute(unpacked)) << run->log();
    std::this_thread::sleep_for(1000ms);
    screenshot("warning");
    EXPECT_EQ(readFile(installedApp() / "Contents/Resources/version.txt"), "0.9\n");
    EXPECT_FALSE(collector->waitFor("install", {}, 0ms));

    // The user quits Tavo and goes on.
    running->kill();
    running->waitForFinished();
    ASSERT_TRUE(input->pressKey(window, "Return"));
    ASSERT_TRUE(collector->waitFor("install", {{"result", "succeed"}}, 15s)) << run->log();
    EXPECT_EQ(run->finish(20s), 0) << run->output() << run->log();

    EXPECT_EQ(readFile(installedApp() / "Contents/Resources/version.txt"), "1.0\n");
    EXPECT_TRUE(verifies(installedApp()));
    EXPECT_EQ(
        readFile(run->home() / ".local/share/Trash/files/Tavo.app/Contents/Resources/version.txt"),
        "0.9\n");
}

TEST_F(WindowRun, AFailedLaunchShowsTheFinishedLayoutAndGetStartedTriesAgain) {
    // The application's executable cannot be run.
    serve({}, {}, [](const e2e::SampleArchive& sample) {
        fs::permissions(sample.app() / "Contents/MacOS/Tavo",
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read,
                        fs::perm_options::replace);
    });
    const auto window = launch();
    clickInstall(window);
    ASSERT_TRUE(collector->waitFor("start", {{"type", "auto"}, {"result", "fail"}}, 30s))
        << run->log();
    std::this_thread::sleep_for(1500ms);
    screenshot("finished");
    EXPECT_TRUE(run->isRunning()) << "no countdown after a failed launch";

    // "Get Started" is the default button now.
    ASSERT_TRUE(input->pressKey(window, "Return"));
    ASSERT_TRUE(collector->waitFor("start", {{"type", "manual"}, {"result", "fail"}}, 10s))
        << run->log();
    EXPECT_EQ(run->finish(20s), 0) << run->output() << run->log();

    const std::vector<std::string> expected{"open", "click_install_button", "install", "start",
                                            "start"};
    EXPECT_EQ(loggedEvents(run->log()), expected) << run->log();
    EXPECT_TRUE(verifies(installedApp()));
    EXPECT_FALSE(fs::exists(run->launchMarker()));
}

// A screen reader's user, through the real accessibility bus: the texts of the
// window are read, "Install" is pressed through its action, the progress bar's
// value is read rising and announced, and the status line's changes are
// announced up to the countdown (see e2e/support/accessible_install.py).
TEST_F(WindowRun, AScreenReaderReadsTheWindowPressesInstallAndHearsTheProgress) {
    if (const auto missing = screenReaderMissing()) {
        GTEST_SKIP() << *missing;
    }
    // A few seconds of download: the value is read several times on its way.
    // The rate is each connection's, and the download opens up to eight.
    serve(atRate(1024 * 1024), withPayload(24 * 1024 * 1024));
    offerAccessibility();
    (void)launch();

    const auto reader = startScreenReader();
    const auto report = screenReaderReport(*reader);
    ASSERT_FALSE(report.is_null());

    // Every label is read as the text it shows; those drawn by layers give
    // their text too (a rich-text label gives only its name).
    const auto& tree = report["tree"];
    const auto has = [&](const std::string& role, const std::string& name) {
        return std::ranges::any_of(tree, [&](const nlohmann::json& node) {
            return node["role"] == role && node["name"] == name;
        });
    };
    EXPECT_TRUE(has("push button", "Install")) << tree.dump(1);
    EXPECT_TRUE(has("label", "Tavo Installer")) << tree.dump(1);
    EXPECT_TRUE(has("label", "Empower Your PDFs with the Ultimate AI PDF Editor.")) << tree.dump(1);
    for (const auto& node : tree) {
        if (node["role"] == "label") {
            EXPECT_FALSE(node["name"].get<std::string>().empty()) << node.dump();
            EXPECT_TRUE(node["text"].is_null() || node["text"] == node["name"]) << node.dump();
        }
    }
    // The heading drawn under the logo is read as the window's heading; no
    // picture is offered without a name; every button's first action, the one
    // a screen reader does, presses it, and that is how "Install" was pressed.
    EXPECT_TRUE(has("heading", "Tavo")) << tree.dump(1);
    for (const auto& node : tree) {
        if (node["role"] == "image") {
            EXPECT_FALSE(node["name"].get<std::string>().empty()) << node.dump();
        }
        if (node["role"] == "push button") {
            ASSERT_FALSE(node["actions"].empty()) << node.dump();
            EXPECT_EQ(node["actions"][0], "Press") << node.dump();
        }
    }
    EXPECT_EQ(report["defaultAction"], "Press");
    EXPECT_TRUE(report["pressed"].get<bool>());

    // Once the progress area has taken the button's place, only what is shown
    // is offered: the hidden button (now without a title) is gone.
    ASSERT_TRUE(report.contains("treeAfter")) << report.dump(1);
    for (const auto& node : report["treeAfter"]) {
        EXPECT_NE(node["role"], "push button") << node.dump();
        if (node["role"] == "label" || node["role"] == "progress bar" ||
            node["role"] == "status bar") {
            EXPECT_TRUE(node["showing"].get<bool>()) << node.dump();
        }
    }
    const auto after = [&](const std::string& role) {
        return std::ranges::any_of(
            report["treeAfter"], [&](const nlohmann::json& node) { return node["role"] == role; });
    };
    EXPECT_TRUE(after("progress bar")) << report["treeAfter"].dump(1);
    EXPECT_TRUE(after("status bar")) << report["treeAfter"].dump(1);

    // The value rises to its maximum, as read and as announced.
    const auto polled = report["polled"].get<std::vector<double>>();
    EXPECT_GE(polled.size(), 3u) << report["polled"].dump();
    EXPECT_TRUE(std::ranges::is_sorted(polled)) << report["polled"].dump();
    EXPECT_FALSE(polled.empty() || polled.back() != 100.0) << report["polled"].dump();
    const auto announced = report["valueEvents"].get<std::vector<double>>();
    EXPECT_GE(announced.size(), 2u) << report["valueEvents"].dump();
    EXPECT_TRUE(std::ranges::is_sorted(announced)) << report["valueEvents"].dump();

    // The status line is read and announced: the percentage, then the
    // countdown.
    const auto heard = [&](const std::string& part) {
        return std::ranges::any_of(report["textEvents"], [&](const nlohmann::json& event) {
            return event[0] == "status bar" &&
                   event[1].get<std::string>().find(part) != std::string::npos;
        });
    };
    EXPECT_TRUE(heard("Downloading")) << report["textEvents"].dump(1);
    EXPECT_TRUE(heard("%")) << report["textEvents"].dump(1);
    EXPECT_TRUE(heard("seconds")) << report["textEvents"].dump(1);
    const auto& read = report["statusTexts"];
    EXPECT_TRUE(std::ranges::any_of(read, [](const nlohmann::json& text) {
        return text.get<std::string>().find('%') != std::string::npos;
    })) << read.dump(1);

    // The countdown ends the program by itself.
    EXPECT_EQ(run->finish(20s), 0) << run->output() << run->log();
    EXPECT_EQ(readFile(run->launchMarker()),
              (installedApp() / "Contents/MacOS/Tavo").string() + "\n");
}

// The window on a laptop whose network is not there yet, then behind a hotel's
// sign-in page: it says so in its status line, never shows the error dialog for
// it, asks nothing of the server, and installs once the network is there.
TEST_F(WindowRun, AWindowStartedWithoutANetworkWaitsForItAndInstalls) {
    serve(atRate(16 * 1024 * 1024), withPayload(4 * 1024 * 1024));
    e2e::SystemBus system;
    run->setVariable("DBUS_SYSTEM_BUS_ADDRESS", QString::fromStdString(system.address()));
    system.setNetwork(e2e::SystemBus::NetworkState::disconnected,
                      e2e::SystemBus::Connectivity::none);
    const auto window = launch();
    clickInstall(window);
    ASSERT_TRUE(run->waitForLog("the download waits for it")) << run->log();
    // Longer than the automatic retries would take.
    std::this_thread::sleep_for(6500ms);
    screenshot("waiting-for-the-network");

    system.setNetwork(e2e::SystemBus::NetworkState::connectedGlobal,
                      e2e::SystemBus::Connectivity::portal);
    ASSERT_TRUE(run->waitForLog("The network is behind a captive portal")) << run->log();
    std::this_thread::sleep_for(700ms);
    screenshot("waiting-for-a-sign-in");
    EXPECT_TRUE(distribution->server().requests().empty()) << "nothing is tried meanwhile";

    system.setNetwork(e2e::SystemBus::NetworkState::connectedGlobal,
                      e2e::SystemBus::Connectivity::full);
    ASSERT_TRUE(run->waitForLog("Event: \"install\"", 0, 30s)) << run->log();
    EXPECT_TRUE(verifies(installedApp()));
    EXPECT_EQ(distribution->server().requests().size(), 1u);
    const auto log = run->log();
    EXPECT_EQ(count(log, "Failed to download Tavo"), 0u) << log;
    EXPECT_EQ(std::ranges::count(loggedEvents(log), std::string("install_error")), 0) << log;
    EXPECT_EQ(run->finish(20s), 0) << run->output() << run->log();
}

// A screen reader hears why nothing moves.
TEST_F(WindowRun, AScreenReaderHearsTheWindowWaitForTheNetwork) {
    if (const auto missing = screenReaderMissing()) {
        GTEST_SKIP() << *missing;
    }
    serve(atRate(16 * 1024 * 1024), withPayload(4 * 1024 * 1024));
    e2e::SystemBus system;
    run->setVariable("DBUS_SYSTEM_BUS_ADDRESS", QString::fromStdString(system.address()));
    system.setNetwork(e2e::SystemBus::NetworkState::disconnected,
                      e2e::SystemBus::Connectivity::none);
    offerAccessibility();
    (void)launch();

    const auto reader = startScreenReader();
    ASSERT_TRUE(run->waitForLog("the download waits for it")) << run->log();
    std::this_thread::sleep_for(2s);
    system.setNetwork(e2e::SystemBus::NetworkState::connectedGlobal,
                      e2e::SystemBus::Connectivity::full);
    const auto report = screenReaderReport(*reader);
    ASSERT_FALSE(report.is_null());
    const auto heard = [&](const std::string& part) {
        return std::ranges::any_of(report["textEvents"], [&](const nlohmann::json& event) {
            return event[0] == "status bar" &&
                   event[1].get<std::string>().find(part) != std::string::npos;
        });
    };
    EXPECT_TRUE(heard("Waiting for the network\u2026")) << report["textEvents"].dump(1);
    EXPECT_TRUE(heard("Downloading")) << report["textEvents"].dump(1);
    EXPECT_EQ(run->finish(20s), 0) << run->output() << run->log();
}
