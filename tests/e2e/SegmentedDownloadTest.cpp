// tavo-install's download over several connections at once, end to end: the
// real program against nginx on loopback, directly and through tinyproxy. A
// server that caps each connection's rate is met with several connections
// carrying ranges of the archive, and nothing is fetched twice; a server that
// ignores ranges or answers extra connections with 503 still delivers the
// archive over what it allows, with no retry spent; an archive replaced on the
// server while connections run is fetched again from its first byte and the
// new one installed; and a run killed while eight connections write leaves a
// record from which the next run fetches only what it does not list.

#include "e2e/support/ProxyServer.h"
#include "e2e/support/TavoInstallRun.h"
#include "e2e/support/TestDistribution.h"
#include "engine/signature/CodeSignature.h"
#include "support/FileFixtures.h"
#include "support/Occurrences.h"
#include "support/TestFolders.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using testing_support::occurrences;
using testing_support::readFile;
using namespace std::chrono_literals;
using e2e::NginxServer;
using e2e::ProxyServer;
using e2e::SampleArchive;
using e2e::TavoInstallRun;
using e2e::TestDistribution;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint64_t mebibyte = 1024 * 1024;
// Each connection's cap: slow enough that a second, fourth and eighth
// connection clearly pay, quick enough that a case takes a few seconds.
constexpr std::size_t capPerConnection = 2 * mebibyte;
// What a connection cut short may have been sent beyond what was used:
// the data in flight when it was stopped.
constexpr std::uint64_t slack = mebibyte;

enum class Route { direct, tinyproxy };

std::string routeName(Route route) {
    return route == Route::direct ? "Direct" : "ThroughTinyproxy";
}

void PrintTo(Route route, std::ostream* out) {
    *out << routeName(route);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::uint64_t bytesSent(const std::vector<NginxServer::Request>& requests, std::size_t from = 0) {
    std::uint64_t sent = 0;
    for (auto i = from; i < requests.size(); ++i) {
        sent += requests[i].bodyBytes;
    }
    return sent;
}

// The connections on which the server answered a range (206).
std::set<std::uint64_t> rangeConnections(const std::vector<NginxServer::Request>& requests) {
    std::set<std::uint64_t> connections;
    for (const auto& request : requests) {
        if (request.status == 206 && !request.range.empty()) {
            connections.insert(request.connection);
        }
    }
    return connections;
}

// What the resume record says is on disk, as the next run reads it.
struct Record {
    int version = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> finished;
    std::uint64_t bytesOnDisk = 0;
    std::uint64_t totalSize = 0;
};

// None while there is no record or it is half written.
std::optional<Record> readRecord(const fs::path& file) {
    const auto json = nlohmann::json::parse(readFile(file), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    Record record;
    record.version = json.value("version", 0);
    record.bytesOnDisk = json.value("bytesOnDisk", std::uint64_t{0});
    record.totalSize = json.value("totalSize", std::uint64_t{0});
    if (const auto finished = json.find("finished");
        finished != json.end() && finished->is_array()) {
        for (const auto& range : *finished) {
            if (range.is_array() && range.size() == 2) {
                record.finished.emplace_back(range[0].get<std::uint64_t>(),
                                             range[1].get<std::uint64_t>());
            }
        }
    }
    return record;
}

class SegmentedFixture : public testing::Test {
protected:
    void start(Route route, TestDistribution::Options options, std::size_t payloadBytes) {
        root = testing_support::makeTemporaryFolder("segmented");
        distribution = std::make_unique<TestDistribution>(root / "distribution", options);
        SampleArchive::Options sample;
        sample.payloadBytes = payloadBytes;
        distribution->publish(distribution->makeSample(sample));
        archiveSize = fs::file_size(distribution->archive());
        if (route == Route::tinyproxy) {
            proxy = std::make_unique<ProxyServer>(root / "proxy", ProxyServer::Options{});
        }
    }

    NginxServer& server() { return distribution->server(); }

    // The server's log, for the messages of failed expectations.
    std::string serverLog() {
        std::string text = "--- nginx: status, body bytes, connection, range\n";
        for (const auto& request : server().requests()) {
            text += std::to_string(request.status) + " " + std::to_string(request.bodyBytes) + " " +
                    std::to_string(request.connection) + " " + request.range + "\n";
        }
        return text;
    }

    std::vector<std::string> arguments() const {
        auto list = distribution->installArguments();
        list.insert(list.end(),
                    {"--applications-dir", (root / "Applications").string(), "--no-launch"});
        if (proxy) {
            list.insert(list.end(), {"--proxy", proxy->address()});
        }
        return list;
    }

    void expectInstalled(const e2e::ProgramResult& result, const TavoInstallRun& run,
                         const std::string& version) {
        ASSERT_EQ(result.exitCode, 0) << result.transcript() << run.log();
        const auto installed = root / "Applications/Tavo.app";
        const auto verified = engine::verifyCodeSignature(installed, distribution->key().publicKey);
        EXPECT_TRUE(verified.has_value()) << verified.error().message;
        EXPECT_EQ(readFile(installed / "Contents/Resources/version.txt"), version + "\n");
        for (const char* leftover :
             {"tavo-mac-full.dmg", "tavo-mac-full.dmg.partial", ".resumeData", ".unarchiving"}) {
            EXPECT_FALSE(fs::exists(run.workingDirectory() / leftover)) << leftover;
        }
    }

    // Every connection the server saw came through the proxy: none of the
    // extra ones went around it.
    void expectEveryConnectionThroughTheProxy() {
        if (!proxy) {
            return;
        }
        std::set<std::uint64_t> connections;
        for (const auto& request : server().requests()) {
            connections.insert(request.connection);
        }
        const auto tunnels =
            occurrences(proxy->log(), "CONNECT 127.0.0.1:" + std::to_string(server().port()) + " ");
        EXPECT_GE(tunnels, connections.size()) << proxy->log();
    }

    fs::path root;
    std::unique_ptr<TestDistribution> distribution;
    std::unique_ptr<ProxyServer> proxy;
    std::uint64_t archiveSize = 0;
};

// How a server treats the connections of one client, and what the download
// makes of it.
struct ServerCase {
    const char* name;
    std::size_t payloadBytes;
    std::size_t connectionsPerClient;
    bool ignoreRanges;
    // Connections on which a range was answered, at least.
    std::size_t leastRangeConnections;
    // Requests the server turned away with 503: some, but no more than this,
    // when it is not 0. Once refused, the count of connections holds: a
    // server that limits its clients is not asked again and again.
    long mostRefused;
};

const ServerCase serverCases[] = {
    // One connection would take twelve seconds.
    {"ACapOnEachConnectionIsMetWithSeveral", 24 * mebibyte, 0, false, 4, 0},
    {"AServerIgnoringRangesServesItOverOne", 8 * mebibyte, 0, true, 0, 0},
    // The step from two connections to four meets two refusals.
    {"ExtraConnectionsAnswered503LeaveItToTheOthers", 12 * mebibyte, 2, false, 1, 2},
};

void PrintTo(const ServerCase& c, std::ostream* out) {
    *out << c.name;
}

class SegmentedServerTest : public SegmentedFixture,
                            public testing::WithParamInterface<std::tuple<ServerCase, Route>> {};

TEST_P(SegmentedServerTest, installsWhatTheServerAllowsWithoutFetchingTwice) {
    const auto& [c, route] = GetParam();
    TestDistribution::Options options;
    options.bytesPerSecond = capPerConnection;
    options.connectionsPerClient = c.connectionsPerClient;
    options.ignoreRanges = c.ignoreRanges;
    start(route, options, c.payloadBytes);
    TavoInstallRun run(root / "home");

    const auto result = run.run(arguments());

    expectInstalled(result, run, "1.0");
    EXPECT_EQ(result.out.find("trying again"), std::string::npos)
        << "an extra connection's answer cost the attempt\n"
        << result.transcript() << run.log() << serverLog();
    const auto requests = server().requests();
    const auto sent = bytesSent(requests);
    std::cout << "sent " << sent << " bytes for an archive of " << archiveSize << " in "
              << requests.size() << " requests on " << rangeConnections(requests).size()
              << " connections answering ranges\n";
    EXPECT_LE(sent, archiveSize + slack) << "fetched twice\n" << serverLog();
    EXPECT_GE(rangeConnections(requests).size(), c.leastRangeConnections)
        << run.log() << serverLog();
    const auto whole = std::ranges::count_if(requests, [&](const NginxServer::Request& request) {
        return request.status == 200 && request.bodyBytes == archiveSize;
    });
    const auto refused = std::ranges::count_if(
        requests, [](const NginxServer::Request& request) { return request.status == 503; });
    if (c.ignoreRanges) {
        EXPECT_EQ(whole, 1) << "the archive did not come whole over one connection";
        EXPECT_TRUE(rangeConnections(requests).empty());
    }
    if (c.mostRefused == 0) {
        EXPECT_EQ(refused, 0) << serverLog();
    } else {
        EXPECT_GE(refused, 1) << "no extra connection was tried\n" << serverLog();
        EXPECT_LE(refused, c.mostRefused) << serverLog();
    }
    for (const auto& request : requests) {
        EXPECT_TRUE(request.status == 200 || request.status == 206 ||
                    (c.mostRefused > 0 && request.status == 503))
            << request.status << " to " << request.range;
    }
    expectEveryConnectionThroughTheProxy();
}

INSTANTIATE_TEST_SUITE_P(Servers, SegmentedServerTest,
                         testing::Combine(testing::ValuesIn(serverCases),
                                          testing::Values(Route::direct, Route::tinyproxy)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    routeName(std::get<1>(info.param));
                         });

class SegmentedDownloadTest : public SegmentedFixture, public testing::WithParamInterface<Route> {
protected:
    // Puts another archive in the published one's place as an upload does:
    // renamed over it, with a later modification time, so that nginx's ETag
    // and Last-Modified change while the connections that have the old file
    // open go on sending it.
    void replaceArchive(const fs::path& replacement) {
        const auto target = distribution->archive();
        const fs::path staged = target.string() + ".new";
        fs::copy_file(replacement, staged);
        fs::last_write_time(staged, fs::last_write_time(target) + 10s);
        fs::rename(staged, target);
    }
};

TEST_P(SegmentedDownloadTest, anArchiveReplacedWhileConnectionsRunIsFetchedAgainWhole) {
    constexpr std::size_t payloadBytes = 24 * mebibyte;
    TestDistribution::Options options;
    options.bytesPerSecond = capPerConnection;
    start(GetParam(), options, payloadBytes);
    std::error_code ignored;
    // The next version, as large to the byte where a sample comes out so:
    // then only the validators tell the two apart. 7zz's packing of the same
    // entries varies by a byte or two, so samples are made until one matches;
    // when none does in time, the sizes differ too, which the download must
    // notice all the same.
    const auto replacement = root / "next.dmg";
    for (std::uint64_t seed = 2; seed < 40 && fs::file_size(replacement, ignored) != archiveSize;
         ++seed) {
        SampleArchive::Options next;
        next.payloadBytes = payloadBytes;
        next.version = "2.0";
        next.seed = seed;
        const auto sample = distribution->makeSample(next);
        sample.pack(replacement);
        fs::remove_all(sample.folder());
    }
    ASSERT_TRUE(fs::exists(replacement));
    TavoInstallRun run(root / "home");

    run.start(arguments());
    ASSERT_TRUE(waitUntil([&] { return server().openConnections() >= 4; }, 30s))
        << "never four connections at once\n"
        << run.finish().transcript() << run.log();
    replaceArchive(replacement);
    const auto result = run.finish();

    expectInstalled(result, run, "2.0");
    EXPECT_EQ(occurrences(result.out, "Failed to download Tavo; trying again in "), 1u)
        << result.transcript() << run.log() << serverLog();
    expectEveryConnectionThroughTheProxy();
}

TEST_P(SegmentedDownloadTest, aRunKilledWhileEightConnectionsRunIsContinuedFromItsRecord) {
    // Half the cap: eight connections then run for a few seconds.
    TestDistribution::Options options;
    options.bytesPerSecond = capPerConnection / 2;
    start(GetParam(), options, 24 * mebibyte);
    TavoInstallRun run(root / "home");
    const auto recordFile = run.workingDirectory() / ".resumeData";

    run.start(arguments());
    ASSERT_TRUE(waitUntil([&] { return server().openConnections() >= 8; }, 30s))
        << "never eight connections at once\n"
        << run.finish().transcript() << run.log();
    // Then until the record lists the pieces of several connections and a
    // good part of the archive: enough that fetching it again would show.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto record = readRecord(recordFile);
            return record && record->finished.size() >= 4 && record->bytesOnDisk >= archiveSize / 3;
        },
        10s))
        << readFile(recordFile);
    run.sendSignal(SIGKILL);
    run.finish();
    // nginx logs a request when it lets its connection go: then all of the
    // killed run's are in its log.
    ASSERT_TRUE(waitUntil([&] { return server().openConnections() == 0; }, 20s));

    const auto recordText = readFile(recordFile);
    const auto record = readRecord(recordFile);
    ASSERT_TRUE(record) << recordText;
    EXPECT_EQ(record->version, 4);
    EXPECT_EQ(record->totalSize, archiveSize);
    std::uint64_t listed = 0;
    std::uint64_t end = 0;
    for (const auto& [from, to] : record->finished) {
        EXPECT_LE(end, from) << "ranges out of order or overlapping\n" << recordText;
        EXPECT_LT(from, to) << recordText;
        end = to;
        listed += to - from;
    }
    EXPECT_LE(end, archiveSize);
    EXPECT_EQ(record->bytesOnDisk, listed) << recordText;
    ASSERT_LT(listed, archiveSize) << "the download ended before the kill";
    const auto missing = archiveSize - listed;
    const auto before = server().requests().size();

    const auto result = run.run(arguments());

    expectInstalled(result, run, "1.0");
    const auto sent = bytesSent(server().requests(), before);
    std::cout << "after the kill, sent " << sent << " bytes for " << missing
              << " the record did not list, " << record->finished.size() << " ranges\n";
    EXPECT_LE(sent, missing + slack) << "fetched again beyond what the record lacked\n"
                                     << recordText << serverLog();
    expectEveryConnectionThroughTheProxy();
}

INSTANTIATE_TEST_SUITE_P(Routes, SegmentedDownloadTest,
                         testing::Values(Route::direct, Route::tinyproxy),
                         [](const testing::TestParamInfo<Route>& info) {
                             return routeName(info.param);
                         });

} // namespace
