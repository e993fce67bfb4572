/*
 * Asks the platform launcher to start the bundle; when it refuses, the path is logged and false is
 * returned.
 */
#include "engine/BundleLauncher.h"

#include "kit/platform/ApplicationLauncher.h"
#include "support/Log.h"

namespace engine {

bool BundleLauncher::launch(const std::filesystem::path& app) {
    if (kit::ApplicationLauncher::launch(app)) {
        return true;
    }
    Log::error("Failed to launch", app);
    return false;
}

} // namespace engine
