#include "e2e/support/VirtualDisplay.h"

#include "e2e/support/RunProgram.h"

#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

namespace e2e {

VirtualDisplay::VirtualDisplay() {
    // -displayfd: Xvfb takes the first free display number and writes it to
    // standard output once it accepts clients, so there is neither a guess nor
    // a race with another display starting at the same time. -noreset: by
    // default the server resets when its last client leaves, and a program
    // started again right after the previous one quit found no display to
    // connect to ("could not connect to display").
    process_.setProgram("/usr/bin/Xvfb");
    process_.setArguments(
        {"-displayfd", "1", "-noreset", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start();
    if (!process_.waitForStarted(10000)) {
        throw std::runtime_error("cannot run Xvfb");
    }
    QByteArray number;
    while (!number.endsWith('\n')) {
        if (!process_.waitForReadyRead(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
            throw std::runtime_error("Xvfb did not report a display");
        }
        number += process_.readAllStandardOutput();
    }
    name_ = ":" + number.trimmed().toStdString();
}

VirtualDisplay::~VirtualDisplay() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool VirtualDisplay::screenshot(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(name_));
    return runProgram("/usr/bin/import", {"-window", "root", file.string()}, {},
                      std::chrono::seconds(30), environment)
               .exitCode == 0;
}

} // namespace e2e
