#pragma once

#include "analytics/AnalyticsSdk.h"
#include "analytics/GA4MPClient.h"
#include "analytics/ParameterValue.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

namespace analytics {

// The one way the installer reports usage events. The rest of the program calls
// DataTracker::configure() once at launch and DataTracker::log(...) wherever
// something is worth counting; every event also gets one verbose log line.
// Events logged before configure() has finished are dropped without a trace.
class DataTracker {
public:
    enum class Event { open, quit, install, start, installError, clickInstallButton };

    enum class ParameterKey {
        size,
        page,
        type,
        name,
        duration,
        source,
        scale,
        action,
        format,
        result,
        option,
        message,
        recipients,
        title,
        speed,
    };

    using EventParameters = std::map<ParameterKey, ParameterValue>;

    // The name both sinks receive and the log shows: "install_error".
    static std::string_view wireName(Event event);
    // The parameter's name as sent: the key's own name.
    static std::string_view rawValue(ParameterKey key);

    // Where events go. The client is looked up only in configure(), so building
    // a tracker does not yet build the client.
    struct Sinks {
        std::function<GA4MPClient&()> client;
        std::shared_ptr<AnalyticsSdk> sdk;
        std::function<std::string()> channelIdentifier;
    };

    // For the process: the shared client, the SDK stand-in, the channel of the
    // installer's bundle.
    static void configure();
    static void log(Event event, bool realTime,
                    const std::optional<EventParameters>& parameters = std::nullopt);

    // Gives the events logged so far up to limit to reach the server; nothing
    // when the tracker was never configured.
    static void finishUploads(std::chrono::milliseconds limit);

    explicit DataTracker(Sinks sinks);

    // What configure() and log(...) do, on this tracker. realTime chooses the
    // sink: the client, which uploads at once, or the SDK. site names the caller
    // in the log line.
    void configureSinks();
    void track(Event event, bool realTime, const std::optional<EventParameters>& parameters,
               const std::source_location& site = std::source_location::current());

    bool isReleaseMode() const { return isReleaseMode_; }
    bool isConfigured() const { return isConfigured_; }

private:
    static DataTracker& shared();

    Sinks sinks_;
    std::atomic<bool> isReleaseMode_ = true;
    // Set last in configureSinks(); what it publishes (client_) is then visible
    // to every thread that sees it set.
    std::atomic<bool> isConfigured_ = false;
    GA4MPClient* client_ = nullptr;
};

} // namespace analytics
