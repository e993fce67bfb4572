/*
 * Turns the tracker's event and parameter enums into the names that are sent, and routes each
 * event to one of two sinks through a single tracker for the whole process. configure() runs
 * configureSinks(), which sets the logger level, gives both the SDK and the shared client the
 * default "sub_id" parameter, and only then publishes the client. log(...) runs track(), which
 * drops events until that has happened, then sends real-time events to the client and all others
 * to the SDK, and writes a verbose line for each one. finishUploads() waits on the client only
 * after configuration.
 */
#include "analytics/DataTracker.h"

#include "support/ChannelIdentifier.h"
#include "support/Log.h"

namespace analytics {

std::string_view DataTracker::wireName(Event event) {
    switch (event) {
    case Event::open:
        return "open";
    case Event::quit:
        return "quit";
    case Event::install:
        return "install";
    case Event::start:
        return "start";
    case Event::installError:
        return "install_error";
    case Event::clickInstallButton:
        return "click_install_button";
    }
    // This is reached only for a value outside the listed events, which then gets an empty name.
    return "";
}

std::string_view DataTracker::rawValue(ParameterKey key) {
    switch (key) {
    case ParameterKey::size:
        return "size";
    case ParameterKey::page:
        return "page";
    case ParameterKey::type:
        return "type";
    case ParameterKey::name:
        return "name";
    case ParameterKey::duration:
        return "duration";
    case ParameterKey::source:
        return "source";
    case ParameterKey::scale:
        return "scale";
    case ParameterKey::action:
        return "action";
    case ParameterKey::format:
        return "format";
    case ParameterKey::result:
        return "result";
    case ParameterKey::option:
        return "option";
    case ParameterKey::message:
        return "message";
    case ParameterKey::recipients:
        return "recipients";
    case ParameterKey::title:
        return "title";
    case ParameterKey::speed:
        return "speed";
    }
    // An out-of-range key gets an empty name in the same way.
    return "";
}

DataTracker& DataTracker::shared() {
    // The tracker is built on the first call, which is thread-safe as a function-local static, and
    // it is never deleted, so no destructor runs for it at exit.
    static DataTracker* const tracker = new DataTracker(Sinks{
        [] -> GA4MPClient& { return GA4MPClient::shared(); },
        std::make_shared<AnalyticsSdk>(),
        [] { return support::channelIdentifier(); },
    });
    return *tracker;
}

void DataTracker::configure() {
    shared().configureSinks();
}

void DataTracker::log(Event event, bool realTime,
                      const std::optional<EventParameters>& parameters) {
    shared().track(event, realTime, parameters);
}

void DataTracker::finishUploads(std::chrono::milliseconds limit) {
    DataTracker& tracker = shared();
    // The acquire load pairs with the release store in configureSinks(), so client_ is set
    // whenever this flag reads true.
    if (tracker.isConfigured_.load(std::memory_order_acquire)) {
        tracker.client_->waitForUploads(limit);
    }
}

DataTracker::DataTracker(Sinks sinks) : sinks_(std::move(sinks)) {}

void DataTracker::configureSinks() {
    // Release mode is always switched on here, so the SDK logs errors only and the client's debug
    // mode is off.
    isReleaseMode_ = true;
    sinks_.sdk->setLoggerLevel(isReleaseMode_ ? AnalyticsSdk::LoggerLevel::error
                                              : AnalyticsSdk::LoggerLevel::debug);
    // The client's first use: it restores its state from the user defaults here.
    GA4MPClient& client = sinks_.client();
    client.setDebugMode(!isReleaseMode_);
    // The same defaults go to both sinks, so events carry "sub_id" whichever sink receives them.
    const Parameters defaults{{"sub_id", sinks_.channelIdentifier()}};
    sinks_.sdk->setDefaultEventParameters(defaults);
    sinks_.sdk->configure();
    client.setDefaultEventParameters(defaults);
    // The requests then carry the same instance as the SDK's own traffic.
    if (auto instance = sinks_.sdk->appInstanceID()) {
        client.setDeviceID(*instance);
    }
    client_ = &client;
    // This must stay after the assignment to client_; with the two swapped, track() could see the
    // flag set and still read a null client_.
    isConfigured_.store(true, std::memory_order_release);
}

void DataTracker::track(Event event, bool realTime,
                        const std::optional<EventParameters>& parameters,
                        const std::source_location& site) {
    if (!isConfigured_.load(std::memory_order_acquire)) {
        return;
    }
    std::optional<Parameters> converted;
    if (parameters) {
        converted.emplace();
        for (const auto& [key, value] : *parameters) {
            // Keys are renamed through rawValue, so ParameterKey::speed is sent as "speed".
            converted->emplace(rawValue(key), value);
        }
    }
    const std::string name(wireName(event));
    if (realTime) {
        client_->logEvent(name, converted);
    } else {
        sinks_.sdk->logEvent(name, converted);
    }
    // Event::installError, for example, gives a line that starts Event: "install_error", followed
    // by the parameters when there are any.
    std::string message = "Event: \"" + name + "\"";
    if (converted) {
        message += ", Parameters: " + bracketed(*converted);
    }
    // Written as the caller's line: the site is that of log(...), not of this function.
    Log::verbose(Log::detail::FirstItem(message, site));
}

} // namespace analytics
