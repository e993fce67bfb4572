#include "e2e/support/PrivateBus.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/prctl.h>

namespace e2e {

namespace fs = std::filesystem;

namespace {

const char* const busDaemon = "/usr/bin/dbus-daemon";

} // namespace

PrivateBus::PrivateBus(Kind kind) {
    // In /tmp rather than the test home: a socket's path holds at most 107
    // bytes, and the programs' user must pass through every folder above it.
    std::string pattern = "/tmp/tavo-bus-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder for a private bus");
    }
    folder_ = pattern;
    fs::permissions(folder_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    const auto socket = folder_ / "bus";
    const auto config = folder_ / "bus.conf";
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        << " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        << "<busconfig>\n"
        << "  <type>" << (kind == Kind::system ? "system" : "session") << "</type>\n"
        << "  <listen>unix:path=" << socket.string() << "</listen>\n"
        << "  <auth>EXTERNAL</auth>\n"
        << "  <policy context=\"default\">\n"
        << "    <allow user=\"*\"/>\n"
        << "    <allow own=\"*\"/>\n"
        << "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        << "    <allow eavesdrop=\"true\"/>\n"
        << "  </policy>\n"
        << "</busconfig>\n";

    process_.setProgram(busDaemon);
    process_.setArguments({"--config-file=" + QString::fromStdString(config.string()), "--nofork",
                           "--nopidfile", "--print-address=1"});
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // It complains that it may not raise its limit of open files, which only
    // root may; nothing else it says matters to a test.
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start();
    if (!process_.waitForStarted(10000)) {
        fs::remove_all(folder_);
        throw std::runtime_error("cannot run " + std::string(busDaemon) + " (package dbus-daemon)");
    }
    // The address is printed once the bus takes clients.
    QByteArray printed;
    while (!printed.endsWith('\n')) {
        if (!process_.waitForReadyRead(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
            fs::remove_all(folder_);
            throw std::runtime_error("the private bus printed no address");
        }
        printed += process_.readAllStandardOutput();
    }
    address_ = printed.trimmed().toStdString();
}

PrivateBus::~PrivateBus() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

} // namespace e2e
