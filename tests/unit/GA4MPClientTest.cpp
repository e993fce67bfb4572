/*
 * Unit tests for `GA4MPClient` with an in-memory HTTP client in place of the network. The client
 * reads its device identifier, switches, user data and default parameters from a settings file
 * when it is built, and writes changes back to it. Each `logEvent` validates the event, merges
 * defaults and hands a JSON body to the HTTP client, whose completion the tests run themselves.
 * Because uploads run off the caller's thread, the tests wait for requests through
 * `FakeHttpClient::request` and call `deviceID()` after logging before they count what was sent.
 */
#include "analytics/GA4MPClient.h"
#include "support/LogCapture.h"
#include "support/TestFolders.h"

#include <QSettings>
#include <QVariant>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

using analytics::GA4MPClient;
using analytics::nullMarker;
using analytics::Parameters;
using testing_support::LogCapture;
using Protocol = GA4MPClient::ProtocolVersion;
using Json = nlohmann::json;

namespace {

const char* const secret = "Secret-Api_KEY-0123456";
const char* const appID = "1:123456789012:ios:0123456789abcdef012345";
const char* const storedID = "0123456789ABCDEF0123456789ABCDEF";

// Keeps what the client sends; the test answers each request when it likes.
class FakeHttpClient final : public kit::HttpClient {
public:
    // Stores the request and its completion without running it, so the test decides when and how
    // each upload ends; waiters are woken under the same lock.
    void send(kit::HttpRequest request, std::function<void(kit::HttpResult)> completion) override {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
        completions_.push_back(std::move(completion));
        changed_.notify_all();
    }

    size_t count() {
        std::lock_guard lock(mutex_);
        return requests_.size();
    }

    // Blocks for up to 10 seconds until the request at this index exists, and returns an empty
    // request if it never comes.
    kit::HttpRequest request(size_t index) {
        std::unique_lock lock(mutex_);
        // The predicate makes the wait safe against spurious wake-ups and against a request that
        // arrived before the wait began.
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return requests_.size() > index; });
        return index < requests_.size() ? requests_[index] : kit::HttpRequest{};
    }

    // Runs the completion of a request on the calling thread.
    void answer(size_t index, kit::HttpResult result) {
        // Waits for the request first, so `completions_.at(index)` below does not throw for an
        // upload still on its way.
        request(index);
        std::function<void(kit::HttpResult)> completion;
        {
            // The completion is moved out under the lock and called after releasing it, so it runs
            // without `mutex_` held while `send` or `count` may be called.
            std::lock_guard lock(mutex_);
            completion = std::move(completions_.at(index));
        }
        completion(std::move(result));
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<kit::HttpRequest> requests_;
    std::vector<std::function<void(kit::HttpResult)>> completions_;
};

class GA4MPClientTest : public testing::Test {
protected:
    // A fresh temporary defaults file per test; some tests swap it for another mid-test to start a
    // client from empty storage.
    std::filesystem::path defaultsFile =
        testing_support::makeTemporaryFolder("analytics") / "defaults.conf";
    // One fake shared by every client the test makes, so requests from all of them land in the
    // same list.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();

    GA4MPClient::Configuration configuration(Protocol protocol = Protocol::firebase) {
        GA4MPClient::Configuration configuration;
        configuration.protocolVersion = protocol;
        configuration.apiSecret = secret;
        configuration.firebaseAppID = appID;
        configuration.measurementID = "G-MEASURE42";
        configuration.origin = "https://collect.example.test";
        configuration.http = http;
        configuration.defaultsFile = defaultsFile;
        return configuration;
    }

    // Each call builds a new client from the current `defaultsFile`, so reassigning that path
    // first gives a client with clean storage.
    std::unique_ptr<GA4MPClient> makeClient(Protocol protocol = Protocol::firebase) {
        return std::make_unique<GA4MPClient>(configuration(protocol));
    }

    QSettings defaults() {
        return QSettings(QString::fromStdString(defaultsFile.string()), QSettings::NativeFormat);
    }

    // Writes and syncs at once, so a client built right after reads the value from disk.
    void store(const char* key, const QVariant& value) {
        auto settings = defaults();
        settings.setValue(key, value);
        settings.sync();
    }

    QVariant stored(const char* key) { return defaults().value(key); }

    // The body of the only request sent for one event.
    std::string bodyOf(GA4MPClient& client, const std::string& name,
                       const std::optional<Parameters>& parameters) {
        // Taking the count before logging makes the wait target this event's request, even when
        // earlier events have already been sent.
        const size_t before = http->count();
        client.logEvent(name, parameters);
        return http->request(before).body;
    }
};

TEST_F(GA4MPClientTest, firstRunStoresANewDeviceIdentifierThatLaterRunsKeep) {
    auto client = makeClient();
    // Nothing but construction has happened, and the identifier is on disk.
    const std::string stored =
        this->stored(GA4MPClient::defaultsKeyDeviceID).toString().toStdString();
    // A new identifier is 32 upper-case hexadecimal digits, and construction alone has already
    // stored it.
    EXPECT_TRUE(std::regex_match(stored, std::regex("[0-9A-F]{32}"))) << stored;
    EXPECT_EQ(client->deviceID(), stored);
    client.reset();

    EXPECT_EQ(makeClient()->deviceID(), stored);
    // A temporary client built on the same file also gets a non-empty identifier.
    EXPECT_NE(GA4MPClient(configuration()).deviceID(), "");
}

TEST_F(GA4MPClientTest, aStoredHyphenatedUuidLosesItsHyphensOtherIdentifiersStay) {
    const struct {
        const char* stored;
        const char* expected;
    } cases[] = {
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "E621E1F8C36C495A93FC0C247A3E6E5F"},
        {"e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "e621e1f8c36c495a93fc0c247a3e6e5f"},
        {"0123456789ABCDEF0123456789ABCDEF", "0123456789ABCDEF0123456789ABCDEF"},
        {"1234567890.1712345678", "1234567890.1712345678"},
        // 36 characters with hyphens in the right places, but not hexadecimal.
        {"G621E1F8-C36C-495A-93FC-0C247A3E6E5F", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case starts from a new file, so the identifier stored by the previous case cannot
        // be read.
        defaultsFile = testing_support::makeTemporaryFolder("analytics") / "defaults.conf";
        store(GA4MPClient::defaultsKeyDeviceID, QString(c.stored));
        auto client = makeClient();
        EXPECT_EQ(client->deviceID(), c.expected);
        // The stripped form is written back to storage, not only used in memory.
        EXPECT_EQ(stored(GA4MPClient::defaultsKeyDeviceID).toString().toStdString(), c.expected);
        const Json body = Json::parse(bodyOf(*client, "open", std::nullopt));
        EXPECT_EQ(body["app_instance_id"], c.expected);
    }
}

TEST_F(GA4MPClientTest, onlyTheExactWordsChangeTheSwitches) {
    const struct {
        QVariant stored;
        bool expected;
    } cases[] = {
        {QString("false"), false}, {QString("true"), true},   {QString("FALSE"), true},
        {QString("False"), true},  {QString("0"), true},      {QString("no"), true},
        {QString(""), true},       {QString(" false"), true}, {QVariant(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        defaultsFile = testing_support::makeTemporaryFolder("analytics") / "defaults.conf";
        // An invalid QVariant stands for a key never written, which must also leave both switches
        // on.
        if (c.stored.isValid()) {
            store(GA4MPClient::defaultsKeyAnalyticsCollectionEnabled, c.stored);
            store(GA4MPClient::defaultsKeyNonPersonalizedAds, c.stored);
        }
        auto client = makeClient();
        EXPECT_EQ(client->analyticsCollectionEnabled(), c.expected);
        EXPECT_EQ(client->nonPersonalizedAds(), c.expected);
        client->logEvent("open", std::nullopt);
        client->deviceID(); // the upload step has run
        // Only the exact lower-case string "false" turns collection off; "FALSE", "0", "no", an
        // empty string or a leading space all leave it on and the event is sent.
        EXPECT_EQ(http->count(), c.expected ? 1u : 0u);
        // A new fake for the next case; the fixture's clients hold their own pointer to the old
        // one.
        http = std::make_shared<FakeHttpClient>();
    }
}

TEST_F(GA4MPClientTest, nonPersonalizedAdsSwitchedOffLeavesTheMemberOut) {
    store(GA4MPClient::defaultsKeyDeviceID, QString(storedID));
    // With the flag off, the non_personalized_ads member is left out of the body entirely rather
    // than sent as false.
    store(GA4MPClient::defaultsKeyNonPersonalizedAds, QString("false"));
    auto client = makeClient();
    EXPECT_EQ(bodyOf(*client, "open", std::nullopt),
              R"({"app_instance_id":"0123456789ABCDEF0123456789ABCDEF",)"
              R"("events":[{"name":"open","params":{}}]})");
}

TEST_F(GA4MPClientTest, defaultParametersMergeRemoveAndClear) {
    // Defaults are stored as a map and loaded when the client is built.
    store(GA4MPClient::defaultsKeyDefaultParameters, QVariantMap{{"type", "auto"}});
    auto client = makeClient();
    ASSERT_EQ(client->defaultParameters(), (Parameters{{"type", "auto"}}));

    // Setting merges into what is there: type survives, and sub_id is added and written back to
    // storage.
    client->setDefaultEventParameters(Parameters{{"sub_id", "9100000000"}});
    EXPECT_EQ(client->defaultParameters(),
              (Parameters{{"sub_id", "9100000000"}, {"type", "auto"}}));
    EXPECT_EQ(stored(GA4MPClient::defaultsKeyDefaultParameters).toMap(),
              (QVariantMap{{"sub_id", "9100000000"}, {"type", "auto"}}));

    // `nullMarker` as a value deletes that key from the defaults instead of storing a null.
    client->setDefaultEventParameters(Parameters{{"type", nullMarker}});
    EXPECT_EQ(client->defaultParameters(), (Parameters{{"sub_id", "9100000000"}}));
    EXPECT_EQ(stored(GA4MPClient::defaultsKeyDefaultParameters).toMap(),
              (QVariantMap{{"sub_id", "9100000000"}}));

    // A later run starts from what was stored, numbers included.
    client->setDefaultEventParameters(Parameters{{"count", std::int64_t{3}}, {"ratio", 0.5}});
    // Destroying and rebuilding the client makes the next check read only what was persisted.
    client.reset();
    client = makeClient();
    EXPECT_EQ(client->defaultParameters(),
              (Parameters{{"count", std::int64_t{3}}, {"ratio", 0.5}, {"sub_id", "9100000000"}}));

    // Passing nullopt clears every default and removes the key from storage.
    client->setDefaultEventParameters(std::nullopt);
    EXPECT_EQ(client->defaultParameters(), std::nullopt);
    EXPECT_FALSE(defaults().contains(GA4MPClient::defaultsKeyDefaultParameters));
}

TEST_F(GA4MPClientTest, defaultParametersThatBecomeEmptyAreStoredAsNone) {
    auto client = makeClient();
    client->setDefaultEventParameters(Parameters{{"sub_id", "9100000000"}});
    ASSERT_TRUE(client->defaultParameters());
    // Removing the last remaining key, together with one that was never there, leaves no defaults
    // at all, not an empty map.
    client->setDefaultEventParameters(Parameters{{"sub_id", nullMarker}, {"other", nullMarker}});
    EXPECT_EQ(client->defaultParameters(), std::nullopt);
    EXPECT_FALSE(defaults().contains(GA4MPClient::defaultsKeyDefaultParameters));

    // An empty map removes nothing and adds nothing: still none.
    client->setDefaultEventParameters(Parameters{});
    EXPECT_EQ(client->defaultParameters(), std::nullopt);
    EXPECT_FALSE(defaults().contains(GA4MPClient::defaultsKeyDefaultParameters));
}

TEST_F(GA4MPClientTest, theRequestIsAPostOfJsonToTheCollectionEndpoint) {
    auto client = makeClient();
    client->logEvent("open", std::nullopt);
    const auto request = http->request(0);
    EXPECT_EQ(request.method, "POST");
    // The secret is passed in the query string, which is why the log tests check that it is
    // masked.
    EXPECT_EQ(request.url, std::string("https://collect.example.test/mp/collect?api_secret=") +
                               secret + "&firebase_app_id=" + appID);
    // The client adds no header of its own beyond the content type.
    EXPECT_EQ(request.headers, (kit::HttpHeaders{{"Content-Type", "application/json"}}));
    // Sixty seconds is the timeout when the configuration sets none.
    EXPECT_EQ(request.timeout, std::chrono::seconds(60));

    client->setUseValidationEndpoint(true);
    client->logEvent("open", std::nullopt);
    // The validation endpoint inserts /debug before /mp/collect and keeps the rest of the URL.
    EXPECT_TRUE(http->request(1).url.starts_with(
        "https://collect.example.test/debug/mp/collect?api_secret="));
}

TEST_F(GA4MPClientTest, bodiesOfTheInstallersEvents) {
    store(GA4MPClient::defaultsKeyDeviceID, QString(storedID));
    auto client = makeClient();
    // This single default applies to every case below, so each tail carries sub_id unless the
    // event overrides it.
    client->setDefaultEventParameters(Parameters{{"sub_id", "9100000000"}});
    const std::string head = R"({"app_instance_id":"0123456789ABCDEF0123456789ABCDEF",)"
                             R"("non_personalized_ads":true,"events":[{"name":)";
    const struct {
        const char* name;
        std::optional<Parameters> parameters;
        const char* tail;
    } cases[] = {
        {"open", std::nullopt, R"("open","params":{"sub_id":"9100000000"}}]})"},
        {"install", Parameters{{"result", "succeed"}},
         R"("install","params":{"result":"succeed","sub_id":"9100000000"}}]})"},
        {"start", Parameters{{"type", "auto"}, {"result", "fail"}},
         R"("start","params":{"result":"fail","sub_id":"9100000000","type":"auto"}}]})"},
        {"install_error", Parameters{{"type", "download"}, {"message", "Failed to download Tavo"}},
         R"("install_error","params":{"message":"Failed to download Tavo",)"
         R"("sub_id":"9100000000","type":"download"}}]})"},
        // An event's own parameter wins over a default of the same name.
        {"quit", Parameters{{"sub_id", "8000012345"}},
         R"("quit","params":{"sub_id":"8000012345"}}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Params come out in key order whatever order the event gave them, as in the start case
        // where result precedes type.
        EXPECT_EQ(bodyOf(*client, c.name, c.parameters), head + c.tail);
    }
}

TEST_F(GA4MPClientTest, noParametersAtAllGiveAnEmptyParamsObject) {
    store(GA4MPClient::defaultsKeyDeviceID, QString(storedID));
    auto client = makeClient();
    EXPECT_EQ(
        bodyOf(*client, "open", std::nullopt),
        R"({"app_instance_id":"0123456789ABCDEF0123456789ABCDEF","non_personalized_ads":true,)"
        R"("events":[{"name":"open","params":{}}]})");
    // An empty map and no map at all give the same empty params object.
    EXPECT_EQ(
        bodyOf(*client, "open", Parameters{}),
        R"({"app_instance_id":"0123456789ABCDEF0123456789ABCDEF","non_personalized_ads":true,)"
        R"("events":[{"name":"open","params":{}}]})");
}

TEST_F(GA4MPClientTest, numbersAreBareInParamsAndQuotedInUserProperties) {
    store(GA4MPClient::defaultsKeyDeviceID, QString(storedID));
    store(GA4MPClient::defaultsKeyUserID, QString("user-7"));
    store(GA4MPClient::defaultsKeyUserProperties,
          QVariantMap{{"plan", "pro"}, {"seats", 12}, {"share", 0.25}});
    auto client = makeClient();
    // Not logged in: the stored user identifier stays out of the body.
    EXPECT_EQ(client->userID(), "user-7");
    // A stored user ID alone does not mark the user as logged in, so user_id never appears in the
    // body below.
    EXPECT_FALSE(client->userIsLoggedIn());
    // Inside event params, numbers and booleans stay bare and `nullMarker` is sent as JSON null.
    // In user_properties every value becomes a text: 12 becomes "12" and 0.25 becomes "0.25".
    EXPECT_EQ(bodyOf(*client, "open",
                     Parameters{{"count", std::int64_t{-42}},
                                {"ratio", 1.5},
                                {"flag", true},
                                {"gone", nullMarker}}),
              R"({"app_instance_id":"0123456789ABCDEF0123456789ABCDEF",)"
              R"("user_properties":{"plan":{"value":"pro"},"seats":{"value":"12"},)"
              R"("share":{"value":"0.25"}},"non_personalized_ads":true,"events":[{"name":"open",)"
              R"("params":{"count":-42,"flag":true,"gone":null,"ratio":1.5}}]})");
}

TEST_F(GA4MPClientTest, theGtagVariantNamesTheMeasurementAndTheClient) {
    store(GA4MPClient::defaultsKeyDeviceID, QString(storedID));
    // The gtag variant takes the measurement ID in the query and names the identifier client_id
    // rather than app_instance_id.
    auto client = makeClient(Protocol::gtag);
    client->logEvent("open", std::nullopt);
    const auto request = http->request(0);
    EXPECT_EQ(request.url, std::string("https://collect.example.test/mp/collect?api_secret=") +
                               secret + "&measurement_id=G-MEASURE42");
    EXPECT_EQ(request.body,
              R"({"client_id":"0123456789ABCDEF0123456789ABCDEF","non_personalized_ads":true,)"
              R"("events":[{"name":"open","params":{}}]})");
}

TEST_F(GA4MPClientTest, hostileTextsStillGiveABodyThatParses) {
    auto client = makeClient();
    // A 10,000-character text and a string with control bytes, whose explicit length of 9 keeps
    // its embedded NUL.
    const std::string longText(10000, 'x');
    const std::string controls = std::string("a\0b\x01\x1f\n\r\t\x7f", 9);
    const struct {
        const char* label;
        std::string value;
        std::string expected; // after the trip through JSON
    } cases[] = {
        {"quotes and backslashes", R"(say "hi" \ C:\path\ "")", R"(say "hi" \ C:\path\ "")"},
        {"control characters", controls, controls},
        {"ten thousand characters", longText, longText},
        {"invalid UTF-8", "caf\xc3\x28 \xff end", "caf\xef\xbf\xbd( \xef\xbf\xbd end"},
        {"text that looks like JSON", R"("},{"name":"x)", R"("},{"name":"x)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string body = bodyOf(*client, "install_error", Parameters{{"message", c.value}});
        // Parsing without exceptions gives a discarded value for a broken body, which the
        // assertion then reports.
        const Json json = Json::parse(body, nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << body;
        EXPECT_EQ(json["events"].size(), 1u);
        EXPECT_EQ(json["events"][0]["params"]["message"], c.expected);
    }
    // A hostile key or event name is sent as it is, still as valid JSON.
    const Json json = Json::parse(bodyOf(*client, "ev\"\\\xff", Parameters{{"k\"\n\xfe", "v"}}));
    // Invalid bytes in the event name are replaced; quote and backslash are kept after the JSON
    // round trip.
    EXPECT_EQ(json["events"][0]["name"], "ev\"\\\xef\xbf\xbd");
    EXPECT_EQ(json["events"][0]["params"]["k\"\n\xef\xbf\xbd"], "v");
}

TEST_F(GA4MPClientTest, wronglyTypedDefaultsAreIgnored) {
    // Each key holds a value of the wrong type, which the client must treat as absent.
    store(GA4MPClient::defaultsKeyDeviceID, QVariantMap{{"id", "ABC"}});
    store(GA4MPClient::defaultsKeyUserID, QStringList{"user", "7"});
    store(GA4MPClient::defaultsKeyUserProperties, QString("just a text"));
    store(GA4MPClient::defaultsKeyDefaultParameters, QStringList{"not", "a", "dictionary"});
    store(GA4MPClient::defaultsKeyAnalyticsCollectionEnabled, QVariantMap{{"false", "false"}});
    // The bytes of the word are not the word.
    store(GA4MPClient::defaultsKeyNonPersonalizedAds, QByteArray("false"));
    auto client = makeClient();
    const std::string deviceID = client->deviceID();
    // The map under the identifier key is ignored, so a new 32-digit identifier is made and stored
    // over it.
    EXPECT_TRUE(std::regex_match(deviceID, std::regex("[0-9A-F]{32}"))) << deviceID;
    EXPECT_EQ(stored(GA4MPClient::defaultsKeyDeviceID).toString().toStdString(), deviceID);
    EXPECT_EQ(client->userID(), std::nullopt);
    EXPECT_EQ(client->userProperties(), std::nullopt);
    EXPECT_EQ(client->defaultParameters(), std::nullopt);
    // A switch stored as a map, or as bytes rather than a string, leaves the switch on.
    EXPECT_TRUE(client->analyticsCollectionEnabled());
    EXPECT_TRUE(client->nonPersonalizedAds());
}

TEST_F(GA4MPClientTest, aCorruptDefaultsFileStillLetsEventsOut) {
    {
        std::ofstream file(defaultsFile, std::ios::binary);
        // The file mixes broken serialised variants, binary keys, a key with no value and an
        // unclosed section; the client must still build and send.
        file << "[General]\n"
                "mpv2_device_id=@Variant(\\0\\0\\0\\b\\0\\0\\0\\x1\\0\\0\\0\\x2\\0k)\n"
                "mpv2_user_id=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\xff garbage\n"
                "mpv2_user_properties=@Variant(\\0\\0\\0\\b\\0\\0\\0\\x9)\n"
                "mpv2_default_parameters=@Variant(\\xff\\xfe)\n"
                "\x01\x02\xff=\xfe\n"
                "mpv2_non_personalized_ads\n"
                "[\xff\n";
        // Fourteen bytes including the three leading non-text bytes, written raw so the NULs reach
        // the file.
        file.write("\0\0\x80"
                   "binary tail",
                   14);
    }
    auto client = makeClient();
    const std::string body = bodyOf(*client, "open", Parameters{{"result", "succeed"}});
    const Json json = Json::parse(body, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << body;
    EXPECT_EQ(json["events"][0]["params"]["result"], "succeed");
}

TEST_F(GA4MPClientTest, storedDictionariesKeepOnlyTextsAndNumbers) {
    store(GA4MPClient::defaultsKeyUserProperties,
          QVariantMap{{"plan", "pro"},
                      {"list", QStringList{"a", "b"}},
                      {"nested", QVariantMap{{"x", 1}}},
                      {"data", QByteArray("\x00\x01", 2)},
                      {"big", QVariant::fromValue(qulonglong(18446744073709551615ull))}});
    store(GA4MPClient::defaultsKeyDefaultParameters, QStringList{"not", "a", "dictionary"});
    auto client = makeClient();
    // Lists, nested maps and byte arrays are dropped. The largest unsigned 64-bit value survives,
    // but as a double.
    EXPECT_EQ(client->userProperties(),
              (Parameters{{"big", 18446744073709551615.0}, {"plan", "pro"}}));
    // Default parameters stored as a list are ignored as a whole, not converted.
    EXPECT_EQ(client->defaultParameters(), std::nullopt);
    EXPECT_FALSE(Json::parse(bodyOf(*client, "open", std::nullopt), nullptr, false).is_discarded());
}

TEST_F(GA4MPClientTest, switchingCollectionOffSuppressesTheRequestButNotTheChecks) {
    store(GA4MPClient::defaultsKeyAnalyticsCollectionEnabled, QString("false"));
    auto client = makeClient();
    client->setDebugMode(true);
    client->setDefaultEventParameters(Parameters{{"sub_id", "9100000000"}});
    client->deviceID();
    LogCapture log;
    // Validation runs before the switch is checked, so the bad name is still reported while
    // nothing is sent.
    client->logEvent("bad-name", Parameters{{"result", "fail"}});
    client->deviceID();
    EXPECT_EQ(http->count(), 0u);
    // The order is: the logging line, then the name error, then the disabled notice that ends the
    // event.
    EXPECT_EQ(log.messagesFrom("GA4MPClient"),
              (std::vector<std::string>{
                  R"(Logging event: name, params: bad-name, ["result": "fail"])",
                  "Invalid event name 'bad-name'",
                  "Analytics collection is disabled.",
              }));
}

TEST_F(GA4MPClientTest, aSetterCalledBeforeAnEventIsSeenByItsUpload) {
    auto client = makeClient();
    // Twenty rounds of setting and logging: each body must show the identifier and default set
    // just before its event, never an older one.
    for (int i = 0; i < 20; ++i) {
        const std::string id = "ID" + std::to_string(i);
        client->setDeviceID(id);
        client->setDefaultEventParameters(Parameters{{"n", std::int64_t{i}}});
        const Json body = Json::parse(bodyOf(*client, "open", std::nullopt));
        // The app_instance_id in each body must equal the identifier set just before its event.
        ASSERT_EQ(body["app_instance_id"], id);
        ASSERT_EQ(body["events"][0]["params"]["n"], i);
    }
    EXPECT_EQ(stored(GA4MPClient::defaultsKeyDeviceID).toString(), "ID19");
}

TEST_F(GA4MPClientTest, eventsFromManyThreadsAllGoOut) {
    auto client = makeClient();
    constexpr int threads = 6;
    constexpr int perThread = 40;
    std::vector<std::thread> callers;
    for (int t = 0; t < threads; ++t) {
        // Each thread sets its own identifier before its first event, so no body can carry the
        // generated one.
        callers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                if (i % 10 == 0) {
                    // Every tenth event resets the defaults and the identifier, which races with
                    // the other threads' logging.
                    client->setDefaultEventParameters(Parameters{{"thread", std::int64_t{t}}});
                    client->setDeviceID("DEVICE" + std::to_string(t));
                }
                client->logEvent("open", Parameters{{"i", std::int64_t{i}}});
            }
        });
    }
    for (auto& caller : callers) {
        caller.join();
    }
    client->deviceID();
    // Six threads times 40 events gives 240 requests, none lost.
    ASSERT_EQ(http->count(), size_t{threads * perThread});
    for (size_t i = 0; i < http->count(); ++i) {
        const Json body = Json::parse(http->request(i).body);
        EXPECT_TRUE(body["app_instance_id"].get<std::string>().starts_with("DEVICE"));
    }
}

TEST_F(GA4MPClientTest, anInvalidEndpointDropsTheEvent) {
    auto configuration = this->configuration();
    // An origin that is not a URL, so the endpoint cannot be built.
    configuration.origin = "not a url";
    GA4MPClient client(configuration);
    client.setDebugMode(true);
    LogCapture log;
    client.logEvent("open", std::nullopt);
    client.deviceID();
    EXPECT_EQ(http->count(), 0u);
    const auto messages = log.messagesFrom("GA4MPClient");
    // The two lines are the logging line and then the endpoint error; no upload line follows.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "Invalid endpoint URL");
}

// The name checks of debug mode.
TEST_F(GA4MPClientTest, eventNames) {
    auto client = makeClient();
    client->setDebugMode(true);
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"install_error", true},
        {std::string(40, 'a'), true},
        {"a", true},
        {"ga", true},
        {"GA_event", true},
        {"googleEvent", true},
        {"E9_x", true},
        {std::string(41, 'a'), false},
        {std::string(100000, 'a'), false},
        {"ga_event", false},
        {"google_event", false},
        {"firebase_event", false},
        {"1event", false},
        {"_event", false},
        {"my-event", false},
        {"my event", false},
        {"", false},
        {"caf\xc3\xa9", false},
        {"event\n", false},
        {"ev%@nt", false},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without raising, a call with an invalid name still returns success and only logs.
        EXPECT_EQ(client->validateEvent(c.name, std::nullopt).has_value(), true);
        const auto messages = log.messagesFrom("GA4MPClient");
        if (c.valid) {
            EXPECT_TRUE(messages.empty()) << messages.front();
        } else {
            // The name is at most 40 characters. It must start with an ASCII letter and continue
            // with letters, digits or underscores. Lower-case ga_, google_ and firebase_ prefixes
            // are refused, while "ga", "GA_event" and "googleEvent" pass.
            EXPECT_EQ(messages, std::vector<std::string>{"Invalid event name '" + c.name + "'"});
        }
    }
}

TEST_F(GA4MPClientTest, parameterCountsNamesAndValues) {
    auto client = makeClient();
    client->setDebugMode(true);
    Parameters many;
    // Twenty-six parameters, one over the limit; removing p0 gives exactly 25.
    for (int i = 0; i < 26; ++i) {
        many.emplace("p" + std::to_string(i), std::int64_t{i});
    }
    Parameters enough = many;
    enough.erase("p0");
    std::string graphemes;
    for (int i = 0; i < 100; ++i) {
        // A hundred accented characters take 300 bytes, yet pass the 100-character limit, so the
        // length is counted in user-visible characters.
        graphemes += "e\xcc\x81"; // e and a combining acute accent: one character
    }
    const struct {
        const char* label;
        Parameters parameters;
        std::vector<std::string> messages;
    } cases[] = {
        {"26 parameters", many, {"Too many parameters in event 'evt': contains 26, max 25"}},
        {"25 parameters", enough, {}},
        {"101 characters",
         {{"message", std::string(101, 'm')}},
         {"Value too long for parameter 'message' in 'evt': " + std::string(101, 'm')}},
        {"100 characters", {{"message", std::string(100, 'm')}}, {}},
        {"100 accented characters", {{"message", graphemes}}, {}},
        {"a huge number", {{"size", 1e300}, {"count", std::int64_t{1} << 62}}, {}},
        {"a bad name", {{"bad-key", "v"}}, {"Invalid parameter name 'bad-key' in 'evt'"}},
        {"a name of 100000 characters",
         {{std::string(100000, 'k'), "v"}},
         {"Invalid parameter name '" + std::string(100000, 'k') + "' in 'evt'"}},
        {"a reserved name",
         {{"firebase_x", "v"}},
         {"Invalid parameter name 'firebase_x' in 'evt'"}},
        {"every error of a call",
         {{"1st", std::string(101, 'v')}, {"ok", "v"}, {"z z", "v"}},
         {"Invalid parameter name '1st' in 'evt'",
          "Value too long for parameter '1st' in 'evt': " + std::string(101, 'v'),
          "Invalid parameter name 'z z' in 'evt'"}},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Without raising, every case returns success whatever it logged.
        EXPECT_TRUE(client->validateEvent("evt", c.parameters));
        // All errors of one call are logged, per parameter in key order, with the name error
        // before the value error for the same key.
        EXPECT_EQ(log.messagesFrom("GA4MPClient"), c.messages);
    }
}

TEST_F(GA4MPClientTest, validationGoesThroughLoggingAndSendingAlike) {
    auto client = makeClient();
    client->setDebugMode(true);
    LogCapture log;
    // Defaults are checked under the context name setDefaultEventParameters(_:), and the bad key
    // is still stored.
    client->setDefaultEventParameters(Parameters{{"bad key", "v"}, {"sub_id", "9100000000"}});
    client->logEvent("9lives", Parameters{{"x-y", "v"}});
    client->deviceID();
    const auto messages = log.messagesFrom("GA4MPClient");
    const auto has = [&](const std::string& message) {
        return std::ranges::find(messages, message) != messages.end();
    };
    EXPECT_TRUE(has("Invalid parameter name 'bad key' in 'setDefaultEventParameters(_:)'"));
    EXPECT_TRUE(has("Invalid event name '9lives'"));
    EXPECT_TRUE(has("Invalid parameter name 'x-y' in '9lives'"));
    // The defaults are not checked again with the event: only its own parameters are.
    EXPECT_FALSE(has("Invalid parameter name 'bad key' in '9lives'"));
    // Errors never stop anything unless they are raised.
    EXPECT_EQ(http->count(), 1u);
    // Both defaults, including the invalid one, are kept.
    EXPECT_EQ(client->defaultParameters(),
              (Parameters{{"bad key", "v"}, {"sub_id", "9100000000"}}));
}

TEST_F(GA4MPClientTest, raisedValidationErrorsStopTheOperation) {
    auto client = makeClient();
    client->setDebugMode(true);
    client->setThrowOnValidationErrorsInDebug(true);
    LogCapture log;

    // With raising on, the first error is returned and checking stops, so the bad key is never
    // reached.
    const auto raised = client->validateEvent("bad-name", Parameters{{"bad-key", "v"}});
    ASSERT_FALSE(raised);
    EXPECT_EQ(raised.error().reason, "Invalid event name 'bad-name'");

    // This event is dropped after its name error; its parameters are not checked.
    client->logEvent("bad-name", Parameters{{"bad-key", "v"}});
    // A refused defaults call stores nothing, not even the valid sub_id.
    client->setDefaultEventParameters(Parameters{{"sub_id", "1"}, {"x y", "v"}});
    client->logEvent("fine", std::nullopt);
    client->deviceID();
    EXPECT_EQ(http->count(), 1u);
    EXPECT_EQ(Json::parse(http->request(0).body)["events"][0]["name"], "fine");
    // This stays nullopt because the only defaults call was refused.
    EXPECT_EQ(client->defaultParameters(), std::nullopt);
    const auto messages = log.messagesFrom("GA4MPClient");
    // The name error is logged twice: once from `validateEvent` and once from `logEvent`.
    EXPECT_EQ(std::ranges::count(messages, "Invalid event name 'bad-name'"), 2);
    EXPECT_EQ(std::ranges::count(messages, "Invalid parameter name 'bad-key' in 'bad-name'"), 0);
}

TEST_F(GA4MPClientTest, debugModeTellsEveryStep) {
    store(GA4MPClient::defaultsKeyDeviceID, QString(storedID));
    auto client = makeClient();
    client->setDebugMode(true);
    LogCapture log;
    client->setDeviceID("ABCDEF");
    // One call can both add and remove; each key gets its own debug line.
    client->setDefaultEventParameters(Parameters{{"sub_id", "9100000000"}, {"type", nullMarker}});
    client->logEvent("install", Parameters{{"result", "succeed"}});
    client->setDefaultEventParameters(std::nullopt);
    client->deviceID();
    const std::string pretty = R"({
  "app_instance_id": "ABCDEF",
  "non_personalized_ads": true,
  "events": [
    {
      "name": "install",
      "params": {
        "result": "succeed",
        "sub_id": "9100000000"
      }
    }
  ]
})";
    const auto lines = log.lines();
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& line : lines) {
        if (line.file == "GA4MPClient") {
            // Every client line carries the same symbol, whatever the function.
            EXPECT_EQ(line.symbol, "\U0001FAB2");
            seen.emplace_back(line.function, line.message);
        }
    }
    // The first upload line shows the event's own parameters merged with defaults; the removed
    // type key does not appear.
    EXPECT_EQ(
        seen,
        (std::vector<std::pair<std::string, std::string>>{
            {"setDeviceID", "Set device ID: ABCDEF"},
            {"setDefaultEventParameters",
             "Set default event parameter: name, value: sub_id, 9100000000"},
            {"setDefaultEventParameters", "Removed default event parameter: type"},
            {"logEvent", R"(Logging event: name, params: install, ["result": "succeed"])"},
            {"sendEvent",
             R"(Uploading event: name, params: install, ["result": "succeed", "sub_id": "9100000000"])"},
            {"sendEvent", pretty},
            {"setDefaultEventParameters", "Cleared default event parameters"},
        }));
    // In debug mode the body goes out pretty-printed.
    EXPECT_EQ(http->request(0).body, pretty);
}

TEST_F(GA4MPClientTest, responsesAreClassifiedInDebugMode) {
    auto client = makeClient();
    client->setDebugMode(true);
    const struct {
        const char* label;
        kit::HttpResult result;
        const char* message;
    } cases[] = {
        {"transport error", std::unexpected(kit::HttpError{7, "Couldn't connect to server"}),
         "Error during 'open' upload: Couldn't connect to server"},
        {"error quoting the URL",
         std::unexpected(
             kit::HttpError{28, std::string("Timeout for https://h/mp/collect?api_secret=") +
                                    secret + "&firebase_app_id=x"}),
         "Error during 'open' upload: Timeout for https://h/mp/collect?api_secret=***"
         "&firebase_app_id=x"},
        {"200", kit::HttpResponse{200, {}, ""}, "Successful upload for 'open'. Status code: 200"},
        {"204", kit::HttpResponse{204, {}, ""}, "Successful upload for 'open'. Status code: 204"},
        {"404", kit::HttpResponse{404, {}, "not here"},
         "Successful upload for 'open'. Status code: 404"},
        {"499", kit::HttpResponse{499, {}, ""}, "Successful upload for 'open'. Status code: 499"},
        {"500", kit::HttpResponse{500, {}, ""}, "Server error (500) during 'open' upload"},
        {"503", kit::HttpResponse{503, {}, ""}, "Server error (503) during 'open' upload"},
    };
    // Before each answer, `request(i)` waits for the upload to reach the fake and `log.lines()`
    // drains the lines logged so far, so only the outcome line remains.
    LogCapture log;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].label);
        client->logEvent("open", std::nullopt);
        http->request(i);
        // Drains the logging and upload lines so the next read holds only the outcome.
        log.lines();
        // Any status of 500 or more counts as a server error, and everything below, even 404 and
        // 499, as a successful upload. Transport errors show the library's text with the secret
        // replaced by ***.
        http->answer(i, cases[i].result);
        EXPECT_EQ(log.messagesFrom("GA4MPClient"), std::vector<std::string>{cases[i].message});
    }
    // Nothing is retried.
    client->deviceID();
    EXPECT_EQ(http->count(), std::size(cases));
}

TEST_F(GA4MPClientTest, theValidationEndpointsAnswerIsLogged) {
    auto client = makeClient();
    client->setDebugMode(true);
    client->setUseValidationEndpoint(true);
    LogCapture log;
    client->logEvent("open", std::nullopt);
    http->request(0);
    log.lines();
    // A UTF-8 answer is logged after the status line with its text unchanged.
    http->answer(0, kit::HttpResponse{200, {}, "{\n  \"validationMessages\": []\n}"});
    EXPECT_EQ(log.messagesFrom("GA4MPClient"),
              (std::vector<std::string>{
                  "Successful upload for 'open'. Status code: 200",
                  "Response for 'open' upload:\n{\n  \"validationMessages\": []\n}"}));
    // An answer that is not UTF-8 is not shown.
    client->logEvent("open", std::nullopt);
    http->request(1);
    log.lines();
    // The status is still logged, but bytes that are not UTF-8 are not shown as a response.
    http->answer(1, kit::HttpResponse{400, {}, "\xff\xfe"});
    EXPECT_EQ(log.messagesFrom("GA4MPClient"),
              std::vector<std::string>{"Successful upload for 'open'. Status code: 400"});
}

TEST_F(GA4MPClientTest, outsideDebugModeNothingIsEverLogged) {
    // One client has collection switched off and the other, on a fresh file, has it on; both must
    // log nothing.
    store(GA4MPClient::defaultsKeyAnalyticsCollectionEnabled, QString("false"));
    auto disabled = makeClient();
    defaultsFile = testing_support::makeTemporaryFolder("analytics") / "defaults.conf";
    auto client = makeClient();
    LogCapture log;
    for (auto* c : {disabled.get(), client.get()}) {
        // Raising is asked for, but outside debug mode it has no effect, so `validateEvent` below
        // still succeeds.
        c->setThrowOnValidationErrorsInDebug(true);
        c->setUseValidationEndpoint(true);
        c->setDeviceID("X");
        c->setDefaultEventParameters(
            Parameters{{"bad key", std::string(500, 'v')}, {"t", nullMarker}});
        c->logEvent("ga_bad-name", Parameters{{"1", std::string(101, 'v')}});
        c->setDefaultEventParameters(std::nullopt);
        EXPECT_TRUE(c->validateEvent("-", Parameters{{"-", "-"}}));
        // Malformed JSON gives an empty string, and without debug mode no message.
        EXPECT_EQ(c->makePrettyJson("{not json"), "");
        c->deviceID();
    }
    // Only the enabled client sends, despite its invalid names and values.
    ASSERT_EQ(http->count(), 1u);
    http->answer(0, kit::HttpResponse{503, {}, "{}"});
    // Not even a 503 answer logs anything outside debug mode.
    EXPECT_EQ(log.messagesFrom("GA4MPClient"), std::vector<std::string>{});
}

TEST_F(GA4MPClientTest, prettyJson) {
    auto client = makeClient();
    // Keys keep their input order, b before a, with two-space indentation.
    EXPECT_EQ(client->makePrettyJson(R"({"b":1,"a":[true,"x"]})"),
              "{\n  \"b\": 1,\n  \"a\": [\n    true,\n    \"x\"\n  ]\n}");
    client->setDebugMode(true);
    LogCapture log;
    // Truncated and empty inputs both give an empty string; in debug mode each is logged with its
    // input.
    EXPECT_EQ(client->makePrettyJson("{\"a\":"), "");
    EXPECT_EQ(client->makePrettyJson(""), "");
    EXPECT_EQ(
        log.messagesFrom("GA4MPClient"),
        (std::vector<std::string>{"Malformed JSON string: {\"a\":", "Malformed JSON string: "}));
}

TEST(GA4MPClientConstants, namePatternsComeFromOneTemplate) {
    // The first character takes one of the allowed length, so a limit of 40 gives {0,39} after it
    // and a limit of 24 gives {0,23}.
    EXPECT_EQ(GA4MPClient::namePattern(GA4MPClient::validationRuleEventNameMaxLength),
              "^(?!ga_|google_|firebase_)[A-Za-z]{1}[A-Za-z0-9_]{0,39}$");
    EXPECT_EQ(GA4MPClient::namePattern(GA4MPClient::validationRuleUserPropertyNameMaxLength),
              "^(?!ga_|google_|firebase_)[A-Za-z]{1}[A-Za-z0-9_]{0,23}$");
}

} // namespace
