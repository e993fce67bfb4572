#pragma once

#include "engine/InstallSteps.h"

namespace engine {

// Records the installer's channel identifier on the unpacked application as an
// extended attribute, which travels with it into Applications.
class ChannelRecorder final : public AppRecorder {
public:
    StepResult<> record(const std::filesystem::path& app) override;
};

} // namespace engine
