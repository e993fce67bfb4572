#include "e2e/support/SessionBus.h"

#include "e2e/support/SessionUser.h"

#include <filesystem>

namespace e2e {

namespace {

const char* const busDaemon = "/usr/bin/dbus-daemon";
// How the session bus starts the accessibility bus launcher when asked for it.
const char* const accessibilityService = "/usr/share/dbus-1/services/org.a11y.Bus.service";
const char* const accessibilityLauncher = "/usr/libexec/at-spi-bus-launcher";

} // namespace

std::optional<std::string> SessionBus::missingPart() {
    namespace fs = std::filesystem;
    if (!fs::exists(busDaemon)) {
        return std::string(busDaemon) + " is missing (package dbus-daemon)";
    }
    for (const char* part : {accessibilityService, accessibilityLauncher}) {
        if (!fs::exists(part)) {
            return std::string(part) + " is missing (package at-spi2-core)";
        }
    }
    return std::nullopt;
}

std::expected<std::unique_ptr<SessionBus>, std::string>
SessionBus::start(const QProcessEnvironment& environment) {
    std::unique_ptr<SessionBus> bus(new SessionBus);
    QProcess& daemon = bus->process_;
    // The services it starts inherit its environment: the display among it,
    // where the accessibility bus is announced too.
    daemon.setProcessEnvironment(environment);
    daemon.setProgram(busDaemon);
    daemon.setArguments({"--session", "--nofork", "--nopidfile", "--print-address=1"});
    daemon.setProcessChannelMode(QProcess::SeparateChannels);
    daemon.setStandardErrorFile(QProcess::nullDevice());
    SessionUser::adopt(daemon);
    daemon.start();
    if (!daemon.waitForStarted(10000)) {
        return std::unexpected("cannot run " + std::string(busDaemon));
    }
    // The address is printed once the bus takes clients.
    QByteArray printed;
    while (!printed.endsWith('\n')) {
        if (!daemon.waitForReadyRead(10000)) {
            return std::unexpected("the session bus printed no address");
        }
        printed += daemon.readAllStandardOutput();
    }
    bus->address_ = printed.trimmed().toStdString();
    return bus;
}

SessionBus::~SessionBus() {
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

} // namespace e2e
