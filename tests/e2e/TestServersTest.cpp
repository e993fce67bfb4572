// The stand-ins for the download servers behave as real ones where the
// installer relies on it: two servers of the same file (two ports of one
// nginx) give it two ETags, and each honours only its own in If-Range, while
// the file's Last-Modified is the same on both. A server told to ignore ranges
// or to limit a client's connections does so, and its log tells the
// connections apart.

#include "e2e/support/RunProgram.h"
#include "e2e/support/TestDistribution.h"
#include "support/LoopbackPorts.h"
#include "support/TestFolders.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using e2e::TestDistribution;

// The status line's code and the header fields of curl's answer to a GET.
struct Head {
    // The status stays 0 when curl printed no status line that could be read.
    int status = 0;
    // Names are stored in lower case; if a header repeats, only its last value is kept.
    std::map<std::string, std::string> fields;
};

// curl sends a GET that trusts the test authority's certificate, throws the body away into
// /dev/null and prints the response headers on stdout with "-D -". Each extra header is passed
// with its own -H.
Head fetchHead(const TestDistribution& distribution, std::uint16_t port,
               const std::vector<std::string>& headers = {}) {
    std::vector<std::string> arguments{"-sS",
                                       "-o",
                                       "/dev/null",
                                       "-D",
                                       "-",
                                       "--cacert",
                                       distribution.authority().caFile().string()};
    for (const auto& header : headers) {
        arguments.insert(arguments.end(), {"-H", header});
    }
    arguments.push_back("https://127.0.0.1:" + std::to_string(port) +
                        TestDistribution::downloadPath);
    const auto result = e2e::runProgram("/usr/bin/curl", arguments);
    Head head;
    std::istringstream lines(result.out);
    std::string line;
    // The first line is the status line, for example "HTTP/1.1 206 Partial Content": the number
    // after the first space is read, giving 206.
    std::getline(lines, line);
    std::istringstream(line.substr(line.find(' ') + 1)) >> head.status;
    while (std::getline(lines, line)) {
        // Lines with no colon, like the blank line that ends the headers, are skipped.
        if (const auto colon = line.find(':'); colon != std::string::npos) {
            // The value starts two characters after the colon, skipping the colon and one space,
            // and the carriage return of the CRLF line ending is dropped.
            auto value = line.substr(colon + 2);
            if (value.ends_with('\r')) {
                value.pop_back();
            }
            auto name = line.substr(0, colon);
            for (auto& c : name) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            head.fields[name] = value;
        }
    }
    return head;
}

} // namespace

TEST(TestServers, TwoPortsAreTwoServersWithAnETagEachAndOneLastModified) {
    const auto root = testing_support::makeTemporaryFolder("test-servers");
    TestDistribution::Options options;
    // One distribution serves one published file on two free loopback ports, and each port is
    // asked on its own.
    options.ports = {testing_support::freeLoopbackPort(), testing_support::freeLoopbackPort()};
    TestDistribution distribution(root, options);
    distribution.publish(distribution.makeSample());
    const auto first = fetchHead(distribution, options.ports[0]);
    const auto second = fetchHead(distribution, options.ports[1]);
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(second.status, 200);
    ASSERT_TRUE(first.fields.contains("etag") && second.fields.contains("etag"));
    EXPECT_NE(first.fields.at("etag"), second.fields.at("etag"));
    EXPECT_EQ(first.fields.at("last-modified"), second.fields.at("last-modified"));

    // Every case asks the second server for the range from byte 100 with an If-Range validator:
    // 206 means the validator matched and only part was sent, 200 means the whole file came back.
    const struct {
        const char* name;
        std::string validator;
        int status;
    } cases[] = {
        {"its own ETag", second.fields.at("etag"), 206},
        {"the other server's ETag", first.fields.at("etag"), 200},
        {"the file's Last-Modified", second.fields.at("last-modified"), 206},
    };
    for (const auto& [name, validator, status] : cases) {
        const auto head = fetchHead(distribution, options.ports[1],
                                    {"Range: bytes=100-", "If-Range: " + validator});
        EXPECT_EQ(head.status, status) << name;
    }
}

TEST(TestServers, ARangeIsAnsweredInPartUnlessTheServerIgnoresRanges) {
    const auto root = testing_support::makeTemporaryFolder("test-servers");
    const struct {
        bool ignoreRanges;
        int status;
    } cases[] = {{false, 206}, {true, 200}};
    // Each case gets its own folder, so the two distributions share no files.
    for (const auto& [ignoreRanges, status] : cases) {
        SCOPED_TRACE(ignoreRanges ? "ignoring ranges" : "honouring ranges");
        TestDistribution::Options options;
        options.ignoreRanges = ignoreRanges;
        TestDistribution distribution(root / (ignoreRanges ? "ignoring" : "honouring"), options);
        distribution.publish(distribution.makeSample());
        const auto head =
            fetchHead(distribution, distribution.server().port(), {"Range: bytes=100-"});
        EXPECT_EQ(head.status, status);
        const auto requests = distribution.server().requests();
        ASSERT_EQ(requests.size(), 1u);
        // The range is logged whether or not it is honoured. For a 10000-byte archive the body is
        // 9900 bytes when the answer is 206 and 10000 bytes when it is 200.
        EXPECT_EQ(requests[0].range, "bytes=100-");
        EXPECT_EQ(requests[0].bodyBytes,
                  fs::file_size(distribution.archive()) - (status == 206 ? 100 : 0));
    }
}

TEST(TestServers, AClientsConnectionsBeyondTheLimitAreAnswered503AndTheLogTellsConnectionsApart) {
    const auto root = testing_support::makeTemporaryFolder("test-servers");
    TestDistribution::Options options;
    // At most two connections at once from one client.
    options.connectionsPerClient = 2;
    // Slow enough that the transfers overlap for a second or two.
    options.bytesPerSecond = 48 * 1024;
    TestDistribution distribution(root, options);
    distribution.publish(distribution.makeSample());
    auto& server = distribution.server();
    EXPECT_EQ(server.openConnections(), 0u);

    // Three transfers at once, each on a connection of its own.
    std::vector<std::string> arguments{"-sS",
                                       "--cacert",
                                       distribution.authority().caFile().string(),
                                       "--parallel",
                                       "--parallel-immediate",
                                       "-w",
                                       "%{http_code}\\n"};
    // One curl run fetches the same URL three times, once for each of the three parallel
    // transfers.
    for (int i = 0; i < 3; ++i) {
        arguments.insert(arguments.end(), {"-o", "/dev/null", distribution.url()});
    }
    e2e::ProgramResult parallel;
    std::atomic<bool> done = false;
    // curl runs on a thread of its own, so this thread can watch openConnections while the
    // transfers are under way.
    std::thread transfers([&] {
        parallel = e2e::runProgram("/usr/bin/curl", arguments);
        done = true;
    });
    std::size_t mostOpen = 0;
    // Polling stops as soon as two connections are seen open or curl is done, whichever comes
    // first.
    while (!done && mostOpen < 2) {
        mostOpen = std::max(mostOpen, server.openConnections());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    transfers.join();
    ASSERT_EQ(parallel.exitCode, 0) << parallel.transcript();
    EXPECT_GE(mostOpen, 2u);

    // Then two in turn on one connection, which curl keeps for the second.
    const auto sequential = e2e::runProgram(
        "/usr/bin/curl", {"-sS", "--cacert", distribution.authority().caFile().string(), "-o",
                          "/dev/null", "-o", "/dev/null", distribution.url(), distribution.url()});
    ASSERT_EQ(sequential.exitCode, 0) << sequential.transcript();

    const auto requests = server.requests();
    // The log holds the three parallel requests first, then the two sequential ones.
    ASSERT_EQ(requests.size(), 5u);
    std::multiset<int> statuses;
    std::set<std::uint64_t> connections;
    for (std::size_t i = 0; i < 3; ++i) {
        statuses.insert(requests[i].status);
        connections.insert(requests[i].connection);
    }
    // Two transfers fit within the limit and are served; the third is turned away with 503. The
    // three are told apart by three different connection ids.
    EXPECT_EQ(statuses, (std::multiset<int>{200, 200, 503}));
    EXPECT_EQ(connections.size(), 3u);
    // The two sequential requests share one connection, and it is none of the three used by the
    // parallel ones.
    EXPECT_EQ(requests[3].connection, requests[4].connection);
    EXPECT_FALSE(connections.contains(requests[3].connection));
    // Once the clients are gone, nginx holds no connection of theirs.
    for (int i = 0; i < 250 && server.openConnections() > 0; ++i) {
        // The wait lasts at most 250 × 20 ms, that is 5 seconds, for nginx to drop the closed
        // connections.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(server.openConnections(), 0u);
}
