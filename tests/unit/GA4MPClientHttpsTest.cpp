// The client against a real HTTPS peer on loopback, through the real libcurl client.
#include "analytics/GA4MPClient.h"
#include "kit/http/CurlHttpClient.h"
#include "support/LogCapture.h"
#include "support/LoopbackPorts.h"
#include "support/SilentListener.h"
#include "support/TestFolders.h"
#include "support/TestHttpsServer.h"

#include <QSettings>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

using analytics::GA4MPClient;
using analytics::Parameters;
using testing_support::LogCapture;
using testing_support::TestHttpsServer;
using Json = nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Builds a server reply with a status and an optional body; other response fields keep their
// defaults.
TestHttpsServer::Response answer(int status, std::string body = {}) {
    TestHttpsServer::Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// Fixed values so the request line and body can be compared exactly, and so the log lines can be
// searched for the secret.
const char* const secret = "Secret-Api_KEY-0123456";
const char* const appID = "1:123456789012:ios:0123456789abcdef012345";
const char* const deviceID = "0123456789ABCDEF0123456789ABCDEF";

// The threads of the client and of what it started: a thread takes its
// creator's name, so the test's own (the server's connections, the log writer)
// all carry the program's name and are left out.
std::multiset<std::string> clientThreads() {
    std::multiset<std::string> names;
    // Each entry of /proc/self/task is one thread; its comm file holds the thread's name.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        // Threads named after the test program are dropped, leaving those started by the client
        // and its HTTP library.
        if (!name.starts_with("test_")) {
            names.insert(name);
        }
    }
    return names;
}

// Plain loopback address with a port, so the certificate check runs against the test server's own
// CA.
std::string origin(std::uint16_t port) {
    return "https://127.0.0.1:" + std::to_string(port);
}

class GA4MPClientHttpsTest : public testing::Test {
protected:
    TestHttpsServer server;
    // Each fixture gets its own defaults file in a fresh folder, so stored identifiers never carry
    // over between tests.
    std::filesystem::path defaultsFile =
        testing_support::makeTemporaryFolder("analytics-https") / "defaults.conf";

    std::unique_ptr<GA4MPClient>
    makeClient(const std::string& origin,
               GA4MPClient::ProtocolVersion protocol = GA4MPClient::ProtocolVersion::firebase,
               std::chrono::milliseconds timeout = 60s) {
        // The device identifier is written before the client exists, so the client picks it up and
        // the request body is known in advance.
        QSettings settings(QString::fromStdString(defaultsFile.string()), QSettings::NativeFormat);
        settings.setValue(GA4MPClient::defaultsKeyDeviceID, deviceID);
        settings.sync();
        kit::CurlHttpClient::Settings http;
        // The test server's CA file is added as an extra trust root, so real TLS verification
        // passes against loopback.
        http.extraCaFile = server.caFile();
        GA4MPClient::Configuration configuration;
        configuration.protocolVersion = protocol;
        configuration.apiSecret = secret;
        configuration.firebaseAppID = appID;
        configuration.measurementID = "G-MEASURE42";
        configuration.origin = origin;
        configuration.http = std::make_shared<kit::CurlHttpClient>(http);
        configuration.defaultsFile = defaultsFile;
        // The timeout is passed on so the failure tests can use short deadlines instead of the
        // 60-second default.
        configuration.requestTimeout = timeout;
        return std::make_unique<GA4MPClient>(configuration);
    }

    // Waits until the server has seen count requests.
    std::vector<TestHttpsServer::Request> requests(size_t count) {
        // Polls every 10 ms for up to 20 seconds and returns whatever has arrived, so a caller
        // that asserts the count gets a clear failure rather than a hang.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        auto seen = server.requests();
        while (seen.size() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
            seen = server.requests();
        }
        return seen;
    }

    // Waits for count lines of the client in the log, and returns its lines.
    static std::vector<std::string> clientLines(LogCapture& log, size_t count) {
        std::vector<std::string> lines;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // Drains the capture repeatedly until enough client lines have arrived or 20 seconds pass;
        // `messagesFrom` hands back only lines not taken before.
        while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
            for (auto& message : log.messagesFrom("GA4MPClient")) {
                lines.push_back(std::move(message));
            }
        }
        return lines;
    }
};

TEST_F(GA4MPClientHttpsTest, theServerReceivesExactlyTheRequest) {
    auto client = makeClient(origin(server.port()));
    // Default parameters are merged into the event's own, so the body carries both under params.
    client->setDefaultEventParameters(Parameters{{"sub_id", "9100000000"}});
    client->logEvent("install", Parameters{{"result", "succeed"}});

    const auto seen = requests(1);
    ASSERT_EQ(seen.size(), 1u);
    const auto& request = seen[0];
    EXPECT_EQ(request.method, "POST");
    // The firebase variant puts the secret and the app identifier in the query string of
    // /mp/collect.
    EXPECT_EQ(request.target,
              std::string("/mp/collect?api_secret=") + secret + "&firebase_app_id=" + appID);
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // Members come in a fixed order (identifier, ad flag, events), and params keys are sorted, so
    // result precedes sub_id.
    const std::string body =
        R"({"app_instance_id":"0123456789ABCDEF0123456789ABCDEF","non_personalized_ads":true,)"
        R"("events":[{"name":"install","params":{"result":"succeed","sub_id":"9100000000"}}]})";
    EXPECT_EQ(request.body, body);
    // The length header must match the exact byte count of the body sent.
    EXPECT_EQ(request.header("Content-Length"), std::to_string(body.size()));
    // Nothing of the client's own beyond the content type.
    for (const auto& [name, value] : request.headers) {
        EXPECT_TRUE(name == "Host" || name == "Accept" || name == "Content-Type" ||
                    name == "Content-Length")
            << name << ": " << value;
    }
}

TEST_F(GA4MPClientHttpsTest, theGtagVariantAndTheValidationEndpoint) {
    // This handler answers like a validation endpoint, so the response body reaches the client's
    // debug log.
    server.setHandler([](const TestHttpsServer::Request&) {
        return answer(200, R"({"validationMessages":[]})");
    });
    auto client = makeClient(origin(server.port()), GA4MPClient::ProtocolVersion::gtag);
    // Debug mode makes the client log each step; with the validation endpoint the response body is
    // logged as a fifth line.
    client->setDebugMode(true);
    client->setUseValidationEndpoint(true);
    LogCapture log;
    client->logEvent("open", std::nullopt);

    const auto seen = requests(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, std::string("/debug/mp/collect?api_secret=") + secret +
                                  "&measurement_id=G-MEASURE42");
    EXPECT_EQ(
        Json::parse(seen[0].body),
        Json::parse(R"({"client_id":"0123456789ABCDEF0123456789ABCDEF",)"
                    R"("non_personalized_ads":true,"events":[{"name":"open","params":{}}]})"));
    // The five lines are: the logging line, the upload line, the pretty body, the status and the
    // response.
    const auto lines = clientLines(log, 5);
    ASSERT_EQ(lines.size(), 5u);
    // Index 3 is the outcome line and index 4 the response body with its JSON unchanged.
    EXPECT_EQ(lines[3], "Successful upload for 'open'. Status code: 200");
    EXPECT_EQ(lines[4], "Response for 'open' upload:\n{\"validationMessages\":[]}");
}

TEST_F(GA4MPClientHttpsTest, hostileValuesReachTheServerAsJson) {
    auto client = makeClient(origin(server.port()));
    // The values cover a 10,000-character text, quotes and backslashes, control bytes including a
    // NUL (hence the explicit length of 10), and invalid UTF-8.
    const std::string values[] = {
        std::string(10000, 'z'),
        R"(a "quoted" \ back\slashed \" text)",
        std::string("\0\x01\x1f\n\t\x7f end", 10),
        "bad \xc3\x28 UTF-8 \xff",
    };
    for (const auto& value : values) {
        client->logEvent("install_error", Parameters{{"message", value}});
    }
    // Each upload has a connection of its own, so they may arrive in any order.
    const auto seen = requests(std::size(values));
    ASSERT_EQ(seen.size(), std::size(values));
    std::multiset<std::string> received;
    for (const auto& request : seen) {
        // Parsing without exceptions turns a broken body into a discarded value that the assertion
        // can report.
        const Json body = Json::parse(request.body, nullptr, false);
        ASSERT_FALSE(body.is_discarded()) << request.body;
        received.insert(body["events"][0]["params"]["message"].get<std::string>());
    }
    // Invalid UTF-8 reaches the server with each bad byte replaced by the Unicode replacement
    // character; the byte after the bad lead byte is kept, so the open parenthesis survives.
    const std::multiset<std::string> expected{values[0], values[1], values[2],
                                              "bad \xef\xbf\xbd( UTF-8 \xef\xbf\xbd"};
    EXPECT_EQ(received, expected);
}

TEST_F(GA4MPClientHttpsTest, failedUploadsAreLoggedOnceAndNeverRetried) {
    // A listener that accepts connections but never answers, so the client's request hits its
    // timeout.
    testing_support::SilentListener silent;
    server.setHandler([](const TestHttpsServer::Request& request) {
        TestHttpsServer::Response response;
        // The handler picks the status from the body, so one server can give both a 404 and a 503.
        response.status = request.body.find("\"missing\"") != std::string::npos ? 404 : 503;
        return response;
    });
    const struct {
        const char* label;
        std::string origin;
        const char* event;
        std::string expected;
    } cases[] = {
        {"404", origin(server.port()), "missing",
         "Successful upload for 'missing'. Status code: 404"},
        {"503", origin(server.port()), "busy", "Server error (503) during 'busy' upload"},
        {"unreachable", origin(testing_support::freeLoopbackPort()), "refused",
         "Error during 'refused' upload: "},
        {"never answers", origin(silent.port()), "silent", "Error during 'silent' upload: "},
    };
    // Each case builds a fresh client and log capture, so lines from one case cannot be counted in
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A 1.5-second timeout keeps the silent-listener case short.
        auto client = makeClient(c.origin, GA4MPClient::ProtocolVersion::firebase, 1500ms);
        client->setDebugMode(true);
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        client->logEvent(c.event, std::nullopt);
        // The caller never waits for the network.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 750ms);
        // The outcome is the fourth debug line, after the logging line, the upload line and the
        // pretty body.
        const auto lines = clientLines(log, 4);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_TRUE(lines[3].starts_with(c.expected)) << lines[3];
        // The error text never shows the secret.
        EXPECT_EQ(lines[3].find(secret), std::string::npos) << lines[3];
        // A short wait after the outcome; any retry would log new lines in this window.
        std::this_thread::sleep_for(200ms);
        EXPECT_TRUE(log.messagesFrom("GA4MPClient").empty());
    }
    // Only the 404 and 503 cases reach the server, once each; the refused and silent cases never
    // deliver a request.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(GA4MPClientHttpsTest, failingEventsLeaveNoThreadsBehind) {
    testing_support::SilentListener silent;
    server.setHandler([](const TestHttpsServer::Request&) { return answer(503); });
    // Three clients that fail in different ways: connection refused, server error and no answer
    // within one second.
    auto refused = makeClient(origin(testing_support::freeLoopbackPort()),
                              GA4MPClient::ProtocolVersion::firebase, 1s);
    auto busy = makeClient(origin(server.port()), GA4MPClient::ProtocolVersion::firebase, 1s);
    auto hanging = makeClient(origin(silent.port()), GA4MPClient::ProtocolVersion::firebase, 1s);
    for (auto* client : {refused.get(), busy.get(), hanging.get()}) {
        client->setDebugMode(true);
    }
    // Each round logs `events` uploads on every client and waits until all of them have logged
    // their outcome, so no upload is still running when threads are counted.
    const auto round = [&](int events) {
        LogCapture log;
        for (int i = 0; i < events; ++i) {
            for (auto* client : {refused.get(), busy.get(), hanging.get()}) {
                client->logEvent("open", std::nullopt);
            }
        }
        // Four lines for each event, the last once its upload has ended.
        const auto lines = clientLines(log, size_t(events) * 3 * 4);
        EXPECT_EQ(lines.size(), size_t(events) * 3 * 4);
    };
    // A first round of three lets the HTTP library start any long-lived threads it keeps, so that
    // baseline is taken after start-up.
    round(3);
    const auto threads = clientThreads();
    round(30);
    // Thirty more failing events per client must leave exactly the same set of thread names; a
    // thread kept per event would make the set grow.
    EXPECT_EQ(clientThreads(), threads);
}

} // namespace
