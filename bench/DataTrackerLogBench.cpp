// Times DataTracker::log from call to return, event by event, in two runs of the
// same process: the collection endpoint on a loopback HTTPS server that answers
// at once, and an endpoint whose connections are never answered. The caller
// must not feel the network, so the two medians should be close.
//
//     bench_DataTrackerLog [events]      (10000 by default)
#include "analytics/DataTracker.h"
#include "kit/http/CurlHttpClient.h"
#include "support/SilentListener.h"
#include "support/TestFolders.h"
#include "support/TestHttpsServer.h"

#include <QCoreApplication>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using analytics::DataTracker;
using analytics::GA4MPClient;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

struct Figures {
    double median = 0;
    double p99 = 0;
    double max = 0;
    double mean = 0;
};

double micros(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

Figures figuresOf(std::vector<Clock::duration> samples) {
    std::ranges::sort(samples);
    Figures figures;
    figures.median = micros(samples[samples.size() / 2]);
    figures.p99 = micros(samples[samples.size() * 99 / 100]);
    figures.max = micros(samples.back());
    Clock::duration total{};
    for (const auto sample : samples) {
        total += sample;
    }
    figures.mean = micros(total) / static_cast<double>(samples.size());
    return figures;
}

// The installer's tracker, released configuration, pointed at origin.
// received, when given, tells how many requests the peer has seen: the run then
// waits (up to 10 s) for all of them before its client goes, so that the figures
// were taken while the uploads really ran.
Figures run(const char* label, const std::string& origin, const std::filesystem::path& caFile,
            int events, const std::function<size_t()>& received = {}) {
    kit::CurlHttpClient::Settings http;
    http.extraCaFile = caFile;
    GA4MPClient::Configuration configuration;
    configuration.apiSecret = "BenchSecret-0123456789";
    configuration.firebaseAppID = "1:123456789012:ios:0123456789abcdef012345";
    configuration.origin = origin;
    http.connectTimeout = configuration.requestTimeout;
    configuration.http = std::make_shared<kit::CurlHttpClient>(http);
    configuration.defaultsFile = testing_support::makeTemporaryFolder("bench") / "defaults.conf";
    GA4MPClient client(configuration);
    DataTracker tracker(DataTracker::Sinks{
        [&client] -> GA4MPClient& { return client; },
        std::make_shared<analytics::AnalyticsSdk>(),
        [] { return std::string("9100000000"); },
    });
    tracker.configureSinks();

    const DataTracker::EventParameters parameters{{DataTracker::ParameterKey::result, "succeed"}};
    for (int i = 0; i < 100; ++i) {
        tracker.track(DataTracker::Event::install, true, parameters);
    }
    std::vector<Clock::duration> samples;
    samples.reserve(static_cast<size_t>(events));
    const auto start = Clock::now();
    for (int i = 0; i < events; ++i) {
        const auto before = Clock::now();
        tracker.track(DataTracker::Event::install, true, parameters);
        samples.push_back(Clock::now() - before);
    }
    const auto elapsed = Clock::now() - start;
    const Figures figures = figuresOf(std::move(samples));
    std::printf("%-11s %7d events in %7.1f ms: median %7.1f us, p99 %8.1f us, max %9.1f us, "
                "mean %7.1f us\n",
                label, events, micros(elapsed) / 1000, figures.median, figures.p99, figures.max,
                figures.mean);
    if (received) {
        const size_t expected = static_cast<size_t>(events) + 100;
        const auto deadline = Clock::now() + 10s;
        while (received() < expected && Clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        std::printf("%-11s the server received %zu of %zu requests %.1f ms after the first call\n",
                    label, received(), expected, micros(Clock::now() - start) / 1000);
    }
    std::fflush(stdout);
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    // A home of its own, so the log and the user defaults go to a throwaway folder.
    const auto home = testing_support::testHome();
    QCoreApplication application(argc, argv);
    const int events = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

    testing_support::TestHttpsServer server;
    server.setHandler([](const testing_support::TestHttpsServer::Request&) {
        testing_support::TestHttpsServer::Response response;
        response.status = 204;
        return response;
    });
    const auto loopback = run("loopback", "https://127.0.0.1:" + std::to_string(server.port()),
                              server.caFile(), events, [&] { return server.requests().size(); });

    testing_support::SilentListener silent(4096);
    const auto blackholed = run("blackholed", "https://127.0.0.1:" + std::to_string(silent.port()),
                                server.caFile(), events);

    std::printf("median blackholed / loopback: %.2f, p99 blackholed / loopback: %.2f\n",
                blackholed.median / loopback.median, blackholed.p99 / loopback.p99);
    server.stop();
    std::error_code error;
    std::filesystem::remove_all(home, error);
    return 0;
}
