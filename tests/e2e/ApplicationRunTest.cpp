/*
 * Starts the built installer under a throwaway home and runtime folder and checks what it leaves
 * in its log and sends out. SetUp points each XDG folder into that home, so the log path, the
 * single-instance socket and the settings all stay inside the test. Tests start the fixture's
 * process, wait for its first log line, then signal it and read the log. launchAgain and the
 * cross-user test start further processes from the same environment, with changes, to reach or
 * avoid the running one.
 */
#include "support/TestFolders.h"
#include "support/TestHttpsServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <cctype>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

// Runs the real installer program from its bundle, as a person's desktop would.
class ApplicationRun : public testing::Test {
protected:
    void SetUp() override {
        home = testing_support::makeTemporaryFolder("home");
        log = home / ".local/share/com.oxmora.tavo.installer/.tavo.log";
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home.string()));
        environment.insert("XDG_DATA_HOME",
                           QString::fromStdString((home / ".local/share").string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / ".config").string()));
        // Lets the installer run without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        runtime = home / ".runtime";
        std::filesystem::create_directories(runtime);
        // Replacing the permissions leaves the folder with the owner-only access a runtime folder
        // is expected to have.
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        process.setProcessEnvironment(environment);
        process.setProgram(TAVO_INSTALLER_EXECUTABLE);
    }

    void TearDown() override {
        // A test that fails partway leaves the installer running; this ends it before the next
        // test's fixture starts.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // Another launch of the installer, as the same user unless told otherwise;
    // returns its exit code, or -1 when it does not end within 10 s.
    int launchAgain(const std::map<QString, QString>& changes = {}) {
        QProcess again;
        // Copying the first process's environment makes the new launch use the same runtime
        // folder, and so the same socket, unless changes override it.
        auto environment = process.processEnvironment();
        for (const auto& [name, value] : changes) {
            environment.insert(name, value);
        }
        again.setProcessEnvironment(environment);
        again.setProgram(TAVO_INSTALLER_EXECUTABLE);
        again.start();
        if (!again.waitForFinished(10000)) {
            again.kill();
            again.waitForFinished();
            return -1;
        }
        // A launch killed by a signal, or one that crashed, also reports -1.
        return again.exitStatus() == QProcess::NormalExit ? again.exitCode() : -1;
    }

    static size_t count(const std::string& text, const std::string& part) {
        size_t found = 0;
        // Matches never overlap, because the search resumes past each hit: count("aaaa", "aa") is
        // 2.
        for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) {
            ++found;
        }
        return found;
    }

    std::string readLog() const {
        std::ifstream file(log, std::ios::binary);
        // A log that does not exist yet reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // The installer is up once the first line of its run is in the log.
    bool waitForLaunch(size_t logSizeBefore = 0) {
        // 200 polls of 50 ms give the installer 10 s to write its first line.
        for (int i = 0; i < 200; ++i) {
            // Searching from logSizeBefore skips earlier runs' lines, so only a new run's first
            // line counts.
            if (readLog().find("Memory", logSizeBefore) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::filesystem::path home;
    std::filesystem::path log;
    std::filesystem::path runtime;
    QProcess process;
};

TEST_F(ApplicationRun, SigtermIsAQuitRequestThatClosesTheLog) {
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitForLaunch()) << readLog();
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    const std::string text = readLog();
    const auto firstLineEnd = text.find('\n');
    EXPECT_NE(text.substr(0, firstLineEnd).find("\U0001F4A0 [AppDelegate:"), std::string::npos)
        << text;
    // After the head line come exactly 48 dashes and a newline, 49 characters in all.
    EXPECT_EQ(text.substr(firstLineEnd + 1, 49), std::string(48, '-') + "\n");
    EXPECT_NE(text.find("\u251C Bundle ID     : com.oxmora.tavo.installer\n"), std::string::npos);
    EXPECT_NE(text.find("\u251C Channel ID    : 9100000000\n"), std::string::npos);
    // The closing line ends the run; only the closing analytics events follow it.
    const auto closing = text.find("] " + std::string(56, '=') + "\n");
    ASSERT_NE(closing, std::string::npos) << text;
    EXPECT_NE(text.find("Event: \"open\"\n"), std::string::npos) << text;
    // Searching from the closing line, only the quit event may follow it.
    EXPECT_TRUE(text.substr(closing).ends_with("Event: \"quit\"\n")) << text;
}

TEST_F(ApplicationRun, EachRunAppendsItsOwnHeadAndClosingLine) {
    for (int run = 0; run < 2; ++run) {
        // Each run waits for a first line written past the log's size before it started, not for
        // the previous run's.
        const size_t before = readLog().size();
        process.start();
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(waitForLaunch(before));
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        ASSERT_TRUE(process.waitForFinished(10000));
    }
    const std::string text = readLog();
    size_t heads = 0;
    size_t closings = 0;
    for (size_t at = 0; (at = text.find("Bundle ID", at)) != std::string::npos; ++at) {
        ++heads;
    }
    // The step of one character would count overlapping matches, so each closing run of '=' has to
    // be exactly 56 long to count once.
    for (size_t at = 0; (at = text.find(std::string(56, '='), at)) != std::string::npos; ++at) {
        ++closings;
    }
    EXPECT_EQ(heads, 2u);
    EXPECT_EQ(closings, 2u);
}

namespace {

// The analytics origin and trusted certificates this build was made with.
std::optional<std::uint16_t> builtInAnalyticsPort() {
    const std::regex loopback(R"(https://(localhost|127\.0\.0\.1):(\d+))");
    std::smatch match;
    const std::string origin = TAVO_GA_ORIGIN;
    // A build whose origin is not on this machine, or that has no extra CA file, cannot be reached
    // by the local test server.
    if (!std::regex_match(origin, match, loopback) || std::string(TAVO_EXTRA_CA_FILE).empty()) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(std::stoi(match[2]));
}

} // namespace

TEST_F(ApplicationRun, LaunchAndQuitReachTheAnalyticsEndpoint) {
    const auto port = builtInAnalyticsPort();
    if (!port) {
        GTEST_SKIP() << "this build sends analytics to " << TAVO_GA_ORIGIN;
    }
    testing_support::TestHttpsServer::Options options;
    options.port = *port;
    testing_support::TestHttpsServer collector(options);
    collector.setHandler([](const testing_support::TestHttpsServer::Request&) {
        testing_support::TestHttpsServer::Response response;
        // Any request gets 204, an empty success.
        response.status = 204;
        return response;
    });
    std::filesystem::create_directories(std::filesystem::path(TAVO_EXTRA_CA_FILE).parent_path());
    // The installer trusts the test server through the CA file path built into it, so the server's
    // certificate is copied there before launch.
    std::filesystem::copy_file(collector.caFile(), TAVO_EXTRA_CA_FILE,
                               std::filesystem::copy_options::overwrite_existing);

    process.start();
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitForLaunch()) << readLog();
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(10000));

    // The server files a request once it has answered it, which can be just after
    // the program has seen the answer and ended.
    for (int i = 0; i < 100 && collector.requests().size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::map<std::string, nlohmann::json> events; // by name: each travels on its own
    for (const auto& request : collector.requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_TRUE(request.target.starts_with("/mp/collect?api_secret=" TAVO_GA_API_SECRET
                                               "&firebase_app_id=" TAVO_GA_FIREBASE_APP_ID))
            << request.target;
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        auto body = nlohmann::json::parse(request.body);
        // Each request carries one event; keying by its name shows both arrived and lets a
        // repeated name overwrite rather than add.
        events[body["events"][0]["name"].get<std::string>()] = body;
    }
    // "open" at launch; "quit" as it ends, before the process is gone.
    ASSERT_EQ(events.size(), 2u) << readLog();
    const auto& open = events["open"];
    // The same channel number the log's head shows.
    EXPECT_EQ(open["events"][0]["params"]["sub_id"], "9100000000");
    EXPECT_TRUE(
        std::regex_match(open["app_instance_id"].get<std::string>(), std::regex("[0-9A-F]{32}")))
        << open.dump();
    ASSERT_TRUE(events.contains("quit"));
    // Both events come from the same instance.
    EXPECT_EQ(events["quit"]["app_instance_id"], open["app_instance_id"]);
}

// Each way a desktop asks a program to end. Stopping a login session's processes
// sends SIGTERM followed at once by SIGHUP.
class ApplicationQuitRequest : public ApplicationRun,
                               public testing::WithParamInterface<std::vector<int>> {};

TEST_P(ApplicationQuitRequest, EndsTheRunOnceWithItsClosingLineAndQuitEvent) {
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitForLaunch()) << readLog();
    // Signals go out back to back, as a session ending sends them, without waiting for the first
    // to act.
    for (int signal : GetParam()) {
        ::kill(static_cast<pid_t>(process.processId()), signal);
    }
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    const std::string text = readLog();
    // Even after two or three signals, exactly one closing line and one quit event appear.
    EXPECT_EQ(count(text, std::string(56, '=')), 1u) << text;
    EXPECT_EQ(count(text, "Event: \"quit\""), 1u) << text;
    // Quitting before an installation starts records no install event.
    EXPECT_EQ(count(text, "Event: \"install\""), 0u) << text;
    const auto open = text.find("Event: \"open\"");
    const auto closing = text.find(std::string(56, '='));
    EXPECT_LT(open, closing) << text;
    EXPECT_TRUE(text.substr(closing).ends_with("Event: \"quit\"\n")) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ApplicationQuitRequest,
    testing::Values(std::vector<int>{SIGTERM}, std::vector<int>{SIGINT}, std::vector<int>{SIGHUP},
                    std::vector<int>{SIGTERM, SIGHUP}, std::vector<int>{SIGINT, SIGINT, SIGINT}),
    [](const auto& info) {
        std::string name;
        for (int signal : info.param) {
            // sigabbrev_np gives the name without its "SIG" prefix, so the cases are named TERM,
            // INT, HUP, TERM_HUP and INT_INT_INT.
            name += (name.empty() ? "" : "_") + std::string(sigabbrev_np(signal));
        }
        return name;
    });

TEST_F(ApplicationRun, ALaterLaunchBringsBackTheRunningWindowAndEnds) {
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitForLaunch()) << readLog();

    // Each later launch reaches the running installer through the shared socket and ends with 0.
    EXPECT_EQ(launchAgain(), 0);
    EXPECT_EQ(launchAgain(), 0);
    // The running installer hears of each launch; the later launches write nothing.
    for (int i = 0; i < 100 && count(readLog(), "Launched again") < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string text = readLog();
    EXPECT_EQ(count(text, "Launched again: bringing the window back"), 2u) << text;
    // A single head and open event show the later launches started no run of their own.
    EXPECT_EQ(count(text, "Bundle ID"), 1u) << text;
    EXPECT_EQ(count(text, "Event: \"open\""), 1u) << text;
    EXPECT_EQ(process.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
}

TEST_F(ApplicationRun, ASocketLeftByACrashDoesNotBlockTheNextStart) {
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitForLaunch()) << readLog();
    // The socket file stays behind in the runtime folder, which the assertion below confirms so
    // the restart really meets it.
    process.kill(); // SIGKILL: nothing is cleaned up
    ASSERT_TRUE(process.waitForFinished(10000));
    ASSERT_TRUE(std::filesystem::is_socket(runtime / "com.oxmora.tavo.installer.socket"));

    const size_t before = readLog().size();
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    // Waiting past the first run's log size makes sure the restarted run wrote its own first line.
    ASSERT_TRUE(waitForLaunch(before)) << readLog();
    // The new run is the one later launches reach.
    EXPECT_EQ(launchAgain(), 0);
    for (int i = 0; i < 100 && count(readLog(), "Launched again") < 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The process is still running here; TearDown ends it.
    EXPECT_EQ(count(readLog(), "Launched again"), 1u) << readLog();
    EXPECT_EQ(process.state(), QProcess::Running);
}

TEST_F(ApplicationRun, InstallersOfDifferentUsersDoNotMeet) {
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitForLaunch()) << readLog();

    // Another user: another home and runtime folder.
    const auto otherHome = testing_support::makeTemporaryFolder("other-user");
    const auto otherRuntime = otherHome / ".runtime";
    std::filesystem::create_directories(otherRuntime);
    std::filesystem::permissions(otherRuntime, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    QProcess other;
    auto environment = process.processEnvironment();
    environment.insert("HOME", QString::fromStdString(otherHome.string()));
    environment.insert("XDG_DATA_HOME", QString::fromStdString((otherHome / "share").string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((otherHome / "config").string()));
    // A separate runtime folder gives the other installer its own socket path.
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(otherRuntime.string()));
    other.setProcessEnvironment(environment);
    other.setProgram(TAVO_INSTALLER_EXECUTABLE);
    other.start();
    ASSERT_TRUE(other.waitForStarted());
    // It runs on its own instead of handing over to the first user's installer.
    EXPECT_FALSE(other.waitForFinished(1500));
    // The first installer never heard from it.
    EXPECT_EQ(count(readLog(), "Launched again"), 0u);
    ::kill(static_cast<pid_t>(other.processId()), SIGTERM);
    ASSERT_TRUE(other.waitForFinished(10000));
    EXPECT_EQ(other.exitCode(), 0);
}

// The user's languages as the desktop gives them, and the translation they get.
class InterfaceLanguage : public ApplicationRun,
                          public testing::WithParamInterface<std::pair<const char*, const char*>> {
};

TEST_P(InterfaceLanguage, TheTranslationFollowsTheUsersLanguages) {
    auto environment = process.processEnvironment();
    // LANG set to C and the LC_ variables removed leave LANGUAGE as the only language setting that
    // differs between cases.
    environment.insert("LANG", "C");
    environment.remove("LC_ALL");
    environment.remove("LC_MESSAGES");
    environment.insert("LANGUAGE", GetParam().first);
    process.setProcessEnvironment(environment);
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitForLaunch()) << readLog();
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(10000));
    // The installer logs the localization it chose, such as "zh-Hant" for "zh_TW".
    EXPECT_NE(readLog().find(std::string("Interface language: ") + GetParam().second + "\n"),
              std::string::npos)
        << readLog();
}

INSTANTIATE_TEST_SUITE_P(Languages, InterfaceLanguage,
                         testing::Values(std::pair{"de", "de"}, std::pair{"de_AT:fr", "de"},
                                         std::pair{"id:ja", "ja"}, std::pair{"zh_TW", "zh-Hant"},
                                         std::pair{"zh_CN", "zh-Hans"}, std::pair{"en_GB:de", "en"},
                                         // Languages the installer has no translation for: English.
                                         std::pair{"id", "en"}, std::pair{"", "en"}),
                         [](const auto& info) {
                             // Example: "de_AT:fr" becomes "Lde_AT_fr_1"; the index keeps names
                             // unique, and the empty case becomes "L_7".
                             std::string name = std::string("L") + info.param.first;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name + "_" + std::to_string(info.index);
                         });
