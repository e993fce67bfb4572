#pragma once

#include "analytics/DataTracker.h"

#include <functional>
#include <optional>

// The usage events the window reports, with their parameters: the click on
// "Install", the installation's success and each launch of the installed
// application. (Failures are reported by the engine.)
class UsageEvents {
public:
    using Event = analytics::DataTracker::Event;
    using EventParameters = analytics::DataTracker::EventParameters;
    using Track = std::function<void(Event, const std::optional<EventParameters>&)>;

    // How the application was launched: by the installer once installed, or
    // by "Get Started".
    enum class Launch { automatic, manual };

    // Where the events go; DataTracker::log in real time when empty.
    explicit UsageEvents(Track track);

    void clickedInstall() const;
    void installed() const;
    void launched(Launch launch, bool succeeded) const;

private:
    void track(Event event, const std::optional<EventParameters>& parameters) const;

    Track track_;
};
