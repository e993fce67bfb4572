/*
 * Runs a D-Bus service under python-dbusmock from a template, on a bus the test names, and talks
 * to it over a private Qt connection to that same bus. The constructor connects first, then starts
 * the mock with an environment that reaches only that bus, sends its output to a log file and
 * polls until the service name is registered. Only then can call() and property() reach it. The
 * destructor stops the process before it drops the connection.
 */
#include "e2e/support/BusMock.h"

#include "support/TestFolders.h"

#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QProcessEnvironment>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <thread>

namespace e2e {

namespace {

// Debian's python, which python3-dbusmock is installed for: a python3 found
// first on PATH (a pyenv one, say) has no dbusmock and no dbus bindings.
const char* const python = "/usr/bin/python3";

// Qt hands back an existing connection when asked for a name already in use, so each mock needs a
// name of its own; the counter is atomic so that mocks built on several threads still get
// different names.
QString uniqueConnectionName() {
    static std::atomic<int> counter = 0;
    return QStringLiteral("tavo-bus-mock-%1").arg(++counter);
}

// A file that cannot be opened yields an empty string rather than an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

std::string BusMock::ourTemplate(const std::string& fileName) {
    return std::string(TAVO_BUS_MOCKS_DIR) + "/" + fileName;
}

BusMock::BusMock(const std::string& busAddress, bool systemBus, const std::string& templateName,
                 const std::string& serviceName)
    : serviceName_(serviceName), connectionName_(uniqueConnectionName()),
      connection_(
          QDBusConnection::connectToBus(QString::fromStdString(busAddress), connectionName_)) {
    // Checked before the mock is started, so a bad address never leaves a child process behind.
    if (!connection_.isConnected()) {
        throw std::runtime_error("cannot connect to the bus at " + busAddress + ": " +
                                 connection_.lastError().message().toStdString());
    }
    const auto folder = testing_support::makeTemporaryFolder("bus-mock");
    const auto logFile = folder / "mock.log";

    // Only the bus it is given: never the machine's own.
    auto environment = QProcessEnvironment::systemEnvironment();
    // Both bus variables are removed before one is set again, so the mock cannot fall back to the
    // other bus; the Python variables could point the interpreter at modules other than its own.
    for (const char* name : {"DBUS_SYSTEM_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "PYTHONPATH",
                             "PYTHONHOME", "PYTHONSTARTUP"}) {
        environment.remove(name);
    }
    environment.insert(systemBus ? "DBUS_SYSTEM_BUS_ADDRESS" : "DBUS_SESSION_BUS_ADDRESS",
                       QString::fromStdString(busAddress));
    environment.insert("PYTHONDONTWRITEBYTECODE", "1");
    // Unbuffered output reaches the log file at once, so log() and the startup error message show
    // what the mock has printed so far.
    environment.insert("PYTHONUNBUFFERED", "1");
    process_.setProcessEnvironment(environment);
    process_.setProgram(python);
    process_.setArguments({"-m", "dbusmock", systemBus ? "--system" : "--session", "--template",
                           QString::fromStdString(templateName)});
    // A file, not a pipe: nobody reads a pipe while a test waits elsewhere,
    // and a full one would stop the mock in the middle of a call.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(QString::fromStdString(logFile.string()));
    // The child is sent SIGTERM when its parent goes, so a test that crashes leaves no mock
    // running.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start();
    if (!process_.waitForStarted(10000)) {
        throw std::runtime_error(std::string("cannot run ") + python);
    }
    // Set only once the process has started, so log() reads the file this mock writes to.
    output_ = logFile.string();

    // It answers calls from the moment its name is taken: the template is
    // loaded before the mock reads its first message.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polled every 20 ms for up to 20 s; a mock that exits early is noticed at once instead of
    // after the full wait.
    while (!connection_.interface()->isServiceRegistered(QString::fromStdString(serviceName))) {
        if (process_.state() == QProcess::NotRunning ||
            std::chrono::steady_clock::now() > deadline) {
            // Killed and reaped before the throw, since the destructor of a half-built object does
            // not run.
            process_.kill();
            process_.waitForFinished(5000);
            throw std::runtime_error("python-dbusmock did not start " + templateName +
                                     " (package python3-dbusmock):\n" + readFile(logFile));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

BusMock::~BusMock() {
    if (process_.state() != QProcess::NotRunning) {
        // SIGTERM first so the mock can exit by itself, and SIGKILL only if it is still there
        // after 5 s.
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QDBusConnection::disconnectFromBus(connectionName_);
}

QDBusMessage BusMock::call(const std::string& path, const std::string& interface,
                           const std::string& method, const QVariantList& arguments) const {
    auto message = QDBusMessage::createMethodCall(
        QString::fromStdString(serviceName_), QString::fromStdString(path),
        QString::fromStdString(interface), QString::fromStdString(method));
    message.setArguments(arguments);
    // The call blocks for up to 20 s; an error reply and a timeout both come back as something
    // other than a ReplyMessage, so both throw.
    auto reply = connection_.call(message, QDBus::Block, 20000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw std::runtime_error(serviceName_ + " " + method + ": " +
                                 reply.errorName().toStdString() + ": " +
                                 reply.errorMessage().toStdString());
    }
    return reply;
}

QVariant BusMock::property(const std::string& path, const std::string& interface,
                           const std::string& name) const {
    const auto reply = call(path, "org.freedesktop.DBus.Properties", "Get",
                            {QString::fromStdString(interface), QString::fromStdString(name)});
    // Properties.Get returns the value wrapped in a D-Bus variant, which is unwrapped here.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

std::string BusMock::log() {
    // Reads the whole log file again on each call, so it includes everything the mock has written
    // so far.
    return readFile(output_);
}

} // namespace e2e
