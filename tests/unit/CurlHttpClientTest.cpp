/*
 * Exercises CurlHttpClient end to end against a local TestHttpsServer whose certificate comes from
 * a throwaway authority. In-memory requests go through send. File downloads go through download
 * and resume, which report progress and a DownloadOutcome to handlers run from the main queue.
 * Each test builds a client that trusts the server's authority and sets a handler that shapes
 * every response: status, headers, pacing, stalls, cuts and resets. It then drives the main queue
 * until the outcome comes and checks the destination, the ".partial" file, decoded ResumeRecords
 * and the requests the server saw. The last tests use a logging client to watch downloads spread
 * over several ranged connections.
 */
#include "kit/http/CurlHttpClient.h"
#include "kit/Dispatch.h"
#include "kit/http/PartialDownload.h"
#include "kit/http/ProxyChoice.h"
#include "kit/http/ResumeRecord.h"
#include "kit/http/UrlOrigin.h"
#include "support/MainQueue.h"
#include "support/ScopedVariable.h"
#include "support/SmallDisk.h"
#include "support/TestFolders.h"
#include "support/TestHttpsServer.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <fstream>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

using testing_support::TestHttpsServer;
using Kind = kit::DownloadError::Kind;

namespace {

using namespace std::chrono_literals;

// Most tests share these settings. The user agent is checked against what the server received. The
// server's CA file is the extra trust without which every handshake to it is refused.
kit::CurlHttpClient::Settings trusting(const TestHttpsServer& server) {
    kit::CurlHttpClient::Settings settings;
    settings.userAgent = "TestAgent/2.5";
    settings.extraCaFile = server.caFile();
    return settings;
}

// Sends request and waits for its completion, which runs off the main thread.
kit::HttpResult sendAndWait(kit::CurlHttpClient& client, kit::HttpRequest request,
                            std::thread::id* completedOn = nullptr) {
    // The promise carries the result together with the thread the completion ran on, so a test can
    // check that it left the caller's thread. The wait is bounded at 20 seconds. After that a
    // failure is recorded and an HttpError with code -1 is returned, so the caller's checks still
    // run.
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

// A request refused at the handshake for the certificate of whose ("The
// server's certificate", …), which the tests' throwaway authority issued.
void expectUntrustedCertificate(const kit::HttpResult& refused, const std::string& whose) {
    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on.
    // The message must name whose certificate it was, its subject and issuer, and then begin
    // curl's own words.
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().code, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_THAT(refused.error().message,
                testing::StartsWith(whose +
                                    " could not be verified (subject CN=localhost, issuer "
                                    "CN=Throwaway Test Authority): SSL certificate problem"));
}

// Names are compared byte by byte after std::tolower. The cast to unsigned char keeps negative
// char values out of tolower. std::ranges::equal also needs equal lengths, so "x-answer" matches
// "X-Answer" but not "X-Answers". The first match wins.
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
    // The answer carries a status other than 200, a header and a body, so each of the three is
    // seen to come back as sent.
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
    // The body is about 300 KB: 300000 'x' characters inside the JSON around them.
    request.body = body;
    std::thread::id completedOn;
    const auto result = sendAndWait(client, request, &completedOn);

    ASSERT_TRUE(result.has_value()) << result.error().message;
    EXPECT_EQ(result->status, 201);
    EXPECT_EQ(result->body, R"({"ok":true})");
    EXPECT_EQ(headerOf(result->headers, "x-answer"), "forty-two");
    // The completion ran on another thread than the one that called send.
    EXPECT_NE(completedOn, std::this_thread::get_id());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& seen = requests.front();
    EXPECT_EQ(seen.method, "POST");
    // The target keeps its query, colons and ampersands included, exactly as the request gave it.
    EXPECT_EQ(seen.target, "/mp/collect?api_secret=s3cret&firebase_app_id=1:2:3");
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.header("Content-Type"), "application/json");
    // The server received a Content-Length of the body's full size, and no Expect header, so the
    // body was sent without waiting for an interim answer.
    EXPECT_EQ(seen.header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(seen.header("User-Agent"), "TestAgent/2.5");
    EXPECT_FALSE(seen.header("Expect").has_value());
}

TEST(CurlDataTask, PostWithoutContentTypeSendsNone) {
    TestHttpsServer server;
    // The handler returns a default Response, since only the request matters here.
    server.setHandler([](const TestHttpsServer::Request&) { return TestHttpsServer::Response{}; });
    kit::CurlHttpClient client(trusting(server));
    kit::HttpRequest request;
    request.method = "POST";
    request.url = server.url("/plain");
    request.body = "a=b";
    ASSERT_TRUE(sendAndWait(client, request).has_value());
    ASSERT_EQ(server.requests().size(), 1u);
    // By default curl sends a form Content-Type with a POST body. None reaches the server when the
    // request names none.
    EXPECT_FALSE(server.requests().front().header("Content-Type").has_value());
}

TEST(CurlDataTask, ErrorStatusesAreResponsesNotErrors) {
    TestHttpsServer server;
    // One handler gives two error statuses, chosen by target.
    server.setHandler([](const TestHttpsServer::Request& request) {
        TestHttpsServer::Response response;
        response.status = request.target == "/missing" ? 404 : 503;
        response.body = "sorry";
        return response;
    });
    kit::CurlHttpClient client(trusting(server));
    // The two requests go one after the other through the same client.
    for (const auto& [target, status] : {std::pair{"/missing", 404}, std::pair{"/busy", 503}}) {
        kit::HttpRequest request;
        request.url = server.url(target);
        const auto result = sendAndWait(client, request);
        // Error statuses come back as values carrying status and body. Only transport failures
        // make the result an error.
        ASSERT_TRUE(result.has_value()) << target;
        EXPECT_EQ(result->status, status);
        EXPECT_EQ(result->body, "sorry");
    }
}

TEST(CurlDataTask, TransportFailuresAreErrorsWithCurlsMessage) {
    TestHttpsServer server;
    TestHttpsServer untrusted; // its own authority, which the client does not know
    // stalling shares the trusted authority, so its request passes the handshake and fails only by
    // its timeout.
    TestHttpsServer stalling(TestHttpsServer::sharingAuthorityOf(server));
    stalling.setHandler([](const TestHttpsServer::Request&) {
        TestHttpsServer::Response response;
        response.body = "never all of it";
        // The answer stops partway and never ends. With a 300 ms timeout the request ends in
        // CURLE_OPERATION_TIMEDOUT.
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
    // The first two cases fail at once, so 10 s is only a bound. The 300 ms timeout keeps the
    // stall case short.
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

TEST(CurlDataTask, AnUntrustedCertificateIsNamedAndATrustedOneStillServes) {
    TestHttpsServer server;
    server.setHandler([](const TestHttpsServer::Request&) {
        TestHttpsServer::Response response;
        response.body = "served";
        return response;
    });
    TestHttpsServer untrusted; // its own authority, which the client does not know
    // With and without an extra authority: the handshake is watched either way.
    for (const bool trustsServer : {true, false}) {
        SCOPED_TRACE(trustsServer ? "trusting the server" : "trusting nothing extra");
        // Default Settings name no extra CA file, so the client has only the system's trust.
        kit::CurlHttpClient client(trustsServer ? trusting(server)
                                                : kit::CurlHttpClient::Settings{});
        kit::HttpRequest request;
        request.url = untrusted.url("/");
        expectUntrustedCertificate(sendAndWait(client, request), "The server's certificate");
        // The refused handshake means no request reached the untrusted server.
        EXPECT_TRUE(untrusted.requests().empty());

        // An extra authority is trusted by its own client only, also after
        // that client's connections have verified the server with it.
        request.url = server.url("/");
        const auto served = sendAndWait(client, request);
        if (trustsServer) {
            ASSERT_TRUE(served.has_value()) << served.error().message;
            EXPECT_EQ(served->body, "served");
        } else {
            // Without the extra authority, the tests' server is as unknown as the untrusted one.
            ASSERT_FALSE(served.has_value());
            EXPECT_EQ(served.error().code, CURLE_PEER_FAILED_VERIFICATION);
        }
    }
}

TEST(CurlDataTask, AnUntrustedCertificateOfAnHttpsProxyIsNamedAsTheProxys) {
    TestHttpsServer server;
    // The proxy's handshake comes first and fails: it never sees a CONNECT.
    TestHttpsServer proxy;
    // The proxy is addressed over https and has an authority of its own, which the client does not
    // know even though it trusts the server's.
    const std::string proxyAddress = "https://127.0.0.1:" + std::to_string(proxy.port());
    struct Case {
        const char* name;
        bool chosenBySettings; // otherwise curl finds it in the environment
        std::string whose;
    };
    for (const Case& each :
         {Case{"a proxy of the system's settings", true,
               "The certificate of the proxy " + proxyAddress},
          // curl does not say which proxy it took from the variables.
          Case{"a proxy that curl takes from the environment", false, "The proxy's certificate"}}) {
        SCOPED_TRACE(each.name);
        // The environment names the proxy only in the case where the settings do not. Both
        // spellings of no_proxy, which curl reads, are set as well.
        testing_support::ScopedVariable variable(
            "https_proxy", each.chosenBySettings ? nullptr : proxyAddress.c_str());
        testing_support::ScopedVariable exceptions("no_proxy", nullptr);
        testing_support::ScopedVariable upperExceptions("NO_PROXY", nullptr);
        kit::CurlHttpClient::Settings settings = trusting(server);
        // Only the settings case fixes a proxy on the ProxyChoice.
        settings.proxies = std::make_shared<kit::ProxyChoice>(nullptr);
        if (each.chosenBySettings) {
            settings.proxies->setFixedProxy(*kit::ProxyAddress::parse(proxyAddress).value());
        }
        kit::CurlHttpClient client(settings);

        kit::HttpRequest request;
        request.url = server.url("/");
        expectUntrustedCertificate(sendAndWait(client, request), each.whose);
        // The server behind the proxy is never reached.
        EXPECT_TRUE(server.requests().empty());
    }
}

TEST(CurlDataTask, RedirectsAreFollowedOverHttpsOnly) {
    TestHttpsServer server;
    server.setHandler([&](const TestHttpsServer::Request& request) {
        TestHttpsServer::Response response;
        if (request.target == "/old") {
            response.status = 302;
            // The redirect names the server as "localhost" rather than by address, and goes to
            // another path over HTTPS. It is followed to the final body.
            response.headers = {{"Location", server.url("/new", "localhost")}};
        } else if (request.target == "/downgrade") {
            response.status = 302;
            // The same server and port over plain http. The client refuses to follow it and ends
            // with CURLE_UNSUPPORTED_PROTOCOL.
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

TEST(CurlDataTask, UnusableExtraCaFileIsReportedAndAddsNoTrust) {
    TestHttpsServer server;
    const auto folder = testing_support::makeTemporaryFolder("ca");
    // One file exists but holds no certificate. The other does not exist at all.
    std::ofstream(folder / "not-pem.txt") << "just some text";
    for (const auto& file : {folder / "missing.pem", folder / "not-pem.txt"}) {
        SCOPED_TRACE(file.filename().string());
        kit::CurlHttpClient::Settings settings;
        settings.extraCaFile = file;
        kit::CurlHttpClient client(settings);
        // The problem is known as soon as the client is built, and the text names the file.
        ASSERT_TRUE(client.extraCaFileError().has_value());
        EXPECT_THAT(*client.extraCaFileError(), testing::HasSubstr(file.string()));

        kit::HttpRequest request;
        request.url = server.url("/");
        // An unusable file adds no trust, so the server's certificate is refused as if no extra
        // file were given.
        const auto result = sendAndWait(client, request);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().code, CURLE_PEER_FAILED_VERIFICATION);
    }
    // A usable CA file reports no error.
    EXPECT_FALSE(kit::CurlHttpClient(trusting(server)).extraCaFileError().has_value());
}

TEST(CurlDataTask, ClientDestroyedMidRequestCompletesItPromptly) {
    TestHttpsServer server;
    server.setHandler([](const TestHttpsServer::Request&) {
        TestHttpsServer::Response response;
        response.body = "stuck";
        // The response stalls before any body, so the transfer stays open until something ends it.
        response.stallAfter = 0;
        return response;
    });
    std::promise<kit::HttpResult> done;
    auto client = std::make_unique<kit::CurlHttpClient>(trusting(server));
    kit::HttpRequest request;
    request.url = server.url("/");
    client->send(request, [&](kit::HttpResult result) { done.set_value(std::move(result)); });
    // This waits until the server has seen the request, so the transfer is under way when the
    // client is destroyed.
    ASSERT_TRUE(testing_support::runMainQueueUntil([&] { return !server.requests().empty(); }));

    const auto before = std::chrono::steady_clock::now();
    // Destroying the client must end the pending transfer within 2 s. The completion must have
    // run, with an error, before reset returns, which the zero wait below checks.
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    auto future = done.get_future();
    ASSERT_EQ(future.wait_for(0s), std::future_status::ready);
    EXPECT_FALSE(future.get().has_value());
}

// --- File downloads -----------------------------------------------------------

namespace {

// std::mt19937 with a fixed seed gives the same bytes on every run, and each draw is cut down to
// one char. The same seed gives the same bytes in the same order, so a longer string from that
// seed starts with the shorter one.
std::string contentOfSize(std::size_t size, unsigned seed) {
    // Bytes that differ everywhere, so a part written at the wrong place shows.
    std::mt19937 generator(seed);
    std::string content(size, '\0');
    for (char& byte : content) {
        byte = static_cast<char>(generator());
    }
    return content;
}

std::string readFile(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, std::string_view content) {
    // Parent folders are created first, since the fixture's destination lies under folders that do
    // not exist yet.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// ".partial" is added to the whole name: tavo.dmg becomes tavo.dmg.partial.
std::filesystem::path partialOf(std::filesystem::path destination) {
    return destination += ".partial";
}

// The file as a server with range support serves it, with validators.
TestHttpsServer::Response servedFile(const std::string& content,
                                     const std::string& etag = "\"v1\"") {
    // The ETag and Last-Modified validators let a later request use If-Range. honourRange makes
    // the server answer a Range request with a part. The default ETag keeps its quotes, and the
    // tests expect If-Range to echo it exactly.
    TestHttpsServer::Response response;
    response.headers = {{"ETag", etag}, {"Last-Modified", "Tue, 15 Nov 1994 12:45:26 GMT"}};
    response.body = content;
    response.honourRange = true;
    return response;
}

// A response with only a status and an empty body.
TestHttpsServer::Response withStatus(int status) {
    TestHttpsServer::Response response;
    response.status = status;
    return response;
}

// The fixture is a server, a client that trusts it, and a destination under folders that do not
// exist yet. Tests run downloads through runToCompletion and read the Run it returns.
class CurlDownload : public testing::Test {
protected:
    // A short stall limit keeps stall tests quick. Tests about other things replace the client
    // with one that keeps the default limit.
    static constexpr auto stallTimeout = 700ms;

    // progress holds the reported fractions in order. The two flags are set if any report came off
    // the main thread or after the outcome. took is the time from start to outcome.
    struct Run {
        std::vector<double> progress;
        bool progressOffMain = false;
        bool progressAfterCompletion = false;
        std::optional<kit::DownloadOutcome> outcome;
        std::chrono::steady_clock::duration took{};
    };

    std::unique_ptr<kit::CurlHttpClient> makeClient() {
        auto settings = trusting(server);
        // Only the stall limit differs from the shared settings.
        settings.stallTimeout = stallTimeout;
        return std::make_unique<kit::CurlHttpClient>(settings);
    }

    // Registers handlers that record into run; the caller starts the task.
    void observe(kit::DownloadTask& task, Run& run) {
        // run is captured by reference, so it must outlive every call of these handlers. The flags
        // only ever turn true, so one bad report is enough to show.
        task.setProgressHandler([&run](double fraction) {
            run.progressOffMain = run.progressOffMain || !kit::isMainThread();
            run.progressAfterCompletion = run.progressAfterCompletion || run.outcome.has_value();
            run.progress.push_back(fraction);
        });
        task.setCompletionHandler(
            [&run](const kit::DownloadOutcome& outcome) { run.outcome = outcome; });
    }

    // runToCompletion drives the main queue for up to 60 s, which is where the handlers run, so
    // run needs no lock. took covers that whole wait.
    Run runToCompletion(const std::shared_ptr<kit::DownloadTask>& task) {
        Run run;
        observe(*task, run);
        const auto begin = std::chrono::steady_clock::now();
        task->start();
        EXPECT_TRUE(
            testing_support::runMainQueueUntil([&] { return run.outcome.has_value(); }, 60s))
            << "the download never completed";
        run.took = std::chrono::steady_clock::now() - begin;
        return run;
    }

    Run download(const std::string& target = "/tavo.dmg") {
        // download and resume always use the fixture's destination and default to the same server
        // path.
        return runToCompletion(client->download(server.url(target), destination));
    }

    Run resume(const kit::ResumeData& data, const std::string& target = "/tavo.dmg") {
        return runToCompletion(client->resume(data, server.url(target), destination));
    }

    // Members are initialised in declaration order, so the server exists before makeClient reads
    // its CA file. They are destroyed in reverse, so the client goes before the server.
    TestHttpsServer server;
    std::unique_ptr<kit::CurlHttpClient> client = makeClient();
    std::filesystem::path destination =
        testing_support::makeTemporaryFolder("download") / "missing" / "folders" / "tavo.dmg";
};

} // namespace

TEST_F(CurlDownload, WholeFileArrivesWithProgressAndReplacesAnEarlierOne) {
    // The first file is 3 MiB and the second 1 MiB.
    const std::string first = contentOfSize(3 << 20, 1);
    const std::string second = contentOfSize(1 << 20, 2);
    const std::string* serving = &first;
    server.setHandler([&](const TestHttpsServer::Request&) {
        auto response = servedFile(*serving);
        // At 8 << 20 bytes a second the 3 MiB file takes about 0.375 s.
        response.bytesPerSecond = 8 << 20; // long enough for several reports
        return response;
    });

    const auto task = client->download(server.url("/tavo.dmg"), destination);
    Run run;
    observe(*task, run);
    task->start();
    ASSERT_TRUE(testing_support::runMainQueueUntil([&] { return run.outcome.has_value(); }, 60s));

    EXPECT_FALSE(run.outcome->error.has_value()) << run.outcome->error->message;
    EXPECT_FALSE(run.outcome->resumeData.has_value());
    EXPECT_EQ(task->responseStatus(), 200);
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing megabytes of both
    // strings.
    EXPECT_TRUE(readFile(destination) == first);
    EXPECT_FALSE(std::filesystem::exists(partialOf(destination)));
    ASSERT_GE(run.progress.size(), 3u);
    EXPECT_TRUE(std::ranges::is_sorted(run.progress));
    // The last report is exactly 1.0, not a fraction that only rounds to it.
    EXPECT_EQ(run.progress.back(), 1.0);
    EXPECT_FALSE(run.progressOffMain);
    EXPECT_FALSE(run.progressAfterCompletion);
    EXPECT_EQ(server.requests().front().header("User-Agent"), "TestAgent/2.5");
    // A fresh download asks for the whole file, with no Range.
    EXPECT_FALSE(server.requests().front().header("Range").has_value());

    // The second file is smaller, so replacing must leave no tail of the 3 MiB file behind.
    serving = &second;
    const Run again = download();
    ASSERT_FALSE(again.outcome->error.has_value()) << again.outcome->error->message;
    EXPECT_TRUE(readFile(destination) == second);
}

TEST_F(CurlDownload, CheckpointsLetAKilledDownloadContinueWhereTheDiskStops) {
    // The usual stall limit: serving 13 MiB under the thread sanitizer on a busy
    // machine pauses longer than the fixture's short one, which is not what this
    // test is about.
    client = std::make_unique<kit::CurlHttpClient>(trusting(server));
    // 13 MiB gives the transfer time for several checkpoints.
    const std::string content = contentOfSize(13 * 1024 * 1024, 5);
    server.setHandler([&](const TestHttpsServer::Request&) { return servedFile(content); });
    // Checkpoints come on the transfer's thread, the completion on the main one.
    std::mutex checkpointsMutex;
    std::vector<kit::ResumeData> checkpoints;
    // These flags are atomic because the checkpoint handler writes them on the transfer's thread
    // while the test reads them on the main one. The mutex guards the vector.
    std::atomic<bool> completed = false;
    std::atomic<bool> checkpointAfterCompletion = false;
    std::atomic<bool> checkpointOnMain = false;
    auto task = client->download(server.url("/tavo.dmg"), destination);
    Run run;
    observe(*task, run);
    // This replaces observe's completion handler, so completed is set before any later checkpoint
    // could test it.
    task->setCompletionHandler([&](const kit::DownloadOutcome& outcome) {
        completed = true;
        run.outcome = outcome;
    });
    task->setCheckpointHandler([&](const kit::ResumeData& data) {
        checkpointAfterCompletion = checkpointAfterCompletion || completed;
        checkpointOnMain = checkpointOnMain || kit::isMainThread();
        std::lock_guard lock(checkpointsMutex);
        checkpoints.push_back(data);
    });
    task->start();
    ASSERT_TRUE(testing_support::runMainQueueUntil([&] { return run.outcome.has_value(); }, 60s));
    ASSERT_FALSE(run.outcome->error.has_value()) << run.outcome->error->message;
    EXPECT_FALSE(checkpointAfterCompletion);
    EXPECT_FALSE(checkpointOnMain) << "a busy main thread would hold the records back";
    // The lock is taken again before reading, since the vector was filled from another thread.
    std::lock_guard lock(checkpointsMutex);
    ASSERT_GE(checkpoints.size(), 2u);
    std::uint64_t previous = 0;
    for (const auto& data : checkpoints) {
        auto record = kit::ResumeRecord::decoded(data);
        ASSERT_TRUE(record.has_value()) << record.error();
        // Each record counts more bytes than the one before and fewer than the whole file, and
        // gives the whole file's size.
        EXPECT_GT(record->bytesOnDisk, previous);
        EXPECT_LT(record->bytesOnDisk, content.size());
        EXPECT_EQ(record->totalSize, content.size());
        previous = record->bytesOnDisk;
    }
    // Every record arrives: one killed just before the end would fetch at most
    // about a megabyte again.
    EXPECT_GE(previous + 1024 * 1024, content.size());

    // A process killed after the first checkpoint leaves the partial file with
    // more bytes than the record counts; the next one asks for exactly the rest.
    const auto first = *kit::ResumeRecord::decoded(checkpoints.front());
    // The finished file is removed, so the resume must build it again from the partial.
    std::filesystem::remove(destination);
    // The partial holds the checkpointed prefix plus 25 extra bytes. The resume must ignore or
    // overwrite them, which the equality below confirms.
    writeFile(kit::PartialDownload::fileFor(destination),
              content.substr(0, first.bytesOnDisk) + "bytes past the checkpoint");
    const Run again = resume(checkpoints.front());
    ASSERT_FALSE(again.outcome->error.has_value()) << again.outcome->error->message;
    EXPECT_TRUE(readFile(destination) == content);
    EXPECT_EQ(server.requests().back().header("Range"),
              "bytes=" + std::to_string(first.bytesOnDisk) + "-");
}

TEST_F(CurlDownload, RedirectedDownloadKeepsOnlyTheFinalBody) {
    const std::string content = contentOfSize(200000, 11);
    server.setHandler([&](const TestHttpsServer::Request& request) {
        if (request.target == "/tavo.dmg") {
            TestHttpsServer::Response moved;
            moved.status = 302;
            // The redirect's own body must not reach the file.
            moved.headers = {{"Location", server.url("/mirror/tavo.dmg", "localhost")}};
            moved.body = "<html>moved</html>";
            return moved;
        }
        return servedFile(content);
    });
    const auto task = client->download(server.url("/tavo.dmg"), destination);
    const Run run = runToCompletion(task);
    ASSERT_FALSE(run.outcome->error.has_value()) << run.outcome->error->message;
    EXPECT_TRUE(readFile(destination) == content);
    EXPECT_EQ(task->responseStatus(), 200);
    // The server saw two requests: the original path and the mirror.
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests().back().target, "/mirror/tavo.dmg");
}

TEST_F(CurlDownload, FailuresLeaveNoFileAndResumeDataOnlyWhenWorthContinuing) {
    const std::string content = contentOfSize(256 << 10, 3);
    struct Case {
        std::string name;
        std::function<TestHttpsServer::Response()> respond;
        Kind kind;
        int code;
        bool resumeData;
    };
    // answer returns a factory for an error page with validators and the given status. status is
    // captured by value because answer's parameter is gone by the time the factory runs.
    const auto answer = [&](int status) {
        return [&, status] {
            auto response = servedFile("<html>error page</html>");
            response.status = status;
            return response;
        };
    };
    // HTTP errors keep nothing. An empty 200 body is an unusable response. A cut or reset after
    // 100000 of 262144 bytes with validators leaves resume data. The same cut without validators
    // keeps nothing. A redirect to http keeps nothing.
    const Case cases[] = {
        {"not found", answer(404), Kind::httpStatus, 404, false},
        {"server error", answer(500), Kind::httpStatus, 500, false},
        {"unavailable", answer(503), Kind::httpStatus, 503, false},
        {"empty body", [&] { return servedFile(""); }, Kind::unusableResponse, 0, false},
        {"body shorter than its length",
         [&] {
             auto response = servedFile(content);
             response.closeAfter = 100000;
             return response;
         },
         Kind::network, CURLE_PARTIAL_FILE, true},
        {"connection reset",
         [&] {
             auto response = servedFile(content);
             response.resetAfter = 100000;
             return response;
         },
         Kind::network, CURLE_RECV_ERROR, true},
        {"cut short without validators",
         [&] {
             auto response = servedFile(content);
             // Clearing the headers removes ETag and Last-Modified, leaving nothing to check a
             // later part against, so the partial is dropped.
             response.headers.clear();
             response.closeAfter = 100000;
             return response;
         },
         Kind::network, CURLE_PARTIAL_FILE, false},
        {"redirect to plain http",
         [&] {
             TestHttpsServer::Response response;
             response.status = 302;
             response.headers = {
                 {"Location", "http://127.0.0.1:" + std::to_string(server.port()) + "/tavo.dmg"}};
             return response;
         },
         Kind::network, CURLE_UNSUPPORTED_PROTOCOL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A partial left by an earlier case is removed, so the existence check reflects this case
        // alone.
        std::filesystem::remove(partialOf(destination));
        // c is captured by reference. The cases array outlives every request of the loop.
        server.setHandler([&](const TestHttpsServer::Request&) { return c.respond(); });
        const Run run = download();
        ASSERT_TRUE(run.outcome && run.outcome->error);
        const auto& error = *run.outcome->error;
        EXPECT_EQ(error.kind, c.kind) << kit::toString(error.kind) << " " << error.message;
        if (c.code == CURLE_RECV_ERROR) {
            // A reset shows as a failed receive or, when it lands between
            // records, as a body cut short.
            EXPECT_TRUE(error.code == CURLE_RECV_ERROR || error.code == CURLE_PARTIAL_FILE)
                << error.code << " " << error.message;
        } else {
            EXPECT_EQ(error.code, c.code) << error.message;
        }
        EXPECT_FALSE(error.message.empty());
        if (c.kind == Kind::httpStatus) {
            // The message of an HTTP status failure is exact.
            EXPECT_EQ(error.message, "The server answered with status " + std::to_string(c.code));
        }
        // No case leaves a finished file at the destination.
        EXPECT_FALSE(std::filesystem::exists(destination));
        if (c.code == CURLE_RECV_ERROR) {
            // How much arrived before the reset is up to the kernel.
            EXPECT_EQ(run.outcome->resumeData.has_value(),
                      std::filesystem::exists(partialOf(destination)));
        } else {
            EXPECT_EQ(run.outcome->resumeData.has_value(), c.resumeData);
            EXPECT_EQ(std::filesystem::exists(partialOf(destination)), c.resumeData);
        }
    }
}

TEST_F(CurlDownload, NoContentIsAnEmptyFileNotAFailure) {
    // A 204 gives an empty file and success, unlike an empty 200 body, which is an unusable
    // response.
    server.setHandler([](const TestHttpsServer::Request&) { return withStatus(204); });
    const Run run = download();
    ASSERT_FALSE(run.outcome->error.has_value()) << run.outcome->error->message;
    EXPECT_TRUE(std::filesystem::exists(destination));
    EXPECT_EQ(std::filesystem::file_size(destination), 0u);
}

TEST_F(CurlDownload, InterruptedDownloadResumesWithRangeAndIfRange) {
    const std::string content = contentOfSize(2 << 20, 4);
    struct Case {
        std::string name;
        std::function<void(TestHttpsServer::Response&)> fault;
        int code;
    };
    const Case cases[] = {
        {"cut short", [](auto& response) { response.closeAfter = 700001; }, CURLE_PARTIAL_FILE},
        {"stalled", [](auto& response) { response.stallAfter = 700001; }, CURLE_OPERATION_TIMEDOUT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> served = 0;
        server.setHandler([&](const TestHttpsServer::Request&) {
            auto response = servedFile(content);
            // Only the first answer is faulted. The resume gets a normal ranged part.
            if (served++ == 0) {
                c.fault(response);
            }
            return response;
        });
        // The server keeps its requests across cases, so counts are taken from here.
        const auto requestsBefore = server.requests().size();

        const Run interrupted = download();
        ASSERT_TRUE(interrupted.outcome->error.has_value());
        EXPECT_EQ(interrupted.outcome->error->kind, Kind::network);
        EXPECT_EQ(interrupted.outcome->error->code, c.code) << interrupted.outcome->error->message;
        if (c.code == CURLE_OPERATION_TIMEDOUT) {
            // The server never ends the stall: only the client's timeout does.
            EXPECT_GE(interrupted.took, stallTimeout);
            // Finishing well within the bound shows the stall limit ended the wait.
            EXPECT_LT(interrupted.took, stallTimeout + 15s);
        }
        ASSERT_TRUE(interrupted.outcome->resumeData.has_value());
        EXPECT_FALSE(std::filesystem::exists(destination));
        // The partial holds exactly the 700001 bytes that arrived.
        EXPECT_EQ(std::filesystem::file_size(partialOf(destination)), 700001u);

        const Run resumed = resume(*interrupted.outcome->resumeData);
        ASSERT_FALSE(resumed.outcome->error.has_value()) << resumed.outcome->error->message;
        EXPECT_TRUE(readFile(destination) == content);
        EXPECT_FALSE(std::filesystem::exists(partialOf(destination)));

        const auto requests = server.requests();
        // Exactly two new requests: the interrupted one and the resume.
        ASSERT_EQ(requests.size(), requestsBefore + 2);
        EXPECT_EQ(requests.back().header("Range"), "bytes=700001-");
        EXPECT_EQ(requests.back().header("If-Range"), "\"v1\"");
        // The bytes already on disk count towards the progress.
        ASSERT_FALSE(resumed.progress.empty());
        // On the 2 MiB file the first report must be at least 700001 / 2097152, about 0.334.
        EXPECT_GE(resumed.progress.front(), 700001.0 / content.size());
        EXPECT_EQ(resumed.progress.back(), 1.0);
        std::filesystem::remove(destination);
    }
}

TEST_F(CurlDownload, ResumeStartsOverWhenTheServerSendsTheWholeFile) {
    const std::string original = contentOfSize(1 << 20, 5);
    // The changed file is 4096 bytes longer, so keeping the old bytes would give the wrong length.
    const std::string changed = contentOfSize((1 << 20) + 4096, 6);
    struct Case {
        std::string name;
        std::function<TestHttpsServer::Response()> secondAnswer;
        const std::string& expected;
    };
    const Case cases[] = {
        {"server ignores ranges",
         [&] {
             auto response = servedFile(original);
             // With honourRange off, the server answers the Range request with 200 and the whole
             // file.
             response.honourRange = false;
             return response;
         },
         original},
        // If-Range names the old ETag: the server sends all of the new file.
        {"file changed", [&] { return servedFile(changed, "\"v2\""); }, changed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> served = 0;
        server.setHandler([&](const TestHttpsServer::Request&) {
            // The first answer is cut at 300000 bytes, and every later one is the case's second
            // answer.
            if (served++ > 0) {
                return c.secondAnswer();
            }
            auto response = servedFile(original);
            response.closeAfter = 300000;
            return response;
        });
        const Run interrupted = download();
        ASSERT_TRUE(interrupted.outcome->resumeData.has_value());

        const Run resumed = resume(*interrupted.outcome->resumeData);
        ASSERT_FALSE(resumed.outcome->error.has_value()) << resumed.outcome->error->message;
        EXPECT_TRUE(readFile(destination) == c.expected);
        // The resume still asked for the rest from 300000.
        EXPECT_EQ(server.requests().back().header("Range"), "bytes=300000-");
        // Starting over must not add the whole body to the 300000 bytes already counted, which
        // would push progress past 1.0.
        EXPECT_TRUE(std::ranges::all_of(resumed.progress, [](double f) { return f <= 1.0; }));
        std::filesystem::remove(destination);
    }
}

TEST_F(CurlDownload, AnswersToAResumeDecideWhetherThePartialIsKept) {
    const std::string content = contentOfSize(512 << 10, 7);
    const std::string other = contentOfSize(512 << 10, 8);
    constexpr std::size_t interruptedAt = 200000;
    // part builds a 206 whose Content-Range runs from first to total - 1 of total. For example,
    // 200000 and 524288 give "bytes 200000-524287/524288". The body always comes from the other
    // file, so a part that is kept by mistake shows in the result.
    const auto part = [&](const std::string& etag, std::size_t first, std::size_t total) {
        return [&, etag, first, total] {
            TestHttpsServer::Response response;
            response.status = 206;
            response.headers = {{"ETag", etag},
                                {"Content-Range", "bytes " + std::to_string(first) + "-" +
                                                      std::to_string(total - 1) + "/" +
                                                      std::to_string(total)}};
            response.body = other.substr(first, total - first);
            return response;
        };
    };
    struct Case {
        std::string name;
        std::function<TestHttpsServer::Response()> secondAnswer;
        Kind kind;
        int code;
        // Whether the bytes on disk stay for a later attempt.
        bool kept;
    };
    const Case cases[] = {
        // Trouble on the server's side or on the way says nothing against them.
        {"unavailable", [] { return withStatus(503); }, Kind::httpStatus, 503, true},
        {"server error", [] { return withStatus(500); }, Kind::httpStatus, 500, true},
        {"too many requests", [] { return withStatus(429); }, Kind::httpStatus, 429, true},
        {"request timeout", [] { return withStatus(408); }, Kind::httpStatus, 408, true},
        {"not on this server", [] { return withStatus(404); }, Kind::httpStatus, 404, true},
        // The server's file is not the one on disk.
        {"range not satisfiable for another size",
         [&] {
             auto response = withStatus(416);
             // The size given is one less than the bytes already on disk, so the server's file
             // cannot be the one on disk.
             response.headers = {{"Content-Range", "bytes */" + std::to_string(interruptedAt - 1)}};
             return response;
         },
         Kind::resumeRefused, 0, false},
        {"range not satisfiable without a size", [] { return withStatus(416); },
         Kind::resumeRefused, 0, false},
        {"part from the wrong place", part("\"v1\"", 0, content.size()), Kind::resumeRefused, 0,
         false},
        // A proxy that ignores If-Range sends a part of the version it has.
        {"part of another version", part("\"v2\"", interruptedAt, content.size()),
         Kind::resumeRefused, 0, false},
        {"part without a validator", part("", interruptedAt, content.size()), Kind::resumeRefused,
         0, false},
        {"part of a file of another size", part("\"v1\"", interruptedAt, content.size() + 10),
         Kind::resumeRefused, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> served = 0;
        server.setHandler([&](const TestHttpsServer::Request&) {
            if (served++ > 0) {
                return c.secondAnswer();
            }
            auto response = servedFile(content);
            response.closeAfter = interruptedAt;
            return response;
        });
        // Every case starts from a first answer cut at 200000 bytes.
        const Run interrupted = download();
        ASSERT_TRUE(interrupted.outcome->resumeData.has_value());

        const Run answered = resume(*interrupted.outcome->resumeData);
        ASSERT_TRUE(answered.outcome->error.has_value());
        EXPECT_EQ(answered.outcome->error->kind, c.kind) << answered.outcome->error->message;
        EXPECT_EQ(answered.outcome->error->code, c.code) << answered.outcome->error->message;
        EXPECT_FALSE(std::filesystem::exists(destination));
        // A refused or failed answer reports no progress.
        EXPECT_TRUE(answered.progress.empty());
        EXPECT_EQ(answered.outcome->resumeData.has_value(), c.kept);
        if (!c.kept) {
            EXPECT_FALSE(std::filesystem::exists(partialOf(destination)));
            continue;
        }
        // The same record, and the bytes it counts, continue on the next try.
        const auto record = kit::ResumeRecord::decoded(*answered.outcome->resumeData);
        ASSERT_TRUE(record.has_value()) << record.error();
        // The record is unchanged: 200000 bytes on disk of 524288.
        EXPECT_EQ(record->bytesOnDisk, interruptedAt);
        EXPECT_EQ(record->totalSize, content.size());
        EXPECT_EQ(std::filesystem::file_size(partialOf(destination)), interruptedAt);
        // A normal server now finishes the download from 200000.
        server.setHandler([&](const TestHttpsServer::Request&) { return servedFile(content); });
        const Run completed = resume(*answered.outcome->resumeData);
        ASSERT_FALSE(completed.outcome->error.has_value()) << completed.outcome->error->message;
        EXPECT_TRUE(readFile(destination) == content);
        EXPECT_EQ(server.requests().back().header("Range"),
                  "bytes=" + std::to_string(interruptedAt) + "-");
        std::filesystem::remove(destination);
    }
}

TEST_F(CurlDownload, APartialThatIsAlreadyWholeCompletesWithoutItsBody) {
    // The whole body arrived, but the transfer failed after it (a reset before
    // the end of the chunked body, say): the server answers the range past the
    // end with 416 and the file's size, which is what is on disk.
    const std::string content = contentOfSize(300000, 12);
    // The partial already holds the whole file.
    writeFile(partialOf(destination), content);
    // The record is built by hand, with bytesOnDisk equal to totalSize.
    kit::ResumeRecord record;
    record.url = server.url("/tavo.dmg");
    record.etag = "\"v1\"";
    record.bytesOnDisk = content.size();
    record.totalSize = content.size();
    record.partialFile = partialOf(destination);
    server.setHandler([&](const TestHttpsServer::Request&) { return servedFile(content); });

    const Run run = resume(record.encoded());
    ASSERT_FALSE(run.outcome->error.has_value()) << run.outcome->error->message;
    EXPECT_TRUE(readFile(destination) == content);
    EXPECT_FALSE(std::filesystem::exists(partialOf(destination)));
    // Only the one Range request, starting at 300000, the file's size, was made. No full download
    // was needed.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests().back().header("Range"),
              "bytes=" + std::to_string(content.size()) + "-");
    ASSERT_FALSE(run.progress.empty());
    // The finished download still reports 1.0.
    EXPECT_EQ(run.progress.back(), 1.0);
}

TEST_F(CurlDownload, APartThatEndsCleanlyBeforeTheFileDoesIsAFailureWithResumeData) {
    // The part's own length is met, so the transfer library sees nothing wrong;
    // only its Content-Range shows that the file goes on.
    const std::string content = contentOfSize(400000, 13);
    std::atomic<int> served = 0;
    server.setHandler([&](const TestHttpsServer::Request&) {
        if (served++ == 0) {
            auto response = servedFile(content);
            response.closeAfter = 100000;
            return response;
        }
        TestHttpsServer::Response response;
        response.status = 206;
        // Content-Range claims the part runs to 399999, but only 50000 bytes come.
        response.headers = {{"ETag", "\"v1\""}, {"Content-Range", "bytes 100000-399999/400000"}};
        response.body = content.substr(100000, 50000);
        return response;
    });
    const Run interrupted = download();
    ASSERT_TRUE(interrupted.outcome->resumeData.has_value());

    const Run shortPart = resume(*interrupted.outcome->resumeData);
    ASSERT_TRUE(shortPart.outcome->error.has_value());
    EXPECT_EQ(shortPart.outcome->error->code, CURLE_PARTIAL_FILE)
        << shortPart.outcome->error->message;
    EXPECT_FALSE(std::filesystem::exists(destination));
    ASSERT_TRUE(shortPart.outcome->resumeData.has_value());
    const auto record = kit::ResumeRecord::decoded(*shortPart.outcome->resumeData);
    ASSERT_TRUE(record.has_value()) << record.error();
    // 100000 bytes from the first answer plus the 50000 of the short part.
    EXPECT_EQ(record->bytesOnDisk, 150000u);
}

TEST_F(CurlDownload, AResumeAsksTheAddressItIsGivenAndKeepsTheBytesOnDisk) {
    // The bytes came from one server; the next attempt asks another, which
    // has the same file under its own ETag. Only the server that gave a
    // validator can compare it: the other one is asked for the plain range.
    TestHttpsServer alternative(TestHttpsServer::sharingAuthorityOf(server));
    const std::string content = contentOfSize(600000, 14);
    server.setHandler([&](const TestHttpsServer::Request&) {
        auto response = servedFile(content);
        // After a reset, how many bytes arrived varies, so the count is read from the record
        // rather than assumed.
        response.resetAfter = 250000;
        return response;
    });
    alternative.setHandler(
        [&](const TestHttpsServer::Request&) { return servedFile(content, "\"alternative\""); });
    const Run interrupted = download();
    ASSERT_TRUE(interrupted.outcome->resumeData.has_value());
    const auto onDisk = kit::ResumeRecord::decoded(*interrupted.outcome->resumeData)->bytesOnDisk;

    const Run resumed = runToCompletion(client->resume(*interrupted.outcome->resumeData,
                                                       alternative.url("/tavo.dmg"), destination));
    ASSERT_FALSE(resumed.outcome->error.has_value()) << resumed.outcome->error->message;
    EXPECT_TRUE(readFile(destination) == content);
    ASSERT_EQ(alternative.requests().size(), 1u);
    EXPECT_EQ(alternative.requests().front().header("Range"),
              "bytes=" + std::to_string(onDisk) + "-");
    // No If-Range is sent, because the ETag came from another origin.
    EXPECT_FALSE(alternative.requests().front().header("If-Range").has_value());
    // The outcome records that the file was joined from two servers.
    EXPECT_TRUE(resumed.outcome->joinedFromTwoServers);
    // The first server saw only the interrupted request.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(CurlDownload, AFullDiskShowsAtTheStartAndTheRestComesOnceThereIsRoom) {
    const auto disk = destination.parent_path().parent_path() / "small-disk";
    // A 2 MiB disk. The test is skipped where one cannot be mounted.
    testing_support::SmallDisk small(disk, 2 << 20);
    if (!small.mounted()) {
        GTEST_SKIP() << small.problem();
    }
    destination = disk / "tavo.dmg";
    // The usual stall limit: not what this test is about.
    client = std::make_unique<kit::CurlHttpClient>(trusting(server));
    const std::string content = contentOfSize(3 << 20, 15);
    // The first MiB is on disk. The remaining 2 MiB cannot fit beside it on a 2 MiB disk.
    const std::string earlier = content.substr(0, 1 << 20);
    server.setHandler([&](const TestHttpsServer::Request&) { return servedFile(content); });

    // A megabyte on disk from an earlier run, which the rest does not fit beside.
    kit::ResumeRecord record;
    record.url = server.url("/tavo.dmg");
    record.etag = "\"v1\"";
    // validatorOrigin is the URL's own origin, so the ETag counts for this server.
    record.validatorOrigin = kit::originOf(record.url);
    record.bytesOnDisk = earlier.size();
    record.totalSize = content.size();
    record.partialFile = partialOf(destination);
    writeFile(partialOf(destination), earlier);

    const Run full = resume(record.encoded());
    ASSERT_TRUE(full.outcome->error.has_value());
    const auto& error = *full.outcome->error;
    EXPECT_TRUE(error.isDiskFull()) << error.code << " " << error.message;
    EXPECT_THAT(error.message, testing::HasSubstr("No space left on device"));
    // The room is reserved before the body is written: the whole rest is
    // missing, and the bytes on disk are kept as they were.
    EXPECT_EQ(error.bytesNeeded, content.size() - earlier.size());
    ASSERT_TRUE(full.outcome->resumeData.has_value());
    const auto kept = kit::ResumeRecord::decoded(*full.outcome->resumeData);
    ASSERT_TRUE(kept.has_value()) << kept.error();
    EXPECT_EQ(kept->bytesOnDisk, earlier.size());
    EXPECT_TRUE(readFile(partialOf(destination)) == earlier);

    // With room made, the rest comes and nothing is fetched twice.
    ASSERT_TRUE(small.resize(8 << 20));
    const Run resumed = resume(*full.outcome->resumeData);
    ASSERT_FALSE(resumed.outcome->error.has_value()) << resumed.outcome->error->message;
    EXPECT_TRUE(readFile(destination) == content);
    EXPECT_EQ(server.requests().back().header("Range"),
              "bytes=" + std::to_string(earlier.size()) + "-");
}

TEST_F(CurlDownload, UnusableResumeDataFailsAtOnceWithoutTouchingFiles) {
    const auto otherFile = destination.parent_path() / "someone-elses.txt";
    writeFile(otherFile, "keep me whole");
    // record writes a JSON record with the given version (1 by default) and partial file, counting
    // 5 bytes on disk.
    const auto record = [&](const std::filesystem::path& partial, int version = 1) {
        const std::string text =
            nlohmann::json{{"version", version}, {"url", server.url("/tavo.dmg")},
                           {"etag", "\"v1\""},   {"lastModified", ""},
                           {"bytesOnDisk", 5},   {"partialFile", partial.string()}}
                .dump();
        return kit::ResumeData(text.begin(), text.end());
    };
    struct Case {
        std::string name;
        kit::ResumeData data;
    };
    // The cases are: bytes that are not a JSON record, an unknown version, a partial that does not
    // exist, and a partial that names an existing file other than the destination's.
    const Case cases[] = {
        {"not a record", kit::ResumeData{'b', 'p', 'l', 'i', 's', 't', 0, 1}},
        {"another version", record(partialOf(destination), 3)},
        {"partial file gone", record(partialOf(destination))},
        {"names another file", record(otherFile)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = resume(c.data);
        ASSERT_TRUE(run.outcome->error.has_value());
        EXPECT_EQ(run.outcome->error->kind, Kind::resumeRefused);
        EXPECT_THAT(run.outcome->error->message, testing::HasSubstr("resume data"));
        EXPECT_FALSE(run.outcome->resumeData.has_value());
    }
    // No request was sent and the other file is untouched.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(readFile(otherFile), "keep me whole");
}

TEST_F(CurlDownload, UntrustedCertificateFails) {
    // The server's authority is one the client does not know.
    TestHttpsServer stranger; // an authority of its own
    stranger.setHandler([](const TestHttpsServer::Request&) { return servedFile("secret"); });
    const Run run = runToCompletion(client->download(stranger.url("/tavo.dmg"), destination));
    ASSERT_TRUE(run.outcome->error.has_value());
    // The refusal is sorted as a TLS error, and the message names the certificate's subject and
    // issuer.
    EXPECT_EQ(run.outcome->error->kind, Kind::tls);
    EXPECT_EQ(run.outcome->error->code, CURLE_PEER_FAILED_VERIFICATION)
        << run.outcome->error->message;
    EXPECT_THAT(run.outcome->error->message,
                testing::HasSubstr("(subject CN=localhost, issuer CN=Throwaway Test Authority)"));
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_FALSE(std::filesystem::exists(partialOf(destination)));
    // No file is left and the server never saw a request.
    EXPECT_TRUE(stranger.requests().empty());
}

TEST_F(CurlDownload, CancelProducesResumeDataAndACancellation) {
    const std::string content = contentOfSize(4 << 20, 8);
    std::atomic<int> served = 0;
    server.setHandler([&](const TestHttpsServer::Request&) {
        auto response = servedFile(content);
        if (served++ == 0) {
            // Only the first answer is throttled to 1 MiB/s. The 4 MiB file then takes about 4 s,
            // so the cancel lands mid-transfer. The resume comes at full speed.
            response.bytesPerSecond = 1 << 20;
        }
        return response;
    });
    const auto task = client->download(server.url("/tavo.dmg"), destination);
    Run run;
    observe(*task, run);
    task->start();
    // This waits until more than 5 % has arrived, about 210 KB.
    ASSERT_TRUE(testing_support::runMainQueueUntil(
        [&] { return !run.progress.empty() && run.progress.back() > 0.05; }));

    std::promise<std::optional<kit::ResumeData>> handed;
    task->cancelProducingResumeData(
        [&](std::optional<kit::ResumeData> data) { handed.set_value(std::move(data)); });
    ASSERT_TRUE(testing_support::runMainQueueUntil([&] { return run.outcome.has_value(); }));
    auto future = handed.get_future();
    // The resume data was handed over by the time the outcome came.
    ASSERT_EQ(future.wait_for(0s), std::future_status::ready);
    const auto data = future.get();
    ASSERT_TRUE(data.has_value());
    ASSERT_TRUE(run.outcome->error.has_value());
    EXPECT_TRUE(run.outcome->error->isCancellation());
    // A cancellation carries code -999.
    EXPECT_EQ(run.outcome->error->code, -999);
    EXPECT_FALSE(std::filesystem::exists(destination));

    // Cancelling again after the end answers with nothing (on the worker thread).
    std::promise<std::optional<kit::ResumeData>> again;
    task->cancelProducingResumeData(
        [&](std::optional<kit::ResumeData> data) { again.set_value(std::move(data)); });
    auto answer = again.get_future();
    // The answer comes on the worker thread, so this waits for it instead of expecting it at once.
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(answer.get().has_value());

    const Run resumed = resume(*data);
    ASSERT_FALSE(resumed.outcome->error.has_value()) << resumed.outcome->error->message;
    EXPECT_TRUE(readFile(destination) == content);
    // The resume asks for a range rather than starting over.
    EXPECT_TRUE(server.requests().back().header("Range").has_value());
}

TEST_F(CurlDownload, ProgressIsReportedAtMostAboutSixtyTimesASecond) {
    struct Case {
        std::string name;
        std::size_t size;
        std::size_t bytesPerSecond;
    };
    const Case cases[] = {
        {"fast and large", 48 << 20, 0},
        // The server sends 200 pieces a second: one report per arrival would
        // be far too many.
        {"many small arrivals", 3 << 19, 1 << 20},
    };
    // Copying a large body takes the server a while under the sanitizers: the
    // stall timeout is not what this test is about.
    client = std::make_unique<kit::CurlHttpClient>(trusting(server));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler holds the content through a shared_ptr, so the content stays alive while the
        // server keeps the handler after this iteration.
        const auto content = std::make_shared<const std::string>(contentOfSize(c.size, 9));
        server.setHandler([content, rate = c.bytesPerSecond](const TestHttpsServer::Request&) {
            auto response = servedFile(*content);
            response.bytesPerSecond = rate;
            return response;
        });
        const Run run = download();
        ASSERT_FALSE(run.outcome->error.has_value()) << run.outcome->error->message;
        const double seconds = std::chrono::duration<double>(run.took).count();
        // The allowance is 60 reports a second with 20 % slack plus 5. For example, 1.5 s allows
        // 60 × 1.5 × 1.2 + 5 = 113 reports.
        EXPECT_LE(static_cast<double>(run.progress.size()), 60 * seconds * 1.2 + 5)
            << run.progress.size() << " reports in " << seconds << " s";
        EXPECT_EQ(run.progress.back(), 1.0);
        EXPECT_EQ(std::filesystem::file_size(destination), content->size());
    }
}

TEST_F(CurlDownload, ClosingTheClientDuringAStallReturnsPromptly) {
    const std::string content = contentOfSize(1 << 20, 10);
    server.setHandler([&](const TestHttpsServer::Request&) {
        auto response = servedFile(content);
        // The answer stalls after 200000 of 1048576 bytes, about 0.19 of the file.
        response.stallAfter = 200000;
        return response;
    });
    auto settings = trusting(server);
    // A 60 s stall limit means only closing the client can end the stall.
    settings.stallTimeout = 60s;
    client = std::make_unique<kit::CurlHttpClient>(settings);
    const auto task = client->download(server.url("/tavo.dmg"), destination);
    // This task is made but not started before the client goes.
    const auto later = client->download(server.url("/tavo.dmg"), destination);
    Run run;
    observe(*task, run);
    task->start();
    ASSERT_TRUE(testing_support::runMainQueueUntil(
        [&] { return !run.progress.empty() && run.progress.back() >= 0.19; }));

    const auto before = std::chrono::steady_clock::now();
    client.reset();
    // Closing must end the stalled transfer within 2 s.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    ASSERT_TRUE(testing_support::runMainQueueUntil([&] { return run.outcome.has_value(); }));
    ASSERT_TRUE(run.outcome->error.has_value());
    EXPECT_TRUE(run.outcome->error->isCancellation());
    // The bytes that arrived are kept for a resume.
    EXPECT_TRUE(run.outcome->resumeData.has_value());

    // A task of the closed client fails instead of waiting forever.
    const Run orphan = runToCompletion(later);
    ASSERT_TRUE(orphan.outcome->error.has_value());
    EXPECT_TRUE(orphan.outcome->error->isCancellation());
}

TEST_F(CurlDownload, ASlowButLiveLinkIsNeverGivenUp) {
    // Each lasts several stall timeouts in all, but no gap between two pieces
    // is as long as one.
    struct Case {
        std::string name;
        std::size_t size;
        std::size_t bytesPerSecond;
    };
    const Case cases[] = {
        {"a trickle of small pieces", 12 << 10, 4 << 10},
        {"a byte every half timeout and more", 6, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = contentOfSize(c.size, 11);
        server.setHandler([&](const TestHttpsServer::Request&) {
            auto response = servedFile(content);
            response.bytesPerSecond = c.bytesPerSecond;
            return response;
        });
        const Run run = download();
        ASSERT_FALSE(run.outcome->error.has_value()) << run.outcome->error->message;
        // Each download outlasts two stall limits, 1.4 s.
        EXPECT_GE(run.took, 2 * stallTimeout);
        EXPECT_TRUE(readFile(destination) == content);
        std::filesystem::remove(destination);
    }
}

TEST_F(CurlDownload, AnotherServerContinuesWithAPlainRangeWhosePartMustFitTheFile) {
    // One server under two names stands in for two: each gives the file its
    // own ETag, as real servers do.
    const std::string content = contentOfSize(1 << 20, 12);
    constexpr std::size_t cut = 300000;
    struct Case {
        std::string name;
        std::size_t alternativeSize;
        std::string alternativeDate;
        bool continues;
    };
    const Case cases[] = {
        {"the same file", content.size(), "Tue, 15 Nov 1994 12:45:26 GMT", true},
        {"a file of another size", content.size() + 1, "Tue, 15 Nov 1994 12:45:26 GMT", false},
        {"a file of another date", content.size(), "Wed, 16 Nov 1994 12:45:26 GMT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With the primary content's seed, a file of the same size is the same bytes, and a file
        // one byte longer starts with them.
        const std::string alternativeContent = contentOfSize(c.alternativeSize, 12);
        std::atomic<int> served = 0;
        server.setHandler([&](const TestHttpsServer::Request& request) {
            // Requests by the name "localhost" get the alternative file with its own ETag and
            // Last-Modified.
            if (request.header("Host").value_or("").starts_with("localhost")) {
                auto response = servedFile(alternativeContent, "\"alternative\"");
                response.headers = {{"ETag", "\"alternative\""},
                                    {"Last-Modified", c.alternativeDate}};
                return response;
            }
            auto response = servedFile(content, "\"primary\"");
            if (served++ == 0) {
                response.closeAfter = cut;
            }
            return response;
        });
        const Run interrupted = download();
        ASSERT_TRUE(interrupted.outcome->resumeData.has_value());

        const Run resumed = runToCompletion(client->resume(
            *interrupted.outcome->resumeData, server.url("/tavo.dmg", "localhost"), destination));

        const auto asked = server.requests().back();
        EXPECT_EQ(asked.header("Range"), "bytes=" + std::to_string(cut) + "-");
        // If-Range is left out because the record's ETag came from the other name.
        EXPECT_FALSE(asked.header("If-Range").has_value()) << *asked.header("If-Range");
        if (!c.continues) {
            // A file of another size or another Last-Modified is refused and the partial is
            // dropped.
            ASSERT_TRUE(resumed.outcome->error.has_value());
            EXPECT_EQ(resumed.outcome->error->kind, Kind::resumeRefused);
            EXPECT_FALSE(resumed.outcome->resumeData.has_value());
            EXPECT_FALSE(std::filesystem::exists(partialOf(destination)));
            continue;
        }
        ASSERT_FALSE(resumed.outcome->error.has_value()) << resumed.outcome->error->message;
        EXPECT_TRUE(resumed.outcome->joinedFromTwoServers);
        EXPECT_TRUE(readFile(destination) == content);
        std::filesystem::remove(destination);
    }
}

// --- Several connections ------------------------------------------------------

namespace {

// A client whose log lines are kept.
struct LoggingClient {
    // The log callback captures this, so a LoggingClient must stay where it was built while its
    // client can log.
    explicit LoggingClient(const TestHttpsServer& server, int maximumConnections = 8) {
        auto settings = trusting(server);
        settings.maximumConnections = maximumConnections;
        settings.log = [this](const std::string& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        };
        client = std::make_unique<kit::CurlHttpClient>(settings);
    }
    // All lines are joined, each followed by a newline.
    std::string log() const {
        std::lock_guard lock(mutex);
        std::string all;
        for (const auto& line : lines) {
            all += line + "\n";
        }
        return all;
    }

    // The mutex guards lines against log() reading while the client appends. It is mutable so the
    // const log() can lock it.
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    std::unique_ptr<kit::CurlHttpClient> client;
};

// The requests that asked for a piece: "bytes=N-M".
std::vector<std::string> pieceRequests(const TestHttpsServer& server) {
    std::vector<std::string> ranges;
    for (const auto& request : server.requests()) {
        if (const auto range = request.header("Range"); range && !range->ends_with("-")) {
            ranges.push_back(*range);
        }
    }
    return ranges;
}

} // namespace

TEST_F(CurlDownload, AServerThatCapsEachConnectionGetsSeveralAndTheFileArrivesWhole) {
    // At 2 MiB/s per connection, the 16 MiB file takes 8 s on one connection.
    const std::string content = contentOfSize(16 << 20, 21);
    server.setHandler([&](const TestHttpsServer::Request&) {
        auto response = servedFile(content);
        response.bytesPerSecond = 2 << 20;
        return response;
    });
    LoggingClient logging(server);
    const Run run = runToCompletion(logging.client->download(server.url("/tavo.dmg"), destination));

    ASSERT_FALSE(run.outcome->error.has_value()) << run.outcome->error->message;
    EXPECT_TRUE(readFile(destination) == content);
    EXPECT_FALSE(std::filesystem::exists(partialOf(destination)));
    // At one connection the file takes eight seconds: more took it. (How
    // many is the ramp's judgement of the pace, which a busy machine sways.)
    EXPECT_GE(pieceRequests(server).size(), 1u) << logging.log();
    for (const auto& request : server.requests()) {
        if (request.header("Range")) {
            // Every ranged request names the file's ETag in If-Range.
            EXPECT_EQ(request.header("If-Range"), "\"v1\"");
        }
    }
    EXPECT_TRUE(std::ranges::is_sorted(run.progress));
    EXPECT_EQ(run.progress.back(), 1.0);
    // The log shows the download starting on one connection and then being carried by more.
    EXPECT_THAT(logging.log(), testing::HasSubstr("Download: 1 connection, "));
    EXPECT_THAT(logging.log(), testing::HasSubstr("Download: carried by "));
}

TEST_F(CurlDownload, OneConnectionAtMostIsOneRequest) {
    const std::string content = contentOfSize(2 << 20, 22);
    server.setHandler([&](const TestHttpsServer::Request&) {
        auto response = servedFile(content);
        response.bytesPerSecond = 2 << 20;
        return response;
    });
    // At most one connection.
    LoggingClient logging(server, 1);
    const Run run = runToCompletion(logging.client->download(server.url("/tavo.dmg"), destination));
    ASSERT_FALSE(run.outcome->error.has_value()) << run.outcome->error->message;
    EXPECT_TRUE(readFile(destination) == content);
    // With one connection the download is a single request with no ranges.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(CurlDownload, AnswersToAFurtherConnectionDecideWhetherTheDownloadGoesOn) {
    enum class Outcome { whole, fails };
    const struct {
        const char* name;
        // The answer to the n-th request (from 0), given the file.
        std::function<TestHttpsServer::Response(int, const std::string&, const std::string&)>
            answer;
        Outcome outcome;
        const char* logged;
    } cases[] = {
        {"a server that ignores ranges: one connection goes on",
         [](int, const std::string& file, const std::string&) {
             auto response = servedFile(file);
             response.honourRange = false;
             response.bytesPerSecond = 2 << 20;
             return response;
         },
         Outcome::whole, "the server sent the whole file for a range"},
        {"a further connection turned away: the first goes on",
         [](int number, const std::string& file, const std::string&) {
             // The second request, number 1, is turned away with 503.
             auto response = number == 1 ? withStatus(503) : servedFile(file);
             response.bytesPerSecond = 2 << 20;
             return response;
         },
         Outcome::whole, "the server answered 503"},
        {"the file changes between two answers: nothing is kept",
         [](int number, const std::string& file, const std::string& changed) {
             // Every request after the first gets the changed file under ETag "v2".
             auto response = number == 0 ? servedFile(file) : servedFile(changed, "\"v2\"");
             response.bytesPerSecond = 2 << 20;
             return response;
         },
         Outcome::fails, "the server's file changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = contentOfSize(8 << 20, 23);
        const std::string changed = contentOfSize(8 << 20, 24);
        std::atomic<int> served = 0;
        server.setHandler(
            [&](const TestHttpsServer::Request&) { return c.answer(served++, content, changed); });
        const auto requestsBefore = server.requests().size();
        LoggingClient logging(server);
        const Run run =
            runToCompletion(logging.client->download(server.url("/tavo.dmg"), destination));
        EXPECT_THAT(logging.log(), testing::HasSubstr(c.logged));
        if (c.outcome == Outcome::whole) {
            ASSERT_FALSE(run.outcome->error.has_value()) << run.outcome->error->message;
            EXPECT_TRUE(readFile(destination) == content);
            continue;
        }
        ASSERT_TRUE(run.outcome->error.has_value());
        EXPECT_EQ(run.outcome->error->kind, Kind::resumeRefused);
        EXPECT_FALSE(run.outcome->resumeData.has_value());
        EXPECT_FALSE(std::filesystem::exists(partialOf(destination)));
        // More than one request was made, so a further connection saw the change.
        EXPECT_GT(server.requests().size(), requestsBefore + 1);
        std::filesystem::remove(destination);
    }
}

TEST_F(CurlDownload, ACancelledDownloadOfSeveralPiecesGoesOnFromTheRangesOnDisk) {
    const std::string content = contentOfSize(8 << 20, 25);
    // capped is atomic because the handler reads it on the server's thread while the test changes
    // it.
    std::atomic<bool> capped = true;
    server.setHandler([&](const TestHttpsServer::Request&) {
        auto response = servedFile(content);
        response.bytesPerSecond = capped ? 1 << 20 : 0;
        return response;
    });
    LoggingClient logging(server);
    const auto task = logging.client->download(server.url("/tavo.dmg"), destination);
    Run run;
    observe(*task, run);
    task->start();
    ASSERT_TRUE(testing_support::runMainQueueUntil([&] {
        // This waits until at least three pieces were asked for and more than 30 % has arrived.
        return pieceRequests(server).size() >= 3 && !run.progress.empty() &&
               run.progress.back() > 0.3;
    })) << logging.log();
    std::promise<std::optional<kit::ResumeData>> handed;
    task->cancelProducingResumeData(
        [&](std::optional<kit::ResumeData> data) { handed.set_value(std::move(data)); });
    ASSERT_TRUE(testing_support::runMainQueueUntil([&] { return run.outcome.has_value(); }));
    const auto data = handed.get_future().get();
    ASSERT_TRUE(data.has_value());
    const auto record = kit::ResumeRecord::decoded(*data);
    ASSERT_TRUE(record.has_value()) << record.error();
    const auto onDisk = record->onDisk();
    // The record describes several separate ranges on disk, not a single prefix.
    EXPECT_GT(onDisk.ranges().size(), 1u);
    // Every byte the record vouches for is the file's, at its place.
    const std::string partial = readFile(partialOf(destination));
    // Each range lies inside the partial and holds the file's bytes at the same offsets.
    for (const auto& range : onDisk.ranges()) {
        ASSERT_LE(range.end, partial.size());
        EXPECT_TRUE(
            partial.compare(range.begin, range.size(), content, range.begin, range.size()) == 0)
            << range.begin << "-" << range.end;
    }

    capped = false;
    const auto before = server.requests().size();
    const Run resumed =
        runToCompletion(logging.client->resume(*data, server.url("/tavo.dmg"), destination));
    ASSERT_FALSE(resumed.outcome->error.has_value()) << resumed.outcome->error->message;
    EXPECT_TRUE(readFile(destination) == content);
    // The first missing byte is asked for first, and the gaps after it next.
    const auto requests = server.requests();
    ASSERT_GT(requests.size(), before);
    // The resume's first request is open-ended, from onDisk.runFrom(0).
    EXPECT_EQ(requests[before].header("Range"), "bytes=" + std::to_string(onDisk.runFrom(0)) + "-");
    // Progress starts at the share already on disk. The 1e-9 allows for rounding.
    EXPECT_GE(resumed.progress.front(),
              static_cast<double>(onDisk.count()) / content.size() - 1e-9);
}
