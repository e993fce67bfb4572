#include "support/TestFolders.h"
#include "support/TestHttpsServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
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
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.setProgram(TAVO_INSTALLER_EXECUTABLE);
    }

    std::string readLog() const {
        std::ifstream file(log, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // The installer is up once the first line of its run is in the log.
    bool waitForLaunch(size_t logSizeBefore = 0) {
        for (int i = 0; i < 200; ++i) {
            if (readLog().find("Memory", logSizeBefore) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::filesystem::path home;
    std::filesystem::path log;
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
    EXPECT_EQ(text.substr(firstLineEnd + 1, 49), std::string(48, '-') + "\n");
    EXPECT_NE(text.find("\u251C Bundle ID     : com.oxmora.tavo.installer\n"), std::string::npos);
    EXPECT_NE(text.find("\u251C Channel ID    : 9100000000\n"), std::string::npos);
    // The closing line ends the run; only the closing analytics events follow it.
    const auto closing = text.find("] " + std::string(56, '=') + "\n");
    ASSERT_NE(closing, std::string::npos) << text;
    EXPECT_NE(text.find("Event: \"open\"\n"), std::string::npos) << text;
    EXPECT_TRUE(text.substr(closing).ends_with("Event: \"quit\"\n")) << text;
}

TEST_F(ApplicationRun, EachRunAppendsItsOwnHeadAndClosingLine) {
    for (int run = 0; run < 2; ++run) {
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
        response.status = 204;
        return response;
    });
    std::filesystem::create_directories(std::filesystem::path(TAVO_EXTRA_CA_FILE).parent_path());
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
        events[body["events"][0]["name"].get<std::string>()] = body;
    }
    // "open" at launch; "quit" as it ends, before the process is gone.
    ASSERT_EQ(events.size(), 2u) << readLog();
    const auto& open = events["open"];
    EXPECT_EQ(open["events"][0]["params"]["sub_id"], "9100000000");
    EXPECT_TRUE(
        std::regex_match(open["app_instance_id"].get<std::string>(), std::regex("[0-9A-F]{32}")))
        << open.dump();
    ASSERT_TRUE(events.contains("quit"));
    EXPECT_EQ(events["quit"]["app_instance_id"], open["app_instance_id"]);
}
