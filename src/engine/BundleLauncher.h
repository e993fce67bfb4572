#pragma once

#include "engine/InstallSteps.h"

namespace engine {

// Opens the installed application by starting its bundle's executable.
class BundleLauncher final : public AppLauncher {
public:
    bool launch(const std::filesystem::path& app) override;
};

} // namespace engine
