#pragma once

#include "analytics/ParameterValue.h"

#include <optional>
#include <string>

class QSettings;

namespace analytics {

// What the Measurement Protocol client keeps in the user defaults, as read back.
// The file is the user's to edit: a value of another type than the client
// writes counts as absent, and so do switches other than the exact words "true"
// and "false"; entries of a stored dictionary that no event can carry are left out.
struct StoredDefaults {
    std::optional<std::string> deviceID;
    std::optional<std::string> userID;
    std::optional<Parameters> userProperties;
    std::optional<Parameters> defaultParameters;
    std::optional<bool> analyticsCollectionEnabled;
    std::optional<bool> nonPersonalizedAds;
};

StoredDefaults readStoredDefaults(const QSettings& settings);

} // namespace analytics
