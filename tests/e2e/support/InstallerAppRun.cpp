/*
 * Runs an installer executable as another user in a throwaway home directory. The constructor
 * creates the XDG folders there, gives the home to SessionUser and has the process run as that
 * user. environment() points HOME, the XDG variables and DISPLAY into that setup. A test calls
 * start(), follows progress with waitForLog() on the log file in workingDirectory(), then calls
 * finish() to get the exit code and the output. startBeside() launches other programs with the
 * same user, environment and working directory.
 */
#include "e2e/support/InstallerAppRun.h"

#include "e2e/support/RunProgram.h"
#include "e2e/support/SessionUser.h"

#include <csignal>
#include <fstream>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;

InstallerAppRun::InstallerAppRun(fs::path executable, fs::path home, std::string display)
    : executable_(std::move(executable)), home_(std::move(home)), display_(std::move(display)) {
    for (const char* folder : {".local/share", ".config", ".cache", ".runtime"}) {
        fs::create_directories(home_ / folder);
    }
    // Only the owner may read, write or enter the runtime folder, as XDG_RUNTIME_DIR requires.
    fs::permissions(home_ / ".runtime", fs::perms::owner_all, fs::perm_options::replace);
    SessionUser::handOver(home_);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    SessionUser::adopt(process_);
}

InstallerAppRun::~InstallerAppRun() {
    if (isRunning()) {
        // Killed outright, with no SIGTERM first.
        process_.kill();
        process_.waitForFinished(5000);
    }
}

fs::path InstallerAppRun::workingDirectory() const {
    return home_ / ".local/share/com.oxmora.tavo.installer";
}

fs::path InstallerAppRun::launchMarker() const {
    return home_ / "tavo-launched";
}

std::string InstallerAppRun::log() const {
    // A missing log file reads as an empty string, so a wait before the program writes anything
    // simply keeps polling.
    std::ifstream in(workingDirectory() / ".tavo.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QProcessEnvironment InstallerAppRun::environment() const {
    auto environment = withoutProxies(QProcessEnvironment::systemEnvironment());
    const auto path = [this](const char* folder) {
        return QString::fromStdString((home_ / folder).string());
    };
    environment.insert("HOME", QString::fromStdString(home_.string()));
    environment.insert("XDG_DATA_HOME", path(".local/share"));
    environment.insert("XDG_CONFIG_HOME", path(".config"));
    environment.insert("XDG_CACHE_HOME", path(".cache"));
    environment.insert("XDG_RUNTIME_DIR", path(".runtime"));
    environment.insert("DISPLAY", QString::fromStdString(display_));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // No session bus of the tests' own user may be reached from another user.
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("XAUTHORITY");
    // extra_ goes in last, so its entries override any variable set above.
    environment.insert(extra_);
    return environment;
}

bool InstallerAppRun::start() {
    // Cleared so that output() and finish() return only what this run printed.
    output_.clear();
    // The environment is built at start, so changes to extra_ made before start() take effect.
    process_.setProcessEnvironment(environment());
    process_.setWorkingDirectory(QString::fromStdString(home_.string()));
    process_.setProgram(QString::fromStdString(executable_.string()));
    process_.start();
    return process_.waitForStarted(10000);
}

void InstallerAppRun::sendSignal(int signal) {
    if (isRunning()) {
        ::kill(static_cast<pid_t>(process_.processId()), signal);
    }
}

bool InstallerAppRun::waitForLog(std::string_view text, std::size_t offset,
                                 std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        const auto current = log();
        // The offset lets a test ignore what was logged earlier: if the log held 120 bytes before
        // an action, an offset of 120 matches only text written after it, and nothing matches
        // until the log has grown past 120 bytes.
        if (current.size() > offset && current.find(text, offset) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

int InstallerAppRun::finish(std::chrono::milliseconds timeout) {
    // On timeout the process is killed and -1 is returned; a process that crashed also gives -1,
    // so only a normal exit reports its own code.
    if (!process_.waitForFinished(static_cast<int>(timeout.count()))) {
        process_.kill();
        process_.waitForFinished(5000);
        output_ += process_.readAll().toStdString();
        return -1;
    }
    output_ += process_.readAll().toStdString();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

std::string InstallerAppRun::output() {
    // Output keeps piling up across calls, so each call returns everything printed since start().
    output_ += process_.readAll().toStdString();
    return output_;
}

std::unique_ptr<QProcess>
InstallerAppRun::startBeside(const fs::path& program,
                             const std::vector<std::string>& arguments) const {
    auto process = std::make_unique<QProcess>();
    QStringList list;
    for (const auto& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    process->setProcessEnvironment(environment());
    process->setWorkingDirectory(QString::fromStdString(home_.string()));
    SessionUser::adopt(*process);
    // The caller owns the returned process; it runs with the same environment, working directory
    // and user as the installer.
    process->start(QString::fromStdString(program.string()), list);
    process->waitForStarted(10000);
    return process;
}

} // namespace e2e
