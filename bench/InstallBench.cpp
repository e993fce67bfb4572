// The whole installation by tavo-install against plain tools doing the same work,
// measured in the same run on the same machine:
//
//   throughput  the download phase of tavo-install against `curl -o` of the same
//               URL on loopback nginx over HTTPS (goal: ratio at most 1.05)
//   progress    progress reports reaching the main thread per second of download
//               (goal: about 60 at most)
//   memory      peak resident memory of tavo-install over the whole installation
//               (goal: under 64 MiB)
//   unpacking   unpacking, checking and moving by tavo-install against a bare
//               `7zz x` of the same archive (goal: ratio at most 1.2), with the
//               share of it that the archive's listing (`7zz l -slt`, for the
//               free-space check) takes on its own
//   click       what a person waits for: from the start of tavo-install to the
//               launched application, against `curl -o` followed by `7zz x`
//               (goal: ratio at most 1.05)
//   proxy       the download phase through tinyproxy on loopback against
//               `curl -x` through the same proxy (goal: ratio at most 1.05)
//   resume      after tavo-install is stopped at about half of the download, the
//               bytes the server sends the next run against the bytes still
//               missing (goal: at most 1 MiB more), stopped by Ctrl-C and by SIGKILL
//
//     bench_Install [archive MiB (256)] [rounds (3)]
//
// Figures are medians over the rounds. A figure never fails the program; it
// exits non-zero only when a run does not install at all.
#include "e2e/support/ProxyServer.h"
#include "e2e/support/RunProgram.h"
#include "e2e/support/TavoInstallRun.h"
#include "e2e/support/TestDistribution.h"
#include "support/TestFolders.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using e2e::TavoInstallRun;
using e2e::TestDistribution;

namespace {

constexpr double mebibyte = 1024.0 * 1024.0;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_Install: %s\n", what.c_str());
    std::exit(1);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Writes back what earlier steps left in the page cache, so that no measurement
// pays for the writing of another.
void settle() {
    ::sync();
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Installation {
    double downloadSeconds = 0;
    double installSeconds = 0;
    double progressPerSecond = 0;
    double peakResidentBytes = 0;
};

class Bench {
public:
    Bench(const fs::path& root, std::size_t archiveMiB) : root_(root), distribution_(root / "d") {
        std::printf("making a signed sample of %zu MiB and packing it with 7zz...\n", archiveMiB);
        e2e::SampleArchive::Options options;
        options.payloadBytes = archiveMiB << 20;
        auto sample = distribution_.makeSample(options);
        distribution_.publish(sample);
        fs::remove_all(sample.folder());
        size_ = fs::file_size(distribution_.archive());
        // tavo-install trusts the system's authorities and the test's one; curl
        // is given the same, so both load the same trust store per transfer.
        std::ofstream bundle(curlAuthorities(), std::ios::binary);
        for (const fs::path& part :
             {fs::path("/etc/ssl/certs/ca-certificates.crt"), distribution_.authority().caFile()}) {
            std::ifstream in(part, std::ios::binary);
            bundle << in.rdbuf();
        }
    }

    std::uint64_t size() const { return size_; }

    // The download by curl, through the proxy when one is given.
    double curlSeconds(const std::optional<std::string>& proxy = std::nullopt) {
        const auto out = root_ / "curl.out";
        settle();
        const auto result = curl(out, proxy);
        fs::remove(out);
        return std::stod(result.out);
    }

    double extractorSeconds() {
        settle();
        const auto start = Clock::now();
        extract(distribution_.archive());
        return secondsSince(start);
    }

    // The listing tavo-install asks the extractor for before it unpacks.
    double listingSeconds() {
        settle();
        const auto start = Clock::now();
        const auto result =
            e2e::runProgram("/usr/bin/7zz", {"l", "-slt", distribution_.archive().string()});
        const double seconds = secondsSince(start);
        if (result.exitCode != 0) {
            fail("7zz l failed:\n" + result.transcript());
        }
        return seconds;
    }

    // What a person would do by hand: download the archive with curl, then
    // unpack it with 7zz.
    double curlThenExtractorSeconds() {
        const auto out = root_ / "curl.out";
        settle();
        const auto start = Clock::now();
        curl(out, std::nullopt);
        extract(out);
        const double seconds = secondsSince(start);
        fs::remove(out);
        return seconds;
    }

    // From the start of tavo-install to the installed application running: the
    // sample application's first act is to write its marker file.
    double clickToLaunchSeconds() {
        const auto home = root_ / "home";
        TavoInstallRun run(home);
        const auto marker = run.launchMarker();
        settle();
        const auto start = Clock::now();
        run.start(arguments({}, Launch::yes));
        for (;;) {
            std::error_code error;
            if (fs::file_size(marker, error) > 0 && !error) {
                break;
            }
            if (secondsSince(start) > 120) {
                fail("Tavo was not launched:\n" + run.finish().transcript());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double seconds = secondsSince(start);
        if (const auto result = run.finish(); result.exitCode != 0) {
            fail("tavo-install failed:\n" + result.transcript());
        }
        fs::remove_all(home);
        fs::remove_all(root_ / "Applications");
        return seconds;
    }

    // A whole installation without launching; through the proxy when one is
    // given.
    Installation install(const std::optional<std::string>& proxy = std::nullopt) {
        const auto home = root_ / "home";
        const auto timings = root_ / "timings.json";
        TavoInstallRun run(home);
        std::vector<std::string> more{"--timings", timings.string()};
        if (proxy) {
            more.insert(more.end(), {"--proxy", *proxy});
        }
        settle();
        const auto result = run.run(arguments(more));
        if (result.exitCode != 0) {
            fail("tavo-install failed:\n" + result.transcript());
        }
        std::ifstream in(timings);
        const auto report = nlohmann::json::parse(in);
        Installation installation;
        installation.downloadSeconds = report["downloadSeconds"].get<double>();
        installation.installSeconds = report["installSeconds"].get<double>();
        installation.progressPerSecond =
            report["progressDeliveries"].get<double>() / installation.downloadSeconds;
        installation.peakResidentBytes = report["peakResidentBytes"].get<double>();
        fs::remove_all(home);
        fs::remove_all(root_ / "Applications");
        return installation;
    }

    // Stops a run once half the archive is on disk, then runs again to the end.
    // Returns the bytes sent to the second run and the bytes that were missing.
    std::pair<double, double> resume(int signal) {
        const auto home = root_ / "home";
        TavoInstallRun run(home);
        const auto partial = run.workingDirectory() / "tavo-mac-full.dmg.partial";
        const auto earlier = distribution_.server().requests().size();
        run.start(arguments());
        for (;;) {
            std::error_code error;
            const auto onDisk = fs::file_size(partial, error);
            if (!error && onDisk >= size_ / 2) {
                break;
            }
            if (fs::exists(root_ / "Applications/Tavo.app")) {
                fail("the download ended before it could be stopped; use a bigger archive");
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        run.sendSignal(signal);
        run.finish();
        std::error_code error;
        const double kept = static_cast<double>(fs::file_size(partial, error));
        const double missing = static_cast<double>(size_) - (error ? 0 : kept);
        // nginx logs the stopped request once it notices the client is gone;
        // its bytes belong to the first run, not the second.
        for (int i = 0; i < 500 && distribution_.server().requests().size() == earlier; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const auto before = distribution_.server().requests().size();
        if (before != earlier + 1) {
            fail("the stopped request is not in nginx's log");
        }

        const auto result = run.run(arguments());
        if (result.exitCode != 0) {
            fail("tavo-install failed after being stopped:\n" + result.transcript());
        }
        double sent = 0;
        const auto requests = distribution_.server().requests();
        for (auto i = before; i < requests.size(); ++i) {
            sent += static_cast<double>(requests[i].bodyBytes);
        }
        fs::remove_all(home);
        fs::remove_all(root_ / "Applications");
        return {sent, missing};
    }

private:
    enum class Launch { no, yes };

    fs::path curlAuthorities() const { return root_ / "curl-authorities.pem"; }

    // Downloads the archive to out; curl's own figure of the transfer's time is
    // the result's output.
    e2e::ProgramResult curl(const fs::path& out, const std::optional<std::string>& proxy) const {
        std::vector<std::string> words{"-sS",          "--cacert",   curlAuthorities().string(),
                                       "-o",           out.string(), "-w",
                                       "%{time_total}"};
        if (proxy) {
            words.insert(words.end(), {"-x", *proxy});
        }
        words.push_back(distribution_.url());
        auto result = e2e::runProgram("/usr/bin/curl", words);
        std::error_code error;
        if (result.exitCode != 0 || fs::file_size(out, error) != size_) {
            fail("curl failed:\n" + result.transcript());
        }
        return result;
    }

    // Unpacks the application as tavo-install asks the extractor to, into a
    // folder that is removed again.
    void extract(const fs::path& archive) const {
        const auto folder = root_ / "7zz";
        fs::create_directories(folder);
        const auto result = e2e::runProgram(
            "/usr/bin/7zz", {"x", "-y", archive.string(), "Tavo Installer/Tavo.app", "-r"}, folder);
        if (result.exitCode != 0) {
            fail("7zz failed:\n" + result.transcript());
        }
        fs::remove_all(folder);
    }

    std::vector<std::string> arguments(std::vector<std::string> more = {},
                                       Launch launch = Launch::no) const {
        auto list = distribution_.installArguments();
        list.insert(list.end(), {"--applications-dir", (root_ / "Applications").string()});
        if (launch == Launch::no) {
            list.push_back("--no-launch");
        }
        list.insert(list.end(), more.begin(), more.end());
        return list;
    }

    fs::path root_;
    TestDistribution distribution_;
    std::uint64_t size_ = 0;
};

// Keeps every processor busy while it lives, as other programs on a loaded
// machine would: the installer's threads then wait for their turn.
class ProcessorLoad {
public:
    ProcessorLoad() {
        const unsigned count = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i) {
            threads_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
        }
    }
    ~ProcessorLoad() {
        stop_ = true;
        for (auto& thread : threads_) {
            thread.join();
        }
    }

private:
    std::atomic<bool> stop_ = false;
    std::vector<std::thread> threads_;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const std::size_t archiveMiB = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    if (archiveMiB < 8 || rounds < 1) {
        fail("usage: bench_Install [archive MiB, at least 8] [rounds]");
    }
    const auto home = testing_support::testHome();
    int status = 0;
    {
        const auto root = testing_support::makeTemporaryFolder("bench");
        Bench bench(root, archiveMiB);
        const e2e::ProxyServer proxyServer(root / "proxy", {});
        const std::string proxy = proxyServer.address();
        std::vector<double> curl, download, unpack, extractor, listing, progress, peak;
        std::vector<double> click, curlThenExtractor, curlProxy, downloadProxy;
        // Each pair is taken in turns, so that neither side always meets the
        // warmer caches or the same stretch of a busy machine.
        const auto pair = [](int round, const std::function<void()>& first,
                             const std::function<void()>& second) {
            if (round % 2 == 0) {
                first();
                second();
            } else {
                second();
                first();
            }
        };
        for (int round = 0; round < rounds; ++round) {
            Installation installation;
            pair(
                round, [&] { curl.push_back(bench.curlSeconds()); },
                [&] { installation = bench.install(); });
            pair(
                round, [&] { extractor.push_back(bench.extractorSeconds()); },
                [&] { listing.push_back(bench.listingSeconds()); });
            pair(
                round, [&] { curlProxy.push_back(bench.curlSeconds(proxy)); },
                [&] { downloadProxy.push_back(bench.install(proxy).downloadSeconds); });
            pair(
                round, [&] { curlThenExtractor.push_back(bench.curlThenExtractorSeconds()); },
                [&] { click.push_back(bench.clickToLaunchSeconds()); });
            download.push_back(installation.downloadSeconds);
            unpack.push_back(installation.installSeconds);
            progress.push_back(installation.progressPerSecond);
            peak.push_back(installation.peakResidentBytes);
            std::printf("round %d: download %.3f s (curl %.3f s), through the proxy %.3f s (curl "
                        "%.3f s), unpacking %.3f s (7zz x %.3f s, 7zz l %.3f s), click to launch "
                        "%.3f s (curl, 7zz x %.3f s)\n",
                        round + 1, download.back(), curl.back(), downloadProxy.back(),
                        curlProxy.back(), unpack.back(), extractor.back(), listing.back(),
                        click.back(), curlThenExtractor.back());
        }
        const auto [sentAfterInterrupt, missingAfterInterrupt] = bench.resume(SIGINT);
        const auto [sentAfterKill, missingAfterKill] = bench.resume(SIGKILL);
        const auto [sentAfterKillBusy, missingAfterKillBusy] = [&] {
            ProcessorLoad load;
            return bench.resume(SIGKILL);
        }();

        std::printf("\ninstalling a %.1f MiB archive from loopback nginx, medians of %d rounds\n",
                    static_cast<double>(bench.size()) / mebibyte, rounds);
        std::printf("throughput  tavo-install download %.3f s, curl -o %.3f s: ratio %.3f "
                    "(goal <= 1.05)\n",
                    median(download), median(curl), median(download) / median(curl));
        std::printf("            through tinyproxy: tavo-install download %.3f s, curl -x %.3f s: "
                    "ratio %.3f (goal <= 1.05)\n",
                    median(downloadProxy), median(curlProxy),
                    median(downloadProxy) / median(curlProxy));
        std::printf("progress    %.1f reports a second reach the main thread (goal <= about 60)\n",
                    median(progress));
        std::printf("memory      tavo-install peak %.1f MiB (goal < 64 MiB)\n",
                    *std::max_element(peak.begin(), peak.end()) / mebibyte);
        std::printf("unpacking   tavo-install unpack, check and move %.3f s, 7zz x %.3f s: ratio "
                    "%.3f (goal <= 1.2)\n",
                    median(unpack), median(extractor), median(unpack) / median(extractor));
        std::printf("            of which the listing for the free-space check, 7zz l -slt on its "
                    "own: %.3f s (%.2f of 7zz x)\n",
                    median(listing), median(listing) / median(extractor));
        std::printf("click       tavo-install from its start to Tavo running %.3f s, curl -o then "
                    "7zz x %.3f s: ratio %.3f (goal <= 1.05)\n",
                    median(click), median(curlThenExtractor),
                    median(click) / median(curlThenExtractor));
        std::printf("resume      after Ctrl-C at half: %.1f MiB sent for %.1f MiB missing, "
                    "%.2f MiB more (goal <= 1 MiB)\n",
                    sentAfterInterrupt / mebibyte, missingAfterInterrupt / mebibyte,
                    (sentAfterInterrupt - missingAfterInterrupt) / mebibyte);
        std::printf("            after SIGKILL at half: %.1f MiB sent for %.1f MiB missing, "
                    "%.2f MiB more (goal <= 1 MiB)\n",
                    sentAfterKill / mebibyte, missingAfterKill / mebibyte,
                    (sentAfterKill - missingAfterKill) / mebibyte);
        std::printf("            after SIGKILL at half, every processor busy: %.1f MiB sent for "
                    "%.1f MiB missing, %.2f MiB more (goal <= 1 MiB)\n",
                    sentAfterKillBusy / mebibyte, missingAfterKillBusy / mebibyte,
                    (sentAfterKillBusy - missingAfterKillBusy) / mebibyte);
    }
    std::error_code error;
    fs::remove_all(home, error);
    return status;
}
