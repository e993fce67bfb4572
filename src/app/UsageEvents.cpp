/*
 * Maps each moment of the installer to an analytics event and its parameters, then sends it
 * through one private track method. That method uses the injected callback when there is one and
 * DataTracker::log otherwise.
 */
#include "UsageEvents.h"

#include <string>
#include <utility>

using Key = analytics::DataTracker::ParameterKey;

UsageEvents::UsageEvents(Track track) : track_(std::move(track)) {}

void UsageEvents::opened() const {
    track(Event::open, std::nullopt);
}

void UsageEvents::clickedInstall() const {
    track(Event::clickInstallButton, std::nullopt);
}

void UsageEvents::installed() const {
    // Success and failure share the install event and differ only in the result parameter; quit
    // sends the failing one.
    track(Event::install, EventParameters{{Key::result, std::string("succeed")}});
}

void UsageEvents::installError(const std::string& type, const std::string& message) const {
    track(Event::installError, EventParameters{{Key::type, type}, {Key::message, message}});
}

void UsageEvents::launched(Launch launch, bool succeeded) const {
    track(Event::start,
          EventParameters{{Key::type, std::string(launch == Launch::automatic ? "auto" : "manual")},
                          {Key::result, std::string(succeeded ? "succeed" : "fail")}});
}

void UsageEvents::quit(bool started) const {
    track(Event::quit, std::nullopt);
    // With started true, quit reports two events in order: quit, then install with result fail.
    if (started) {
        // An installation was begun and not completed.
        track(Event::install, EventParameters{{Key::result, std::string("fail")}});
    }
}

void UsageEvents::track(Event event, const std::optional<EventParameters>& parameters) const {
    if (track_) {
        track_(event, parameters);
    } else {
        analytics::DataTracker::log(event, true, parameters);
    }
}
