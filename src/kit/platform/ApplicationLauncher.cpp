#include "kit/platform/ApplicationLauncher.h"

#include "kit/Bundle.h"
#include "kit/platform/ChildProcess.h"

namespace kit {

bool ApplicationLauncher::launch(const std::filesystem::path& bundle) {
    const auto executable = Bundle(bundle).executablePath();
    if (!executable) {
        return false;
    }
    // Started directly, never through a shell, so no name in the bundle is ever
    // read as a command.
    return ChildProcess::startDetached(*executable, {}).has_value();
}

} // namespace kit
