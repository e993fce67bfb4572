// tavo-install: installs Tavo without a window, on the same engine and with the
// same retries as the installer's window. For silent deployment, and for the
// end-to-end tests, which give it their own servers, keys and folders.
//
// Exit status: 0 installed, 1 failed, 2 wrong usage, 3 not enough disk space,
// 4 the proxy asks for a sign-in or refused it, 130 interrupted.

#include "cli/InstallOptions.h"
#include "cli/InstallSession.h"
#include "cli/PasswordPrompt.h"
#include "cli/ProgressDisplay.h"
#include "engine/Installer.h"
#include "engine/StandardInstaller.h"
#include "kit/Bundle.h"
#include "kit/Dispatch.h"
#include "kit/SignalWatcher.h"
#include "kit/http/CurlHttpClient.h"
#include "kit/http/ProxyChoice.h"
#include "kit/http/ResumeRecord.h"
#include "support/BuildSettings.h"
#include "support/Diagnostics.h"
#include "support/Log.h"

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <unistd.h>

namespace {

// The extractor: the one in the installer's bundle when this program runs from
// its Contents/MacOS folder, else the 7zz beside this program (as in the build
// folder). Absent when neither exists, which the unpacking reports.
std::optional<std::filesystem::path> standardExtractor() {
    const kit::Bundle& bundle = kit::Bundle::main();
    if (auto resource = bundle.resource("7zz")) {
        return resource;
    }
    std::error_code error;
    const auto beside =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "7zz";
    if (!error && std::filesystem::exists(beside, error)) {
        return beside;
    }
    return std::nullopt;
}

// The most memory this program has held, from the kernel's high-water mark of
// its own address space. (getrusage() is no use here: on Linux it also counts
// the copy of the parent made before this program was started.)
std::optional<std::uint64_t> peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stoull(line.substr(6)) * 1024;
        }
    }
    return std::nullopt;
}

// How much of the archive is on disk, for the speed: the engine's share of the
// file's size once both are known (several connections write the partial file
// at many places at once, so its length says little), else what the resume
// record vouches for (a run that continues an earlier one starts there).
std::optional<std::uint64_t> bytesOnDisk(engine::Installer& installer,
                                         std::optional<std::uint64_t>& fileSize) {
    const auto state = installer.state();
    const double fraction = state ? state->progress() / 100 : 0;
    if (fraction > 0 && fileSize) {
        return static_cast<std::uint64_t>(fraction * static_cast<double>(*fileSize));
    }
    std::ifstream in(installer.locations().resumeDataURL, std::ios::binary);
    const kit::ResumeData data{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    const auto record = kit::ResumeRecord::decoded(data);
    if (!record) {
        return std::nullopt;
    }
    fileSize = record->totalSize;
    if (fraction > 0 && fileSize) {
        return static_cast<std::uint64_t>(fraction * static_cast<double>(*fileSize));
    }
    return record->bytesOnDisk;
}

void writeTimings(const std::filesystem::path& file, const cli::InstallSession::Timings& timings,
                  int status) {
    nlohmann::ordered_json report;
    report["exitStatus"] = status;
    report["downloadSeconds"] =
        timings.downloadSeconds ? nlohmann::json(*timings.downloadSeconds) : nlohmann::json();
    report["installSeconds"] =
        timings.installSeconds ? nlohmann::json(*timings.installSeconds) : nlohmann::json();
    report["downloadAttempts"] = timings.downloadAttempts;
    report["progressDeliveries"] = timings.progressDeliveries;
    const auto peak = peakResidentBytes();
    report["peakResidentBytes"] = peak ? nlohmann::json(*peak) : nlohmann::json();
    std::ofstream out(file, std::ios::trunc);
    out << report.dump(2) << "\n";
    if (!out) {
        std::fprintf(stderr, "tavo-install: could not write %s\n", file.c_str());
    }
}

// --proxy and --proxy-user for every request of the process; false (with a
// message) when the password cannot be asked for.
bool chooseProxy(const cli::InstallOptions& options) {
    const auto& proxies = kit::ProxyChoice::shared();
    if (options.proxy) {
        // Checked as the options were read.
        proxies->setFixedProxy(*kit::ProxyAddress::parse(*options.proxy));
    }
    if (!options.proxyUser) {
        return true;
    }
    const std::string& given = *options.proxyUser;
    const std::size_t colon = given.find(':');
    kit::ProxyCredentials credentials{given.substr(0, colon), ""};
    if (colon != std::string::npos) {
        credentials.password = given.substr(colon + 1);
    } else if (auto password =
                   cli::askPassword("Password of " + credentials.user + " for the proxy: ")) {
        credentials.password = std::move(*password);
    } else {
        std::fprintf(stderr, "tavo-install: --proxy-user needs USER:PASSWORD when there is no "
                             "terminal to ask for the password on\n");
        return false;
    }
    proxies->setDefaultCredentials(std::move(credentials));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    const auto options =
        cli::InstallOptions::parse(std::span<const char* const>(argv + 1, argc > 1 ? argc - 1 : 0));
    if (!options) {
        std::fprintf(stderr, "tavo-install: %s\n\n%s", options.error().c_str(),
                     cli::installUsageText().data());
        return cli::exitUsage;
    }
    if (options->help) {
        std::fputs(cli::installUsageText().data(), stdout);
        return 0;
    }

    if (!chooseProxy(*options)) {
        return cli::exitUsage;
    }
    // libcurl with its TLS library, and the system's proxy resolver with its
    // modules, take some tens of milliseconds to load, and the system's
    // certificate authorities as long to read: they do so while the rest of
    // the program starts, and the download's first request finds them ready.
    const std::jthread loadingAhead(
        [url = options->downloadURL.value_or(engine::InstallerLocations::standard().downloadURL)] {
            kit::CurlHttpClient::prepare();
            kit::ProxyChoice::shared()->routeFor(url);
        });
    const std::jthread readingCertificates([] { kit::CurlHttpClient::prepareTrust(); });

    QCoreApplication application(argc, argv);
    Log::info(support::diagnosticsText());
    kit::ProxyChoice::shared()->setLog([](const std::string& line) { Log::info(line); });

    kit::CurlHttpClient::Settings settings;
    settings.userAgent = std::string("TavoInstaller/") + support::build::version;
    settings.extraCaFile = options->caFile.value_or(support::build::extraCaFile);
    if (options->stallTimeout) {
        settings.stallTimeout = *options->stallTimeout;
    }
    settings.maximumConnections = options->connections.value_or(settings.maximumConnections);
    settings.log = [](const std::string& line) {
        Log::info(line);
    };
    // Kept for the life of the process, as the window's engine is: the transfer
    // thread and the unpacking may still hold them as the process ends.
    static const auto* client =
        new std::shared_ptr<kit::CurlHttpClient>(std::make_shared<kit::CurlHttpClient>(settings));
    if (auto problem = (*client)->extraCaFileError()) {
        Log::error("Extra certificates not used:", *problem);
        std::fprintf(stderr, "tavo-install: %s\n", problem->c_str());
    }

    int status = cli::exitFailed;
    cli::InstallSession* session = nullptr;
    // Steps report from the background task too; the session hears of it on the
    // main thread, in order with the states.
    const auto report = [&session](const std::string& type, const std::string& message) {
        kit::mainAsync([&session, type, message] { session->errorReported(type, message); });
    };

    engine::InstallerSettings engineSettings;
    engineSettings.locations = [downloadURL = options->downloadURL,
                                alternativeURL = options->alternativeDownloadURL] {
        auto locations = engine::InstallerLocations::standard();
        locations.downloadURL = downloadURL.value_or(locations.downloadURL);
        locations.alternativeDownloadURL =
            alternativeURL.value_or(locations.alternativeDownloadURL);
        return locations;
    };
    engineSettings.downloads = *client;
    engineSettings.extractor = options->extractor ? options->extractor : standardExtractor();
    engineSettings.signingPublicKey = options->publicKey.value_or(support::build::signingPublicKey);
    engineSettings.systemApplications =
        options->applicationsDirectory.value_or(support::build::systemApplicationsDirectory);
    engineSettings.terminateApplication = [&session] {
        session->terminate();
    };
    // tavo-install shows each failure whole; it sends nothing anywhere.
    engineSettings.showError = report;
    // The system's word on the network holds a download back only when the
    // run may wait for it.
    engine::useSystemServices(engineSettings);
    const auto networkWait = options->networkWait.value_or(cli::InstallOptions::defaultNetworkWait);
    if (networkWait.count() == 0) {
        engineSettings.network.reset();
    }
    static const auto* installer =
        new std::shared_ptr<engine::Installer>(std::make_shared<engine::Installer>(
            engine::standardDependencies(std::move(engineSettings))));

    const bool terminal = isatty(STDOUT_FILENO) == 1;
    cli::ProgressDisplay display(
        stdout, stderr,
        terminal ? cli::ProgressDisplay::Style::bar : cli::ProgressDisplay::Style::lines,
        [fileSize = std::optional<std::uint64_t>()]() mutable -> std::optional<std::uint64_t> {
            return bytesOnDisk(**installer, fileSize);
        });
    cli::InstallSession installation(
        **installer, display, options->launch,
        [&status](int code) {
            status = code;
            QCoreApplication::exit(code);
        },
        {}, networkWait);
    session = &installation;

    kit::SignalWatcher signalWatcher({SIGINT, SIGTERM, SIGHUP});
    QObject::connect(&signalWatcher, &kit::SignalWatcher::received, &application,
                     [&installation](int) { installation.interrupt(); });
    QTimer ticker;
    if (terminal) {
        QObject::connect(&ticker, &QTimer::timeout, &application, [&display] { display.tick(); });
        ticker.start(500);
    }

    kit::mainAsync([&installation] { installation.begin(); });
    QCoreApplication::exec();

    if (options->timingsFile) {
        writeTimings(*options->timingsFile, installation.timings(), status);
    }
    Log::info(std::string(56, '='));
    Log::finish();
    if (status == cli::exitInterrupted) {
        // Interrupted work may still run on other threads (an extractor being
        // waited for, say); ending here keeps it from meeting a process that is
        // taking itself apart.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    return status;
}
