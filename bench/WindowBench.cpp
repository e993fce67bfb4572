// The installer window on a virtual X display, measured against peers in the
// same run on the same display, started the same way:
//
//   launch    from the start of the installer program to its first painted
//             window, against a minimal Qt Widgets program with a window of the
//             same size (goal: ratio of the medians at most 1.35), and against
//             the same window showing one line of text; in a desktop session
//             (a session bus of the bench's own, as desktops give their
//             programs) and without one; the ratio is also taken within each
//             round, whose spread shows how far one run may stray from another
//   latency   how long the window's main thread takes to answer a window
//             manager's ping while a download runs at full loopback speed,
//             against the same window idle before the click on "Install"
//
//     bench_Window [launches (9)] [archive MiB (512)]
//
// TAVO_BENCH_COMPARE adds programs to the launch, measured in the same turns:
// entries "name:program[:VARIABLE=value...]" separated by ";", for instance an
// older build of the installer, or this one with a variable set.
//
// The latency part needs a build that downloads from loopback, trusts an extra
// CA file and accepts applications signed with its test key (the test presets,
// or release with those settings); other builds measure the launch only. A
// figure never fails the program.
#include "XWindowProbe.h"

#include "e2e/support/AnalyticsCollector.h"
#include "e2e/support/DesktopInput.h"
#include "e2e/support/InstallerAppRun.h"
#include "e2e/support/SessionBus.h"
#include "e2e/support/TestDistribution.h"
#include "e2e/support/VirtualDisplay.h"
#include "support/TestFolders.h"

#include <QCoreApplication>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = XWindowProbe::Clock;

namespace {

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

double median(const std::vector<double>& values) {
    return percentile(values, 0.5);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How long the machine is left alone after a launched program has ended.
constexpr auto settling = 300ms;

struct Launch {
    double mapped = 0;
    double painted = 0;
};

struct LaunchedProgram {
    std::string name;
    fs::path program;
    std::vector<std::pair<QString, QString>> variables;
};

std::vector<LaunchedProgram> launchedPrograms() {
    std::vector<LaunchedProgram> programs = {{"installer", TAVO_INSTALLER_EXECUTABLE, {}},
                                             {"minimal", TAVO_MINIMAL_WINDOW_PROGRAM, {}},
                                             {"label", TAVO_MINIMAL_LABEL_WINDOW_PROGRAM, {}}};
    const QString compared = qEnvironmentVariable("TAVO_BENCH_COMPARE");
    for (const QString& entry : compared.split(';', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(':');
        if (parts.size() < 2) {
            std::fprintf(stderr, "bench_Window: ignored \"%s\" (name:program)\n",
                         qPrintable(entry));
            continue;
        }
        LaunchedProgram added{parts[0].toStdString(), parts[1].toStdString(), {}};
        for (const QString& variable : parts.mid(2)) {
            added.variables.emplace_back(variable.section('=', 0, 0), variable.section('=', 1));
        }
        programs.push_back(std::move(added));
    }
    return programs;
}

// Starts the program in a home of its own, waits for its window's first paint
// and ends it.
std::optional<Launch> launchOnce(const LaunchedProgram& program, const fs::path& home,
                                 const e2e::VirtualDisplay& display, XWindowProbe& probe,
                                 const std::optional<std::string>& sessionBus) {
    e2e::InstallerAppRun run(program.program, home, display.name());
    for (const auto& [name, value] : program.variables) {
        run.setVariable(name, value);
    }
    if (sessionBus) {
        run.setVariable("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(*sessionBus));
    }
    const auto start = Clock::now();
    if (!run.start()) {
        return std::nullopt;
    }
    std::optional<Launch> launch;
    if (const auto mapped = probe.waitForMap(20s)) {
        if (const auto painted = probe.waitForPaint(mapped->window, 20s)) {
            launch = Launch{milliseconds(mapped->at - start), milliseconds(*painted - start)};
        }
    }
    run.sendSignal(SIGTERM);
    run.finish(10s);
    std::this_thread::sleep_for(settling);
    return launch;
}

// The same ratio taken within each round, where both programs met the same
// state of the machine: how far one run of the bench can stray from another.
void printRoundSpread(const char* what, const std::vector<double>& program,
                      const std::vector<double>& peer) {
    std::vector<double> ratios;
    for (std::size_t round = 0; round < program.size() && round < peer.size(); ++round) {
        ratios.push_back(program[round] / peer[round]);
    }
    std::printf("  %s within a round: median %.2f, middle half %.2f to %.2f\n", what,
                median(ratios), percentile(ratios, 0.25), percentile(ratios, 0.75));
}

void measureLaunch(int launches, const e2e::VirtualDisplay& display, XWindowProbe& probe,
                   const fs::path& root, const std::optional<std::string>& sessionBus) {
    // The bare window draws no text; the labelled one also sets up fonts and
    // shapes a line, as every real window must before its first paint.
    const auto programs = launchedPrograms();
    const std::size_t count = programs.size();
    std::vector<std::vector<double>> mapped(count);
    std::vector<std::vector<double>> painted(count);
    // Taken in turns, so that a slower stretch of the machine falls on all, in
    // a new order each round: a program that just ended still costs the
    // display and the session bus some work, and in a fixed order the same
    // program would always pay for it. The machine settles after each launch,
    // as it has before a person starts a program.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::mt19937 shuffling(20261214);
    for (int round = 0; round <= launches; ++round) {
        std::shuffle(order.begin(), order.end(), shuffling);
        for (const std::size_t which : order) {
            const auto home = root / (programs[which].name + "-" + std::to_string(round));
            const auto launch = launchOnce(programs[which], home, display, probe, sessionBus);
            if (!launch) {
                std::fprintf(stderr, "bench_Window: %s showed no painted window\n",
                             programs[which].name.c_str());
                std::exit(1);
            }
            // The first round warms the caches of all and is not counted.
            if (round > 0) {
                mapped[which].push_back(launch->mapped);
                painted[which].push_back(launch->painted);
            }
        }
    }
    std::printf("launch to first painted window, %s, median of %d (ms):\n",
                sessionBus ? "in a desktop session (a session bus with the accessibility "
                             "services)"
                           : "without a session bus",
                launches);
    for (std::size_t which = 0; which < count; ++which) {
        std::printf("  %-10s mapped %7.1f  painted %7.1f  / minimal %.2f\n",
                    programs[which].name.c_str(), median(mapped[which]), median(painted[which]),
                    median(painted[which]) / median(painted[1]));
    }
    std::printf("  ratio installer / minimal (painted): %.2f (goal at most 1.35)\n",
                median(painted[0]) / median(painted[1]));
    std::printf("  ratio installer / label (painted):   %.2f\n",
                median(painted[0]) / median(painted[2]));
    printRoundSpread("installer / minimal", painted[0], painted[1]);
    printRoundSpread("installer / label", painted[0], painted[2]);
}

// Pings the window in turn until done() holds or the time is up.
std::vector<double> pingUntil(XWindowProbe& probe, std::uint32_t window,
                              const std::function<bool()>& done, Clock::duration longest) {
    std::vector<double> roundTrips;
    const auto end = Clock::now() + longest;
    while (!done() && Clock::now() < end) {
        if (const auto roundTrip = probe.ping(window, 5s)) {
            roundTrips.push_back(milliseconds(*roundTrip));
        }
        std::this_thread::sleep_for(2ms);
    }
    return roundTrips;
}

void printLatency(const char* what, const std::vector<double>& roundTrips) {
    std::printf("  %-22s pings %5zu  median %6.2f  p95 %6.2f  p99 %6.2f  max %7.2f\n", what,
                roundTrips.size(), median(roundTrips), percentile(roundTrips, 0.95),
                percentile(roundTrips, 0.99),
                roundTrips.empty() ? 0.0 : *std::max_element(roundTrips.begin(), roundTrips.end()));
}

void measureLatency(int archiveMiB, const e2e::VirtualDisplay& display, XWindowProbe& probe,
                    const fs::path& root) {
    const auto analyticsPort = e2e::AnalyticsCollector::loopbackPort(TAVO_GA_ORIGIN);
    if (std::string(TAVO_DOWNLOAD_HOST) != "localhost:18443" || !analyticsPort ||
        std::string(TAVO_EXTRA_CA_FILE).empty() || std::string(TAVO_TEST_SIGNING_KEY).empty()) {
        std::printf("latency: skipped, this build does not download from loopback\n");
        return;
    }
    e2e::AnalyticsCollector collector(*analyticsPort);
    e2e::TestDistribution::Options options;
    options.ports = {18443, 18444};
    options.signingKey = TAVO_TEST_SIGNING_KEY;
    e2e::TestDistribution distribution(root / "distribution", options);
    e2e::SampleArchive::Options sample;
    sample.payloadBytes = static_cast<std::size_t>(archiveMiB) * 1024 * 1024;
    distribution.publish(distribution.makeSample(sample));
    fs::create_directories(fs::path(TAVO_EXTRA_CA_FILE).parent_path());
    std::ofstream(TAVO_EXTRA_CA_FILE, std::ios::trunc)
        << readFile(distribution.authority().caFile()) << readFile(collector.caFile());

    std::vector<double> idle[2];
    std::vector<double> downloading;
    double downloadSeconds = 0;
    for (int which = 0; which < 2; ++which) {
        const fs::path program = which == 0 ? fs::path(TAVO_INSTALLER_EXECUTABLE)
                                            : fs::path(TAVO_MINIMAL_WINDOW_PROGRAM);
        e2e::InstallerAppRun run(program, root / ("latency-" + std::to_string(which)),
                                 display.name());
        run.start();
        const auto mapped = probe.waitForMap(20s);
        if (!mapped || !probe.waitForPaint(mapped->window, 20s)) {
            std::fprintf(stderr, "bench_Window: no window to ping\n");
            std::exit(1);
        }
        std::this_thread::sleep_for(500ms);
        idle[which] = pingUntil(
            probe, mapped->window, [] { return false; }, 2s);
        if (which == 0) {
            // The download runs from the click until the archive takes its name.
            const auto archive = run.workingDirectory() / "tavo-mac-full.dmg";
            e2e::DesktopInput(display.name()).pressKey(std::to_string(mapped->window), "Return");
            const auto start = Clock::now();
            downloading = pingUntil(
                probe, mapped->window, [&] { return fs::exists(archive); }, 120s);
            downloadSeconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (!fs::exists(archive)) {
                std::fprintf(stderr, "bench_Window: the download did not finish\n");
            }
        }
        run.sendSignal(SIGKILL);
        run.finish(10s);
    }
    std::printf("main-thread latency, ping round trips (ms):\n");
    printLatency("minimal, idle", idle[1]);
    printLatency("installer, idle", idle[0]);
    printLatency("installer, downloading", downloading);
    std::printf("  download of %d MiB took %.2f s (%.0f MiB/s)\n", archiveMiB, downloadSeconds,
                archiveMiB / downloadSeconds);
    std::printf("  ratio downloading / idle: median %.2f  p95 %.2f  p99 %.2f\n",
                median(downloading) / median(idle[0]),
                percentile(downloading, 0.95) / percentile(idle[0], 0.95),
                percentile(downloading, 0.99) / percentile(idle[0], 0.99));
}

} // namespace

int main(int argc, char* argv[]) {
    const auto root = testing_support::testHome();
    QCoreApplication application(argc, argv);
    const int launches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int archiveMiB = argc > 2 ? std::max(1, std::atoi(argv[2])) : 512;

    e2e::VirtualDisplay display;
    XWindowProbe probe(display.name());
    // A desktop session gives its programs a session bus, where Qt finds the
    // accessibility bus; without one, a window that sets up text waits for
    // the lookup to fail. Both are measured, the desktop's first.
    const e2e::InstallerAppRun busUser(TAVO_INSTALLER_EXECUTABLE, root / "bus", display.name());
    auto bus = e2e::SessionBus::missingPart() ? std::unexpected(*e2e::SessionBus::missingPart())
                                              : e2e::SessionBus::start(busUser.environment());
    if (bus) {
        measureLaunch(launches, display, probe, root / "launch-session", (*bus)->address());
    } else {
        std::printf("launch in a desktop session: skipped, %s\n", bus.error().c_str());
    }
    measureLaunch(launches, display, probe, root / "launch", std::nullopt);
    measureLatency(archiveMiB, display, probe, root / "latency");

    std::error_code error;
    fs::remove_all(root, error);
    return 0;
}
