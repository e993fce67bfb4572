#include "kit/platform/ApplicationLauncher.h"

#include "kit/Bundle.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kit {

bool ApplicationLauncher::launch(const std::filesystem::path& bundle) {
    const auto executable = Bundle(bundle).executablePath();
    if (!executable) {
        return false;
    }
    // Started directly, never through a shell, so no name in the bundle is ever
    // read as a command. Qt reports a failed exec as a failed start.
    return QProcess::startDetached(QString::fromStdString(executable->string()), QStringList());
}

} // namespace kit
