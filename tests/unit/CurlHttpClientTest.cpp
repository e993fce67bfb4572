#include "kit/http/CurlHttpClient.h"
#include "support/MainQueue.h"
#include "support/TestFolders.h"
#include "support/TestHttpsServer.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using testing_support::TestHttpsServer;

namespace {

using namespace std::chrono_literals;

kit::CurlHttpClient::Settings trusting(const TestHttpsServer& server) {
    kit::CurlHttpClient::Settings settings;
    settings.userAgent = "TestAgent/2.5";
    settings.extraCaFile = server.caFile();
    return settings;
}

// Sends request and waits for its completion, which runs off the main thread.
kit::HttpResult sendAndWait(kit::CurlHttpClient& client, kit::HttpRequest request,
                            std::thread::id* completedOn = nullptr) {
    std::promise<std::pair<kit::HttpResult, std::thread::id>> done;
    client.send(std::move(request), [&](kit::HttpResult result) {
        done.set_value({std::move(result), std::this_thread::get_id()});
    });
    auto future = done.get_future();
    if (future.wait_for(20s) != std::future_status::ready) {
        ADD_FAILURE() << "the request never completed";
        return std::unexpected(kit::HttpError{-1, "never completed"});
    }
    auto [result, thread] = future.get();
    if (completedOn != nullptr) {
        *completedOn = thread;
    }
    return result;
}

std::optional<std::string> headerOf(const kit::HttpHeaders& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (std::ranges::equal(key, name, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

// --- Requests answered in memory -------------------------------------------

TEST(CurlDataTask, PostSendsExactlyTheGivenMethodHeadersAndBody) {
    TestHttpsServer server;
    server.setHandler([](const TestHttpsServer::Request&) {
        TestHttpsServer::Response response;
        response.status = 201;
        response.headers = {{"X-Answer", "forty-two"}};
        response.body = R"({"ok":true})";
        return response;
    });
    kit::CurlHttpClient client(trusting(server));

    // Larger than the size at which curl would otherwise wait for "100 Continue".
    const std::string body =
        R"({"events":[{"name":"open","params":{"q":")" + std::string(300000, 'x') + "\"}}]}";
    kit::HttpRequest request;
    request.method = "POST";
    request.url = server.url("/mp/collect?api_secret=s3cret&firebase_app_id=1:2:3");
    request.headers = {{"Content-Type", "application/json"}};
    request.body = body;
    std::thread::id completedOn;
    const auto result = sendAndWait(client, request, &completedOn);

    ASSERT_TRUE(result.has_value()) << result.error().message;
    EXPECT_EQ(result->status, 201);
    EXPECT_EQ(result->body, R"({"ok":true})");
    EXPECT_EQ(headerOf(result->headers, "x-answer"), "forty-two");
    EXPECT_NE(completedOn, std::this_thread::get_id());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& seen = requests.front();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/mp/collect?api_secret=s3cret&firebase_app_id=1:2:3");
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.header("Content-Type"), "application/json");
    EXPECT_EQ(seen.header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(seen.header("User-Agent"), "TestAgent/2.5");
    EXPECT_FALSE(seen.header("Expect").has_value());
}

TEST(CurlDataTask, PostWithoutContentTypeSendsNone) {
    TestHttpsServer server;
    server.setHandler([](const TestHttpsServer::Request&) { return TestHttpsServer::Response{}; });
    kit::CurlHttpClient client(trusting(server));
    kit::HttpRequest request;
    request.method = "POST";
    request.url = server.url("/plain");
    request.body = "a=b";
    ASSERT_TRUE(sendAndWait(client, request).has_value());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(server.requests().front().header("Content-Type").has_value());
}

TEST(CurlDataTask, ErrorStatusesAreResponsesNotErrors) {
    TestHttpsServer server;
    server.setHandler([](const TestHttpsServer::Request& request) {
        TestHttpsServer::Response response;
        response.status = request.target == "/missing" ? 404 : 503;
        response.body = "sorry";
        return response;
    });
    kit::CurlHttpClient client(trusting(server));
    for (const auto& [target, status] : {std::pair{"/missing", 404}, std::pair{"/busy", 503}}) {
        kit::HttpRequest request;
        request.url = server.url(target);
        const auto result = sendAndWait(client, request);
        ASSERT_TRUE(result.has_value()) << target;
        EXPECT_EQ(result->status, status);
        EXPECT_EQ(result->body, "sorry");
    }
}

TEST(CurlDataTask, TransportFailuresAreErrorsWithCurlsMessage) {
    TestHttpsServer server;
    TestHttpsServer untrusted; // its own authority, which the client does not know
    TestHttpsServer stalling(TestHttpsServer::sharingAuthorityOf(server));
    stalling.setHandler([](const TestHttpsServer::Request&) {
        TestHttpsServer::Response response;
        response.body = "never all of it";
        response.stallAfter = 2;
        return response;
    });
    // A port nobody listens on: the server's, once it has stopped.
    std::string closedPort;
    {
        TestHttpsServer gone;
        closedPort = gone.url("/");
    }
    kit::CurlHttpClient client(trusting(server));

    struct Case {
        std::string name;
        std::string url;
        std::chrono::milliseconds timeout;
        int code;
    };
    const Case cases[] = {
        {"untrusted certificate", untrusted.url("/"), 10s, CURLE_PEER_FAILED_VERIFICATION},
        {"nobody listening", closedPort, 10s, CURLE_COULDNT_CONNECT},
        {"timeout", stalling.url("/"), 300ms, CURLE_OPERATION_TIMEDOUT},
    };
    for (const auto& c : cases) {
        kit::HttpRequest request;
        request.url = c.url;
        request.timeout = c.timeout;
        const auto result = sendAndWait(client, request);
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().code, c.code) << c.name;
        EXPECT_FALSE(result.error().message.empty()) << c.name;
    }
}

TEST(CurlDataTask, RedirectsAreFollowedOverHttpsOnly) {
    TestHttpsServer server;
    server.setHandler([&](const TestHttpsServer::Request& request) {
        TestHttpsServer::Response response;
        if (request.target == "/old") {
            response.status = 302;
            response.headers = {{"Location", server.url("/new", "localhost")}};
        } else if (request.target == "/downgrade") {
            response.status = 302;
            response.headers = {
                {"Location", "http://127.0.0.1:" + std::to_string(server.port()) + "/new"}};
        } else {
            response.body = "arrived";
        }
        return response;
    });
    kit::CurlHttpClient client(trusting(server));

    kit::HttpRequest request;
    request.url = server.url("/old");
    const auto followed = sendAndWait(client, request);
    ASSERT_TRUE(followed.has_value()) << followed.error().message;
    EXPECT_EQ(followed->status, 200);
    EXPECT_EQ(followed->body, "arrived");

    request.url = server.url("/downgrade");
    const auto downgraded = sendAndWait(client, request);
    ASSERT_FALSE(downgraded.has_value());
    EXPECT_EQ(downgraded.error().code, CURLE_UNSUPPORTED_PROTOCOL);
}

TEST(CurlDataTask, ClientDestroyedMidRequestCompletesItPromptly) {
    TestHttpsServer server;
    server.setHandler([](const TestHttpsServer::Request&) {
        TestHttpsServer::Response response;
        response.body = "stuck";
        response.stallAfter = 0;
        return response;
    });
    std::promise<kit::HttpResult> done;
    auto client = std::make_unique<kit::CurlHttpClient>(trusting(server));
    kit::HttpRequest request;
    request.url = server.url("/");
    client->send(request, [&](kit::HttpResult result) { done.set_value(std::move(result)); });
    ASSERT_TRUE(testing_support::runMainQueueUntil([&] { return !server.requests().empty(); }));

    const auto before = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    auto future = done.get_future();
    ASSERT_EQ(future.wait_for(0s), std::future_status::ready);
    EXPECT_FALSE(future.get().has_value());
}
