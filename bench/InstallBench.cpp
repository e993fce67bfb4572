// The whole installation by tavo-install against plain tools doing the same work,
// measured in the same run on the same machine:
//
//   throughput  the download phase of tavo-install against `curl -o` of the same
//               URL on loopback nginx over HTTPS (goal: ratio at most 1.05), and
//               `aria2c -x8 -s8` (several connections) against the same curl
//   segmented   nginx capping each connection at 2 MiB/s: tavo-install's download
//               speed against `aria2c -x8 -s8` (goal: at least 0.9 times its
//               speed) and against `curl -o` (goal: at least 6 times), with the
//               connections that carried the archive. curl runs once (its pace
//               is the cap's); aria2c is given -k1M so that it splits the
//               archive eight ways, its strongest showing, and its time is its
//               whole run
//   progress    progress reports reaching the main thread per second of download
//               (goal: about 60 at most)
//   memory      peak resident memory of tavo-install over the whole installation
//               (goal: under 64 MiB), from loopback at full speed and from the
//               capped server, where it runs eight connections
//   unpacking   unpacking, checking and moving by tavo-install against a bare
//               `7zz x` of the same archive (goal: ratio at most 1.2), with the
//               share of it that the archive's listing (`7zz l -slt`, for the
//               free-space check) takes on its own
//   click       what a person waits for: from the start of tavo-install to the
//               launched application, against `curl -o` followed by `7zz x`
//               (goal: ratio at most 1.05); also the median of the rounds' own
//               ratios, each of two runs next to each other, which a machine
//               whose pace changes from minute to minute disturbs less
//   proxy       the download phase through tinyproxy on loopback against
//               `curl -x` through the same proxy (goal: ratio at most 1.05)
//   resume      after tavo-install is stopped, the bytes the server sends the
//               next run against the bytes the resume record did not list
//               (goal: at most 1 MiB more): stopped at about half of the
//               download by Ctrl-C and by SIGKILL, and there by SIGKILL while
//               eight connections run on the capped server
//
//     bench_Install [archive MiB (256)] [rounds (3)] [click]
//
// With "click", only the click figure is taken, for as many rounds as its
// spread needs, each round split into its parts: for tavo-install its
// download, its unpacking to the installed application, and the rest (the
// program's start, the launch); for the peer curl's run and 7zz's.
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
#include <poll.h>
#include <set>
#include <sys/inotify.h>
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

// The median of the ratios of values taken side by side.
double medianRatio(const std::vector<double>& values, const std::vector<double>& peers) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < values.size() && i < peers.size(); ++i) {
        ratios.push_back(values[i] / peers[i]);
    }
    return median(ratios);
}

// Tells when a file in a folder has been written and closed, without taking a
// processor from the programs being timed as polling would.
class FileWrites {
public:
    explicit FileWrites(const fs::path& folder) : fd_(inotify_init1(IN_CLOEXEC)) {
        if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
            fail("cannot watch " + folder.string());
        }
    }
    ~FileWrites() { ::close(fd_); }
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    // Until a file in the folder is written, or the time is up.
    void wait(std::chrono::milliseconds limit) const {
        pollfd watch{fd_, POLLIN, 0};
        if (poll(&watch, 1, static_cast<int>(limit.count())) > 0) {
            char events[4096];
            [[maybe_unused]] const auto read = ::read(fd_, events, sizeof events);
        }
    }

private:
    int fd_;
};

// The pace nginx allows each connection on the capped server.
constexpr std::size_t capPerConnection = 2 << 20;

// A run from the start of tavo-install to the launched application, with the
// parts tavo-install timed itself.
struct Click {
    double seconds = 0;
    double downloadSeconds = 0;
    double installSeconds = 0;
};

// curl -o then 7zz x, with the part curl took.
struct ByHand {
    double seconds = 0;
    double curlSeconds = 0;
};

struct Installation {
    double downloadSeconds = 0;
    double installSeconds = 0;
    double progressPerSecond = 0;
    double peakResidentBytes = 0;
    // The connections on which the server sent parts of the archive.
    std::size_t connections = 0;
};

// The bytes the server sent a run that continued a stopped one, and the bytes
// the stopped run's record did not list.
struct Refetch {
    double sent = 0;
    double missing = 0;
};

// The same archive on two servers: loopback at full speed, and one that caps
// each connection, as many download servers do.
enum class Server { plain, capped };

// When a run is stopped: at about half of the download, or there once eight
// connections run.
enum class StopAt { half, eightConnections };

e2e::NginxServer::Options cappedServer(const fs::path& documentRoot) {
    e2e::NginxServer::Options options;
    options.documentRoot = documentRoot;
    options.bytesPerSecond = capPerConnection;
    return options;
}

class Bench {
public:
    Bench(const fs::path& root, std::size_t archiveMiB)
        : root_(root), distribution_(root / "d"),
          // The distribution's document root: both serve the same file.
          capped_(distribution_.authority(), root / "capped", cappedServer(root / "d/www")) {
        std::printf("making a signed sample of %zu MiB and packing it with 7zz...\n", archiveMiB);
        e2e::SampleArchive::Options options;
        options.payloadBytes = archiveMiB << 20;
        auto sample = distribution_.makeSample(options);
        distribution_.publish(sample);
        fs::remove_all(sample.folder());
        size_ = fs::file_size(distribution_.archive());
        // tavo-install trusts the system's authorities and the test's one; curl
        // and aria2c are given the same, so all load the same trust store.
        std::ofstream bundle(authorities(), std::ios::binary);
        for (const fs::path& part :
             {fs::path("/etc/ssl/certs/ca-certificates.crt"), distribution_.authority().caFile()}) {
            std::ifstream in(part, std::ios::binary);
            bundle << in.rdbuf();
        }
    }

    std::uint64_t size() const { return size_; }

    // The download by curl, through the proxy when one is given.
    double curlSeconds(Server server = Server::plain,
                       const std::optional<std::string>& proxy = std::nullopt) {
        const auto out = root_ / "curl.out";
        settle();
        const auto result = curl(out, server, proxy);
        fs::remove(out);
        return std::stod(result.out);
    }

    // The download by aria2c over eight connections, into a folder of its own
    // that is removed again.
    double aria2cSeconds(Server server) {
        const auto folder = root_ / "aria2c";
        fs::create_directories(folder);
        settle();
        const auto start = Clock::now();
        const auto result = e2e::runProgram(
            "/usr/bin/aria2c",
            {"-x8", "-s8", "-k1M", "--ca-certificate=" + authorities().string(),
             "--dir=" + folder.string(), "--out=archive", "--file-allocation=falloc",
             "--allow-overwrite=true", "--auto-file-renaming=false", "--no-conf=true",
             "--console-log-level=warn", "--summary-interval=0", "--download-result=hide",
             url(server)},
            {}, transferTimeout(server));
        const double seconds = secondsSince(start);
        std::error_code error;
        if (result.exitCode != 0 || fs::file_size(folder / "archive", error) != size_) {
            fail("aria2c failed:\n" + result.transcript());
        }
        fs::remove_all(folder);
        return seconds;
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
    ByHand curlThenExtractor() {
        const auto out = root_ / "curl.out";
        settle();
        const auto start = Clock::now();
        curl(out, Server::plain, std::nullopt);
        ByHand run;
        run.curlSeconds = secondsSince(start);
        extract(out);
        run.seconds = secondsSince(start);
        fs::remove(out);
        return run;
    }

    // From the start of tavo-install to the installed application running: the
    // sample application's first act is to write its marker file.
    Click clickToLaunch() {
        const auto home = root_ / "home";
        const auto timings = root_ / "timings.json";
        TavoInstallRun run(home);
        const auto marker = run.launchMarker();
        const FileWrites written(marker.parent_path());
        settle();
        const auto start = Clock::now();
        run.start(arguments(Server::plain, {"--timings", timings.string()}, Launch::yes));
        for (;;) {
            std::error_code error;
            if (fs::file_size(marker, error) > 0 && !error) {
                break;
            }
            if (secondsSince(start) > 120) {
                fail("Tavo was not launched:\n" + run.finish().transcript());
            }
            written.wait(std::chrono::milliseconds(100));
        }
        Click click;
        click.seconds = secondsSince(start);
        if (const auto result = run.finish(); result.exitCode != 0) {
            fail("tavo-install failed:\n" + result.transcript());
        }
        std::ifstream in(timings);
        const auto report = nlohmann::json::parse(in);
        click.downloadSeconds = report["downloadSeconds"].get<double>();
        click.installSeconds = report["installSeconds"].get<double>();
        fs::remove_all(home);
        fs::remove_all(root_ / "Applications");
        return click;
    }

    // A whole installation without launching; through the proxy when one is
    // given.
    Installation install(Server which = Server::plain,
                         const std::optional<std::string>& proxy = std::nullopt) {
        const auto home = root_ / "home";
        const auto timings = root_ / "timings.json";
        TavoInstallRun run(home);
        std::vector<std::string> more{"--timings", timings.string()};
        if (proxy) {
            more.insert(more.end(), {"--proxy", *proxy});
        }
        const auto earlier = server(which).requests().size();
        settle();
        const auto result = run.run(arguments(which, more), transferTimeout(which));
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
        waitForLoggedRequests(which);
        std::set<std::uint64_t> connections;
        const auto requests = server(which).requests();
        for (auto i = earlier; i < requests.size(); ++i) {
            if (requests[i].status == 200 || requests[i].status == 206) {
                connections.insert(requests[i].connection);
            }
        }
        installation.connections = connections.size();
        fs::remove_all(home);
        fs::remove_all(root_ / "Applications");
        return installation;
    }

    // Stops a run with signal, then runs again to the end.
    Refetch resume(Server which, int signal, StopAt at) {
        const auto home = root_ / "home";
        TavoInstallRun run(home);
        const auto partial = run.workingDirectory() / "tavo-mac-full.dmg.partial";
        const auto record = run.workingDirectory() / ".resumeData";
        const auto start = Clock::now();
        run.start(arguments(which));
        for (;;) {
            if (onDisk(record, partial) >= static_cast<double>(size_) / 2 &&
                (at == StopAt::half || server(which).openConnections() >= 8)) {
                break;
            }
            if (fs::exists(root_ / "Applications/Tavo.app")) {
                fail("the download ended before it could be stopped; use a bigger archive");
            }
            if (secondsSince(start) > 120) {
                fail("never there:\n" + run.finish().transcript() + run.log());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        run.sendSignal(signal);
        run.finish();
        const double missing = static_cast<double>(size_) - onDisk(record, partial);
        // nginx logs each stopped request once it notices the client is gone;
        // their bytes belong to the first run, not the second.
        waitForLoggedRequests(which);
        const auto before = server(which).requests().size();

        const auto result = run.run(arguments(which), transferTimeout(which));
        if (result.exitCode != 0) {
            fail("tavo-install failed after being stopped:\n" + result.transcript());
        }
        waitForLoggedRequests(which);
        double sent = 0;
        const auto requests = server(which).requests();
        for (auto i = before; i < requests.size(); ++i) {
            sent += static_cast<double>(requests[i].bodyBytes);
        }
        fs::remove_all(home);
        fs::remove_all(root_ / "Applications");
        return {sent, missing};
    }

private:
    enum class Launch { no, yes };

    fs::path authorities() const { return root_ / "authorities.pem"; }

    e2e::NginxServer& server(Server which) {
        return which == Server::plain ? distribution_.server() : capped_;
    }

    std::string url(Server which) const {
        return which == Server::plain ? distribution_.url()
                                      : capped_.url(TestDistribution::downloadPath);
    }

    // Long enough for one connection at the capped server's pace.
    std::chrono::milliseconds transferTimeout(Server which) const {
        const auto seconds = which == Server::plain ? 0 : 2 * size_ / capPerConnection;
        return std::chrono::seconds(120 + seconds);
    }

    // Until nginx has let go of every connection, and so logged its request.
    void waitForLoggedRequests(Server which) {
        const auto start = Clock::now();
        while (server(which).openConnections() > 0) {
            if (secondsSince(start) > 30) {
                fail("nginx still holds connections of a run that has ended");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The resume record's ranges, when it lists them.
    static std::optional<nlohmann::json> finishedRanges(const fs::path& record) {
        std::ifstream in(record);
        const auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("finished") ||
            !json["finished"].is_array()) {
            return std::nullopt;
        }
        return json["finished"];
    }

    // What a run has on disk as the next run finds it: the sum of the finished
    // ranges of a record that lists them; else the partial file's size, as a
    // download that writes from the first byte onwards leaves it, but nothing
    // for a file of the archive's size with no record yet (preallocated, none
    // of it known to be written).
    double onDisk(const fs::path& record, const fs::path& partial) const {
        if (const auto ranges = finishedRanges(record)) {
            double listed = 0;
            for (const auto& range : *ranges) {
                listed += range[1].get<double>() - range[0].get<double>();
            }
            return listed;
        }
        std::error_code error;
        const auto size = fs::file_size(partial, error);
        if (error || (size == size_ && !fs::exists(record))) {
            return 0;
        }
        return static_cast<double>(size);
    }

    // Downloads the archive to out; curl's own figure of the transfer's time is
    // the result's output.
    e2e::ProgramResult curl(const fs::path& out, Server which,
                            const std::optional<std::string>& proxy) const {
        std::vector<std::string> words{"-sS",        "--cacert", authorities().string(), "-o",
                                       out.string(), "-w",       "%{time_total}"};
        if (proxy) {
            words.insert(words.end(), {"-x", *proxy});
        }
        words.push_back(url(which));
        auto result = e2e::runProgram("/usr/bin/curl", words, {}, transferTimeout(which));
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

    std::vector<std::string> arguments(Server which, std::vector<std::string> more = {},
                                       Launch launch = Launch::no) const {
        auto list = distribution_.installArguments();
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            if (list[i] == "--download-url" || list[i] == "--alternative-url") {
                list[i + 1] = url(which);
            }
        }
        list.insert(list.end(), {"--applications-dir", (root_ / "Applications").string()});
        if (launch == Launch::no) {
            list.push_back("--no-launch");
        }
        list.insert(list.end(), more.begin(), more.end());
        return list;
    }

    fs::path root_;
    TestDistribution distribution_;
    e2e::NginxServer capped_;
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
    const bool clickOnly = argc > 3 && std::string(argv[3]) == "click";
    if (archiveMiB < 8 || rounds < 1 || (argc > 3 && !clickOnly) || argc > 4) {
        fail("usage: bench_Install [archive MiB, at least 8] [rounds] [click]");
    }
    // The tests' home folder goes as main returns.
    struct Removed {
        fs::path folder;
        ~Removed() {
            std::error_code error;
            fs::remove_all(folder, error);
        }
    } const home{testing_support::testHome()};
    {
        const auto root = testing_support::makeTemporaryFolder("bench");
        Bench bench(root, archiveMiB);
        const e2e::ProxyServer proxyServer(root / "proxy", {});
        const std::string proxy = proxyServer.address();
        std::vector<double> curl, aria2c, download, unpack, extractor, listing, progress, peak;
        std::vector<double> click, curlThenExtractor, curlProxy, downloadProxy;
        std::vector<double> cappedDownload, cappedAria2c, cappedPeak, cappedConnections;
        // The steps of a round are taken in turns, each round starting with
        // another, so that none always meets the warmer caches or the same
        // stretch of a busy machine.
        const auto inTurns = [](int round, const std::vector<std::function<void()>>& steps) {
            for (std::size_t i = 0; i < steps.size(); ++i) {
                steps[(i + static_cast<std::size_t>(round)) % steps.size()]();
            }
        };
        const auto clickRound = [&](int round) {
            Click clicked;
            ByHand byHand;
            inTurns(round, {[&] { byHand = bench.curlThenExtractor(); },
                            [&] {
                                clicked = bench.clickToLaunch();
                            }});
            click.push_back(clicked.seconds);
            curlThenExtractor.push_back(byHand.seconds);
            return std::pair{clicked, byHand};
        };
        const auto printClick = [&] {
            std::printf("click       tavo-install from its start to Tavo running %.3f s, curl -o "
                        "then 7zz x %.3f s: ratio %.3f (goal <= 1.05); round by round, the median "
                        "ratio %.3f\n",
                        median(click), median(curlThenExtractor),
                        median(click) / median(curlThenExtractor),
                        medianRatio(click, curlThenExtractor));
        };
        if (clickOnly) {
            for (int round = 0; round < rounds; ++round) {
                const auto [clicked, byHand] = clickRound(round);
                std::printf(
                    "round %d: click %.3f s (download %.3f s, unpacking to installed "
                    "%.3f s, the rest %.3f s), curl -o then 7zz x %.3f s (curl %.3f s, "
                    "7zz x %.3f s)\n",
                    round + 1, clicked.seconds, clicked.downloadSeconds, clicked.installSeconds,
                    clicked.seconds - clicked.downloadSeconds - clicked.installSeconds,
                    byHand.seconds, byHand.curlSeconds, byHand.seconds - byHand.curlSeconds);
            }
            std::printf("\ninstalling a %.1f MiB archive from loopback nginx, medians of %d "
                        "rounds\n",
                        static_cast<double>(bench.size()) / mebibyte, rounds);
            printClick();
            return 0;
        }
        // One connection on the capped server goes at the cap: once is enough.
        std::printf("curl on the server capping each connection at %.1f MiB/s...\n",
                    capPerConnection / mebibyte);
        const double cappedCurl = bench.curlSeconds(Server::capped);
        for (int round = 0; round < rounds; ++round) {
            Installation installation;
            Installation capped;
            inTurns(round, {[&] { curl.push_back(bench.curlSeconds()); },
                            [&] { installation = bench.install(); },
                            [&] {
                                aria2c.push_back(bench.aria2cSeconds(Server::plain));
                            }});
            inTurns(round, {[&] { capped = bench.install(Server::capped); },
                            [&] {
                                cappedAria2c.push_back(bench.aria2cSeconds(Server::capped));
                            }});
            inTurns(round, {[&] { extractor.push_back(bench.extractorSeconds()); },
                            [&] {
                                listing.push_back(bench.listingSeconds());
                            }});
            inTurns(round, {[&] { curlProxy.push_back(bench.curlSeconds(Server::plain, proxy)); },
                            [&] {
                                downloadProxy.push_back(
                                    bench.install(Server::plain, proxy).downloadSeconds);
                            }});
            clickRound(round);
            download.push_back(installation.downloadSeconds);
            unpack.push_back(installation.installSeconds);
            progress.push_back(installation.progressPerSecond);
            peak.push_back(installation.peakResidentBytes);
            cappedDownload.push_back(capped.downloadSeconds);
            cappedPeak.push_back(capped.peakResidentBytes);
            cappedConnections.push_back(static_cast<double>(capped.connections));
            std::printf("round %d: download %.3f s (curl %.3f s, aria2c %.3f s), capped %.3f s on "
                        "%zu connections (aria2c %.3f s), through the proxy %.3f s (curl %.3f s), "
                        "unpacking %.3f s (7zz x %.3f s, 7zz l %.3f s), click to launch %.3f s "
                        "(curl, 7zz x %.3f s)\n",
                        round + 1, download.back(), curl.back(), aria2c.back(),
                        cappedDownload.back(), capped.connections, cappedAria2c.back(),
                        downloadProxy.back(), curlProxy.back(), unpack.back(), extractor.back(),
                        listing.back(), click.back(), curlThenExtractor.back());
        }
        const auto afterInterrupt = bench.resume(Server::plain, SIGINT, StopAt::half);
        const auto afterKill = bench.resume(Server::plain, SIGKILL, StopAt::half);
        const auto afterKillBusy = [&] {
            ProcessorLoad load;
            return bench.resume(Server::plain, SIGKILL, StopAt::half);
        }();
        const auto afterKillOfEight =
            bench.resume(Server::capped, SIGKILL, StopAt::eightConnections);

        const double size = static_cast<double>(bench.size());
        const auto speed = [size](double seconds) {
            return size / seconds / mebibyte;
        };
        std::printf("\ninstalling a %.1f MiB archive from loopback nginx, medians of %d rounds\n",
                    size / mebibyte, rounds);
        std::printf("throughput  tavo-install download %.3f s, curl -o %.3f s: ratio %.3f "
                    "(goal <= 1.05)\n",
                    median(download), median(curl), median(download) / median(curl));
        std::printf("            aria2c -x8 -s8 %.3f s: ratio to curl -o %.3f\n", median(aria2c),
                    median(aria2c) / median(curl));
        std::printf("            through tinyproxy: tavo-install download %.3f s, curl -x %.3f s: "
                    "ratio %.3f (goal <= 1.05)\n",
                    median(downloadProxy), median(curlProxy),
                    median(downloadProxy) / median(curlProxy));
        std::printf("segmented   each connection capped at %.1f MiB/s: tavo-install %.2f MiB/s "
                    "(on %.0f connections), aria2c -x8 -s8 %.2f MiB/s, curl -o %.2f MiB/s\n",
                    capPerConnection / mebibyte, speed(median(cappedDownload)),
                    median(cappedConnections), speed(median(cappedAria2c)), speed(cappedCurl));
        std::printf("            tavo-install %.2f times aria2c's speed (goal >= 0.9), %.2f times "
                    "curl's (goal >= 6)\n",
                    median(cappedAria2c) / median(cappedDownload),
                    cappedCurl / median(cappedDownload));
        std::printf("progress    %.1f reports a second reach the main thread (goal <= about 60)\n",
                    median(progress));
        std::printf("memory      tavo-install peak %.1f MiB (goal < 64 MiB); from the capped "
                    "server, on eight connections, %.1f MiB\n",
                    *std::max_element(peak.begin(), peak.end()) / mebibyte,
                    *std::max_element(cappedPeak.begin(), cappedPeak.end()) / mebibyte);
        std::printf("unpacking   tavo-install unpack, check and move %.3f s, 7zz x %.3f s: ratio "
                    "%.3f (goal <= 1.2)\n",
                    median(unpack), median(extractor), median(unpack) / median(extractor));
        std::printf("            of which the listing for the free-space check, 7zz l -slt on its "
                    "own: %.3f s (%.2f of 7zz x)\n",
                    median(listing), median(listing) / median(extractor));
        printClick();
        const auto refetched = [](const char* when, const Refetch& figure) {
            std::printf("%-12s%s: %.1f MiB sent for %.1f MiB missing, %.2f MiB more (goal <= "
                        "1 MiB)\n",
                        "", when, figure.sent / mebibyte, figure.missing / mebibyte,
                        (figure.sent - figure.missing) / mebibyte);
        };
        std::printf("resume      the bytes the next run is sent against those the resume record "
                    "did not list\n");
        refetched("after Ctrl-C at half", afterInterrupt);
        refetched("after SIGKILL at half", afterKill);
        refetched("after SIGKILL at half, every processor busy", afterKillBusy);
        refetched("after SIGKILL with eight connections running, capped", afterKillOfEight);
    }
    return 0;
}
