/*
 * Writes the channel identifier's bytes, with no terminating zero, as an extended attribute on the
 * bundle's path. A failed write is logged with its error and reported as a failure of the
 * "configure" step.
 */
#include "engine/ChannelRecorder.h"

#include "kit/ExtendedAttributes.h"
#include "support/ChannelIdentifier.h"
#include "support/Log.h"

namespace engine {

StepResult<> ChannelRecorder::record(const std::filesystem::path& app) {
    const std::string identifier = support::channelIdentifier();
    const kit::Bytes bytes(identifier.begin(), identifier.end());
    auto written = kit::writeExtendedAttribute(bytes, support::channelAttributeName, app.string());
    if (!written) {
        Log::error("Failed to set Channel ID", written.error());
        return std::unexpected(StepFailure{"configure", "Failed to set Channel ID", std::nullopt});
    }
    return {};
}

} // namespace engine
