#pragma once

#include "analytics/DataTracker.h"

#include <functional>
#include <optional>
#include <string>

// The usage events the installer reports, with their parameters: its launch,
// the click on "Install", the installation's success or failure, each launch
// of the installed application and the end of the run. Every event the window,
// the delegate and the engine report goes through here.
class UsageEvents {
public:
    using Event = analytics::DataTracker::Event;
    using EventParameters = analytics::DataTracker::EventParameters;
    using Track = std::function<void(Event, const std::optional<EventParameters>&)>;

    // How the application was launched: by the installer once installed, or
    // by "Get Started".
    enum class Launch { automatic, manual };

    // Where the events go; DataTracker::log in real time when empty.
    explicit UsageEvents(Track track = {});

    void opened() const;
    void clickedInstall() const;
    void installed() const;
    // A step of the installation failed, of the kind ("download", "unarchive",
    // "move") and with the message the engine gives.
    void installError(const std::string& type, const std::string& message) const;
    void launched(Launch launch, bool succeeded) const;
    // The run ends before the installation was completed; `started` tells
    // whether one was begun at all.
    void quit(bool started) const;

private:
    void track(Event event, const std::optional<EventParameters>& parameters) const;

    Track track_;
};
