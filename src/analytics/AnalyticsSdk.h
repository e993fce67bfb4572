#pragma once

#include "analytics/ParameterValue.h"

#include <optional>
#include <string>

namespace analytics {

// The app-analytics SDK's place in the installer. No such SDK exists for this
// platform, so this stand-in does nothing and has no app-instance identifier;
// the Measurement Protocol client then keeps its own device identifier.
class AnalyticsSdk {
public:
    enum class LoggerLevel { error, debug };

    virtual ~AnalyticsSdk() = default;

    virtual void setLoggerLevel(LoggerLevel) {}
    virtual void setDefaultEventParameters(const std::optional<Parameters>&) {}
    virtual void configure() {}
    virtual std::optional<std::string> appInstanceID() { return std::nullopt; }
    virtual void logEvent(const std::string&, const std::optional<Parameters>&) {}
};

} // namespace analytics
