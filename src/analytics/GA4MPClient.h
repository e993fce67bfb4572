#pragma once

#include "analytics/ParameterValue.h"
#include "kit/SerialQueue.h"
#include "kit/http/HttpClient.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>

class QSettings;

namespace analytics {

// The installer's own client for the Google Analytics 4 Measurement Protocol:
// every event goes out at once as one HTTPS POST of its own, nothing is batched,
// stored or retried, and nothing about an upload ever reaches the caller.
//
// The state that outlives a run (device identifier, default parameters, and a few
// values nobody here writes) lives in the user defaults under the "mpv2_" keys.
// One serial queue owns that state: the setters and the upload steps run on it
// alone, in submission order, and logEvent() prepares its event on it after
// every setter called before. The network is never waited for: the upload step
// only hands the request to the HTTP client.
class GA4MPClient {
public:
    enum class ProtocolVersion { gtag, firebase };

    struct Configuration {
        ProtocolVersion protocolVersion = ProtocolVersion::firebase;
        std::string apiSecret;
        std::string firebaseAppID;
        std::string measurementID;
        // Scheme and host (with a port, if any) of the collection service.
        std::string origin;
        std::shared_ptr<kit::HttpClient> http;
        // The user-defaults file; absent means the installer's standard user defaults.
        std::optional<std::filesystem::path> defaultsFile;
        std::chrono::milliseconds requestTimeout = std::chrono::seconds(60);

        // The account and the collection host compiled into the installer.
        static Configuration fromBuildSettings();
    };

    // A validation error raised in debug mode when throwOnValidationErrorsInDebug
    // is set: the operation that met it ends there.
    struct ValidationError {
        std::string reason;
        std::string description() const { return reason; }
    };

    static constexpr const char* defaultsKeyAnalyticsCollectionEnabled = "mpv2_analytics_enabled";
    static constexpr const char* defaultsKeyNonPersonalizedAds = "mpv2_non_personalized_ads";
    static constexpr const char* defaultsKeyDeviceID = "mpv2_device_id";
    static constexpr const char* defaultsKeyUserID = "mpv2_user_id";
    static constexpr const char* defaultsKeyDefaultParameters = "mpv2_default_parameters";
    static constexpr const char* defaultsKeyUserProperties = "mpv2_user_properties";

    static constexpr int validationRuleEventMaxParameters = 25;
    static constexpr int validationRuleEventNameMaxLength = 40;
    static constexpr int validationRuleParameterNameMaxLength = 40;
    static constexpr int validationRuleParameterValueMaxLength = 100;
    // The limits below are the service's; nothing in the installer can exceed them.
    static constexpr int validationRuleUserPropertyMaxCount = 25;
    static constexpr int validationRuleUserPropertyNameMaxLength = 24;
    static constexpr int validationRuleUserPropertyValueMaxLength = 36;
    static constexpr int validationRuleUserIDValueMaxLength = 256;

    // One template for all three names; "%d" becomes the longest length minus one.
    static constexpr const char* validationRuleNamePatternTemplate =
        "^(?!ga_|google_|firebase_)[A-Za-z]{1}[A-Za-z0-9_]{0,%d}$";
    static constexpr const char* validationRuleEventNamePattern = validationRuleNamePatternTemplate;
    static constexpr const char* validationRuleParameterNamePattern =
        validationRuleNamePatternTemplate;
    static constexpr const char* validationRuleUserPropertyNamePattern =
        validationRuleNamePatternTemplate;

    // The one client of the process, configured from the build settings and
    // restored from the standard user defaults on first use.
    static GA4MPClient& shared();

    // Restores the state from the user defaults before it returns; a first run
    // stores its new device identifier here, before anything else can happen.
    explicit GA4MPClient(Configuration configuration);
    // Runs what is queued (handing its uploads to the HTTP client) and returns.
    ~GA4MPClient();

    GA4MPClient(const GA4MPClient&) = delete;
    GA4MPClient& operator=(const GA4MPClient&) = delete;

    ProtocolVersion useProtocolVersion() const { return configuration_.protocolVersion; }
    const std::string& apiSecret() const { return configuration_.apiSecret; }
    const std::string& firebaseAppID() const { return configuration_.firebaseAppID; }
    const std::string& measurementID() const { return configuration_.measurementID; }
    const std::string& endPointProduction() const { return endPointProduction_; }
    const std::string& endPointValidation() const { return endPointValidation_; }

    // The pattern for names of at most maxLength characters.
    static std::string namePattern(int maxLength);

    bool debugMode() const { return modes_->debugMode; }
    void setDebugMode(bool on) { modes_->debugMode = on; }
    bool throwOnValidationErrorsInDebug() const { return modes_->throwOnValidationErrorsInDebug; }
    void setThrowOnValidationErrorsInDebug(bool on) { modes_->throwOnValidationErrorsInDebug = on; }
    bool useValidationEndpoint() const { return modes_->useValidationEndpoint; }
    void setUseValidationEndpoint(bool on) { modes_->useValidationEndpoint = on; }

    // The state, read after every setter called before.
    std::string deviceID();
    std::optional<Parameters> defaultParameters();
    std::optional<std::string> userID();
    bool userIsLoggedIn();
    std::optional<Parameters> userProperties();
    bool analyticsCollectionEnabled();
    bool nonPersonalizedAds();

    // Both return at once; the change is made and stored on the queue.
    void setDeviceID(std::string deviceID);
    // Merges into the default parameters (a value of nullMarker removes its key);
    // no map clears them. An empty result is stored as none.
    void setDefaultEventParameters(std::optional<Parameters> parameters);

    // Merges the default parameters, checks the event (in debug mode) and queues
    // its upload. Returns once that is done; never waits for the network.
    void logEvent(const std::string& name, const std::optional<Parameters>& parameters);
    // Queues the upload of an event whose parameters are already merged.
    void sendEvent(std::string name, std::optional<Parameters> parameters);

    // Waits until every event handed over so far has been answered or has failed,
    // for at most limit. The application calls it as it ends, so its closing
    // events do not die with the process.
    void waitForUploads(std::chrono::milliseconds limit);

    // The JSON text indented, or "" when it does not parse.
    std::string makePrettyJson(const std::string& text) const;

    // The debug-mode checks; outside debug mode they accept everything. Each error
    // is logged and the checks go on, unless errors are raised: then the first one
    // comes back and the operation stops.
    std::expected<void, ValidationError> validateEvent(const std::string& name,
                                                       const std::optional<Parameters>& parameters);
    std::expected<void, ValidationError>
    validateParameters(const std::optional<Parameters>& parameters, const std::string& context);
    std::expected<void, ValidationError> handleValidationError(const std::string& message);

private:
    // Read on the HTTP client's thread by the response handler, which may outlive
    // the client; so they are shared and atomic.
    struct Modes {
        std::atomic<bool> debugMode = false;
        std::atomic<bool> throwOnValidationErrorsInDebug = false;
        std::atomic<bool> useValidationEndpoint = false;
    };

    // Requests sent and not yet answered; shared with the response handlers.
    struct Uploads {
        std::mutex mutex;
        std::condition_variable finished;
        int inFlight = 0;
    };

    // Queue only.
    void restore();
    void store(const char* key, const std::optional<Parameters>& parameters);
    void storeText(const char* key, const std::string& text);
    std::string makeBody(const std::string& name,
                         const std::optional<Parameters>& parameters) const;

    const Configuration configuration_;
    const std::string endPointProduction_;
    const std::string endPointValidation_;
    const std::optional<std::regex> validationRegexEventName_;
    const std::optional<std::regex> validationRegexParameterName_;
    const std::optional<std::regex> validationRegexUserPropertyName_;
    const std::shared_ptr<Modes> modes_ = std::make_shared<Modes>();
    const std::shared_ptr<Uploads> uploads_ = std::make_shared<Uploads>();

    // Queue only (and construction).
    std::unique_ptr<QSettings> settings_;
    std::string deviceID_;
    bool analyticsCollectionEnabled_ = true;
    bool nonPersonalizedAds_ = true;
    std::optional<std::string> userID_;
    bool userIsLoggedIn_ = false;
    std::optional<Parameters> defaultParameters_;
    std::optional<Parameters> userProperties_;

    // Last, so it is stopped before anything its work touches goes away.
    kit::SerialQueue queue_{"GA4MPClient-queue"};
};

} // namespace analytics
