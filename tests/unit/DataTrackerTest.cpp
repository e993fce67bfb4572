#include "analytics/DataTracker.h"
#include "support/LogCapture.h"
#include "support/TestFolders.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>

using analytics::AnalyticsSdk;
using analytics::DataTracker;
using analytics::GA4MPClient;
using analytics::Parameters;
using testing_support::LogCapture;
using Event = DataTracker::Event;
using Key = DataTracker::ParameterKey;
using Json = nlohmann::json;

namespace {

// Keeps the bodies the client sends; nothing is answered.
class RecordingHttpClient final : public kit::HttpClient {
public:
    void send(kit::HttpRequest request, std::function<void(kit::HttpResult)>) override {
        std::lock_guard lock(mutex_);
        bodies_.push_back(Json::parse(request.body));
        changed_.notify_all();
    }
    Json body(size_t index) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return bodies_.size() > index; });
        return index < bodies_.size() ? bodies_[index] : Json();
    }
    size_t count() {
        std::lock_guard lock(mutex_);
        return bodies_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Json> bodies_;
};

// The SDK's place, telling what was asked of it.
class RecordingSdk final : public AnalyticsSdk {
public:
    std::vector<std::string> calls;
    std::optional<std::string> instance;
    std::vector<std::pair<std::string, std::optional<Parameters>>> events;

    void setLoggerLevel(LoggerLevel level) override {
        calls.push_back(level == LoggerLevel::error ? "setLoggerLevel error"
                                                    : "setLoggerLevel debug");
    }
    void setDefaultEventParameters(const std::optional<Parameters>& parameters) override {
        calls.push_back("setDefaultEventParameters " + analytics::bracketed(parameters.value()));
    }
    void configure() override { calls.push_back("configure"); }
    std::optional<std::string> appInstanceID() override {
        calls.push_back("appInstanceID");
        return instance;
    }
    void logEvent(const std::string& name, const std::optional<Parameters>& parameters) override {
        events.emplace_back(name, parameters);
    }
};

class DataTrackerTest : public testing::Test {
protected:
    std::shared_ptr<RecordingHttpClient> http = std::make_shared<RecordingHttpClient>();
    std::shared_ptr<RecordingSdk> sdk = std::make_shared<RecordingSdk>();
    std::unique_ptr<GA4MPClient> client;
    int clientLookups = 0;

    DataTracker makeTracker(const std::string& channel = "9100012345") {
        return DataTracker(DataTracker::Sinks{
            [this] -> GA4MPClient& {
                ++clientLookups;
                if (!client) {
                    GA4MPClient::Configuration configuration;
                    configuration.apiSecret = "secret";
                    configuration.firebaseAppID = "app";
                    configuration.origin = "https://collect.example.test";
                    configuration.http = http;
                    configuration.defaultsFile =
                        testing_support::makeTemporaryFolder("tracker") / "defaults.conf";
                    client = std::make_unique<GA4MPClient>(configuration);
                    // Whatever an earlier run left, configure() must turn it off.
                    client->setDebugMode(true);
                }
                return *client;
            },
            sdk,
            [channel] { return channel; },
        });
    }
};

TEST_F(DataTrackerTest, eventsBeforeConfigureLeaveNoTrace) {
    auto tracker = makeTracker();
    LogCapture log;
    tracker.track(Event::open, true, std::nullopt);
    tracker.track(Event::install, false, DataTracker::EventParameters{{Key::result, "fail"}});
    EXPECT_FALSE(tracker.isConfigured());
    EXPECT_EQ(clientLookups, 0);
    EXPECT_TRUE(sdk->events.empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DataTrackerTest, configurePreparesBothSinksInOrder) {
    auto tracker = makeTracker("9100012345");
    tracker.configureSinks();
    EXPECT_TRUE(tracker.isConfigured());
    EXPECT_TRUE(tracker.isReleaseMode());
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{
                              "setLoggerLevel error",
                              R"(setDefaultEventParameters ["sub_id": "9100012345"])",
                              "configure",
                              "appInstanceID",
                          }));
    ASSERT_TRUE(client);
    EXPECT_FALSE(client->debugMode());
    EXPECT_EQ(client->defaultParameters(), (Parameters{{"sub_id", "9100012345"}}));
}

TEST_F(DataTrackerTest, theSdksInstanceBecomesTheDeviceIdentifier) {
    sdk->instance = "AB12CD34EF56AB12CD34EF56AB12CD34";
    auto tracker = makeTracker();
    tracker.configureSinks();
    EXPECT_EQ(client->deviceID(), "AB12CD34EF56AB12CD34EF56AB12CD34");
    tracker.track(Event::open, true, std::nullopt);
    EXPECT_EQ(http->body(0)["app_instance_id"], "AB12CD34EF56AB12CD34EF56AB12CD34");
}

TEST_F(DataTrackerTest, withoutAnSdkInstanceTheClientKeepsItsOwn) {
    auto tracker = makeTracker();
    tracker.configureSinks();
    const std::string own = client->deviceID();
    EXPECT_EQ(own.size(), 32u);
    tracker.track(Event::open, true, std::nullopt);
    EXPECT_EQ(http->body(0)["app_instance_id"], own);
}

TEST_F(DataTrackerTest, eventsGoToTheClientWithTheirWireNamesAndTheChannel) {
    auto tracker = makeTracker("8000012345");
    tracker.configureSinks();
    using P = DataTracker::EventParameters;
    const struct {
        Event event;
        std::optional<P> parameters;
        Json params;
        std::string line;
    } cases[] = {
        {Event::open, std::nullopt, {{"sub_id", "8000012345"}}, R"(Event: "open")"},
        {Event::clickInstallButton,
         std::nullopt,
         {{"sub_id", "8000012345"}},
         R"(Event: "click_install_button")"},
        {Event::install,
         P{{Key::result, "succeed"}},
         {{"result", "succeed"}, {"sub_id", "8000012345"}},
         R"(Event: "install", Parameters: ["result": "succeed"])"},
        {Event::start,
         P{{Key::type, "auto"}, {Key::result, "fail"}},
         {{"type", "auto"}, {"result", "fail"}, {"sub_id", "8000012345"}},
         R"(Event: "start", Parameters: ["type": "auto", "result": "fail"])"},
        {Event::installError,
         P{{Key::type, "unarchive"}, {Key::message, "Failed to unarchive: \"7zz\" said no"}},
         {{"type", "unarchive"},
          {"message", "Failed to unarchive: \"7zz\" said no"},
          {"sub_id", "8000012345"}},
         R"(Event: "install_error", Parameters: ["message": "Failed to unarchive: \"7zz\" said no", "type": "unarchive"])"},
        {Event::quit, std::nullopt, {{"sub_id", "8000012345"}}, R"(Event: "quit")"},
        {Event::install,
         P{{Key::result, "fail"}},
         {{"result", "fail"}, {"sub_id", "8000012345"}},
         R"(Event: "install", Parameters: ["result": "fail"])"},
    };
    LogCapture log;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.line);
        tracker.track(c.event, true, c.parameters);
        const Json body = http->body(i);
        EXPECT_EQ(body["events"][0]["name"], DataTracker::wireName(c.event));
        EXPECT_EQ(body["events"][0]["params"], c.params);

        const auto lines = log.lines();
        std::vector<std::string> tracked;
        // The tracker's line is the only verbose one; the client is silent.
        for (const auto& line : lines) {
            if (line.symbol == "\U0001F4AC") {
                tracked.push_back(line.message);
            } else {
                EXPECT_NE(line.file, "GA4MPClient") << line.message;
            }
        }
        ASSERT_EQ(tracked.size(), 1u);
        // Entries come in no particular order; the line holds each of them once.
        if (c.parameters && c.parameters->size() > 1) {
            const std::string& message = tracked[0];
            const std::string head =
                R"(Event: ")" + std::string(DataTracker::wireName(c.event)) + R"(", Parameters: [)";
            EXPECT_TRUE(message.starts_with(head)) << message;
            EXPECT_TRUE(message.ends_with("]")) << message;
            EXPECT_EQ(message.size(), c.line.size()) << message;
            for (const auto& [key, value] : *c.parameters) {
                const std::string entry = "\"" + std::string(DataTracker::rawValue(key)) +
                                          "\": " + Json(std::get<std::string>(value)).dump();
                EXPECT_NE(message.find(entry), std::string::npos) << entry;
            }
        } else {
            EXPECT_EQ(tracked[0], c.line);
        }
    }
}

TEST_F(DataTrackerTest, theLineIsWrittenAsTheCallers) {
    // The process's own tracker, not configured: nothing is sent or written.
    LogCapture log;
    DataTracker::log(Event::open, true);
    EXPECT_TRUE(log.lines().empty());
    // DataTracker::log(...) hands its own place to track(); here the test is the caller.
    auto tracker = makeTracker();
    tracker.configureSinks();
    tracker.track(Event::quit, true, std::nullopt);
    const auto lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().file, "DataTrackerTest");
    EXPECT_EQ(lines.back().function, "TestBody");
    EXPECT_EQ(lines.back().message, R"(Event: "quit")");
}

TEST_F(DataTrackerTest, notRealTimeGoesToTheSdkOnly) {
    auto tracker = makeTracker();
    tracker.configureSinks();
    tracker.track(Event::start, false, DataTracker::EventParameters{{Key::type, "manual"}});
    tracker.track(Event::open, false, std::nullopt);
    client->deviceID();
    EXPECT_EQ(http->count(), 0u);
    ASSERT_EQ(sdk->events.size(), 2u);
    EXPECT_EQ(sdk->events[0].first, "start");
    EXPECT_EQ(sdk->events[0].second, (Parameters{{"type", "manual"}}));
    EXPECT_EQ(sdk->events[1].first, "open");
    EXPECT_EQ(sdk->events[1].second, std::nullopt);
}

TEST(DataTrackerVocabulary, wireNamesAndRawValues) {
    const std::pair<Event, const char*> events[] = {
        {Event::open, "open"},
        {Event::quit, "quit"},
        {Event::install, "install"},
        {Event::start, "start"},
        {Event::installError, "install_error"},
        {Event::clickInstallButton, "click_install_button"},
    };
    for (const auto& [event, name] : events) {
        EXPECT_EQ(DataTracker::wireName(event), name);
    }
    const std::pair<Key, const char*> keys[] = {
        {Key::size, "size"},
        {Key::page, "page"},
        {Key::type, "type"},
        {Key::name, "name"},
        {Key::duration, "duration"},
        {Key::source, "source"},
        {Key::scale, "scale"},
        {Key::action, "action"},
        {Key::format, "format"},
        {Key::result, "result"},
        {Key::option, "option"},
        {Key::message, "message"},
        {Key::recipients, "recipients"},
        {Key::title, "title"},
        {Key::speed, "speed"},
    };
    for (const auto& [key, name] : keys) {
        EXPECT_EQ(DataTracker::rawValue(key), name);
    }
}

} // namespace
