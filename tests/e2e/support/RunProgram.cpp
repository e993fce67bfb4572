#include "e2e/support/RunProgram.h"

#include <QProcess>

// Under ThreadSanitizer: these tests start programs (QProcess forks, and the
// child execs at once) while server threads run, for which the sanitizer would
// otherwise end the test. TSAN_OPTIONS still applies on top of this.
extern "C" const char* __tsan_default_options() {
    return "die_after_fork=0";
}

namespace e2e {

QProcessEnvironment withoutProxies(QProcessEnvironment environment) {
    for (const QString& key : environment.keys()) {
        if (key.endsWith("_proxy", Qt::CaseInsensitive)) {
            environment.remove(key);
        }
    }
    return environment;
}

ProgramResult runProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingDirectory,
                         std::chrono::milliseconds timeout, QProcessEnvironment environment) {
    QProcess process;
    QStringList list;
    for (const auto& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    process.setProcessEnvironment(withoutProxies(std::move(environment)));
    if (!workingDirectory.empty()) {
        process.setWorkingDirectory(QString::fromStdString(workingDirectory.string()));
    }
    process.start(QString::fromStdString(program.string()), list);
    ProgramResult result;
    if (!process.waitForStarted(10000)) {
        result.err = "could not start " + program.string();
        return result;
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(static_cast<int>(timeout.count()))) {
        result.timedOut = true;
        process.kill();
        process.waitForFinished(5000);
    }
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    if (!result.timedOut && process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
    }
    return result;
}

} // namespace e2e
