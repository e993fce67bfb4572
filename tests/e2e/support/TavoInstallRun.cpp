/*
 * Runs the built tavo-install in a home of its own: either to its end with run(), or as start()
 * followed by waitForOutput(), sendSignal() and finish(). The constructor makes the home, the XDG
 * folders and the environment once. setVariable() and setLauncher() change only later starts.
 * collect() appends output to out_ and err_, and start() clears both, so finish() returns
 * everything written since the last start.
 */
#include "e2e/support/TavoInstallRun.h"

#include "e2e/support/SampleArchive.h"

#include <csignal>
#include <fstream>
#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

TavoInstallRun::TavoInstallRun(fs::path home) : home_(std::move(home)) {
    // Starts from the tests' own environment with the proxy variables taken out. Each XDG folder
    // below is made before it is set.
    auto environment = withoutProxies(QProcessEnvironment::systemEnvironment());
    const std::pair<const char*, fs::path> variables[] = {
        {"HOME", home_},
        {"XDG_DATA_HOME", home_ / ".local/share"},
        {"XDG_CONFIG_HOME", home_ / ".config"},
        {"XDG_CACHE_HOME", home_ / ".cache"},
        {"XDG_RUNTIME_DIR", home_ / ".runtime"},
    };
    for (const auto& [name, path] : variables) {
        fs::create_directories(path);
        environment.insert(name, QString::fromStdString(path.string()));
    }
    // XDG_RUNTIME_DIR must be owner-only. create_directories() leaves it with the umask's mode, so
    // the mode is replaced outright.
    fs::permissions(home_ / ".runtime", fs::perms::owner_all, fs::perm_options::replace);
    process_.setProcessEnvironment(environment);
    process_.setProgram(TAVO_INSTALL_PROGRAM);
}

// Ends a program that is still running, such as one left by start() without finish().
TavoInstallRun::~TavoInstallRun() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

fs::path TavoInstallRun::workingDirectory() const {
    return home_ / ".local/share/com.oxmora.tavo.installer";
}

fs::path TavoInstallRun::launchMarker() const {
    return home_ / SampleArchive::marker;
}

std::string TavoInstallRun::log() const {
    // A missing log file yields an empty string, since the failed stream gives an empty range.
    std::ifstream in(workingDirectory() / ".tavo.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only starts after this call see the change.
void TavoInstallRun::setVariable(const std::string& name, const std::string& value) {
    auto environment = process_.processEnvironment();
    environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    process_.setProcessEnvironment(environment);
}

ProgramResult TavoInstallRun::run(const std::vector<std::string>& arguments,
                                  std::chrono::milliseconds timeout) {
    start(arguments);
    return finish(timeout);
}

void TavoInstallRun::start(const std::vector<std::string>& arguments) {
    QStringList list;
    // Arguments are built as the launcher's words, then the program, then its arguments.
    for (const auto& word : launcher_) {
        list << QString::fromStdString(word);
    }
    if (!launcher_.empty()) {
        list << TAVO_INSTALL_PROGRAM;
    }
    for (const auto& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    out_.clear();
    err_.clear();
    // With launcher {"dbus-run-session", "--"} and arguments {"--x"}, the program is
    // dbus-run-session and its arguments are "--", TAVO_INSTALL_PROGRAM and "--x".
    process_.setProgram(launcher_.empty() ? QString(TAVO_INSTALL_PROGRAM) : list.takeFirst());
    process_.setArguments(list);
    process_.start();
    if (!process_.waitForStarted(10000)) {
        throw std::runtime_error("cannot start " + std::string(TAVO_INSTALL_PROGRAM));
    }
    // Standard input is closed, so a program reading it sees end of file instead of waiting.
    process_.closeWriteChannel();
}

void TavoInstallRun::sendSignal(int signal) {
    // Only while running, so the id of a program that has ended is not signalled.
    if (process_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process_.processId()), signal);
    }
}

void TavoInstallRun::collect() {
    // Appends, so output split over several reads adds up in out_ and err_.
    out_ += process_.readAllStandardOutput().toStdString();
    err_ += process_.readAllStandardError().toStdString();
}

bool TavoInstallRun::waitForOutput(std::string_view text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        collect();
        // Searches all of out_, so text split across two reads is still found.
        if (out_.find(text) != std::string::npos) {
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || process_.state() == QProcess::NotRunning) {
            return false;
        }
        // Waits at most 100 ms per round, so the deadline and the program's state are checked
        // again. A program that ends without writing the text makes this return false.
        process_.waitForReadyRead(static_cast<int>(std::min<long long>(left.count(), 100)));
    }
}

ProgramResult TavoInstallRun::finish(std::chrono::milliseconds timeout) {
    ProgramResult result;
    // waitForFinished() says false for a program that has already ended.
    if (process_.state() != QProcess::NotRunning &&
        !process_.waitForFinished(static_cast<int>(timeout.count()))) {
        // On timeout the program is killed, and whatever it wrote is still returned.
        result.timedOut = true;
        process_.kill();
        process_.waitForFinished(5000);
    }
    collect();
    result.out = out_;
    result.err = err_;
    // After a timeout or an abnormal exit, exitCode keeps ProgramResult's default.
    if (!result.timedOut && process_.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process_.exitCode();
    }
    return result;
}

} // namespace e2e
