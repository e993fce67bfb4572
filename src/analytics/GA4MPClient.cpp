/*
 * Sends analytics events to the Google Analytics 4 Measurement Protocol, one HTTP POST per event,
 * and keeps the client's lasting state in QSettings. Every setter, every getter and the upload
 * step go through the serial queue. As a result, reads see earlier writes and the QSettings object
 * is touched on one thread only. logEvent merges the default parameters into the event, runs the
 * debug-mode checks and queues sendEvent. sendEvent builds the URL and the JSON body from the
 * queue-owned state and hands the request to the HTTP client. Response handlers share only the
 * Modes and Uploads objects, and waitForUploads watches the in-flight count in Uploads.
 */
#include "analytics/GA4MPClient.h"

#include "analytics/StoredDefaults.h"
#include "kit/http/CurlHttpClient.h"
#include "support/BuildSettings.h"
#include "support/Environment.h"
#include "support/Log.h"
#include "support/SharedHttpClient.h"

#include <QSettings>
#include <QString>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <nlohmann/json.hpp>

namespace analytics {

namespace {

using Json = nlohmann::ordered_json;

// The fixed patterns always compile. Were one not to, the client would still
// exist and send events; only its debug-mode checks would call every name invalid.
std::optional<std::regex> compile(const std::string& pattern) {
    try {
        return std::regex(pattern);
    } catch (const std::regex_error&) {
        return std::nullopt;
    }
}

bool matchesWholeName(const std::optional<std::regex>& expression, const std::string& name) {
    // regex_match succeeds only when the whole name matches, so "abc!" fails even though its "abc"
    // prefix fits; an absent expression rejects every name.
    return expression && std::regex_match(name, *expression);
}

// Characters as a reader counts them: "é" written with a combining accent is one.
qsizetype characterCount(const std::string& text) {
    const QString string = QString::fromStdString(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    qsizetype count = 0;
    // Each step moves to the next grapheme boundary, and the count of steps before -1 is the
    // character count: "ab" counts 2, and an "e" followed by a combining accent counts 1.
    while (finder.toNextBoundary() != -1) {
        ++count;
    }
    return count;
}

// "%@"-style messages are put together here rather than formatted, so a "%" in
// an event name cannot disturb them.
std::string quotedName(const std::string& name) {
    return "'" + name + "'";
}

std::string parametersOrNil(const std::optional<Parameters>& parameters) {
    // The debug log shows "nil" for an event with no parameter map, and "[:]" (from bracketed) for
    // an empty one.
    return parameters ? bracketed(*parameters) : "nil";
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// 8-4-4-4-12 hexadecimal digits.
bool isHyphenatedUuid(const std::string& text) {
    // 32 hexadecimal digits plus 4 hyphens make 36 characters; any other length, including a form
    // wrapped in braces, fails here.
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPlace ? text[i] != '-' : !isHexDigit(text[i])) {
            return false;
        }
    }
    return true;
}

// The collection service takes an app-instance identifier of 32 hexadecimal
// digits and silently discards events with any other: a UUID loses its hyphens.
std::string newDeviceID() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper().toStdString();
}

QVariant variantFromValue(const ParameterValue& value) {
    struct Visitor {
        // NullMarker becomes an invalid QVariant, which is how a null value lands in a stored map.
        QVariant operator()(NullMarker) const { return {}; }
        QVariant operator()(const std::string& text) const { return QString::fromStdString(text); }
        QVariant operator()(std::int64_t number) const { return qlonglong(number); }
        QVariant operator()(double number) const { return number; }
        QVariant operator()(bool flag) const { return flag; }
    };
    return std::visit(Visitor{}, value);
}

Json jsonValue(const ParameterValue& value) {
    struct Visitor {
        Json operator()(NullMarker) const { return nullptr; }
        Json operator()(const std::string& text) const { return text; }
        Json operator()(std::int64_t number) const { return number; }
        // Not finite numbers have no JSON form; the writer puts null for them.
        Json operator()(double number) const { return number; }
        Json operator()(bool flag) const { return flag; }
    };
    return std::visit(Visitor{}, value);
}

// Compact, and never throwing: a text that is not valid UTF-8 gets U+FFFD in place
// of its bad bytes, so the body always parses.
std::string compact(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A transport error may quote the request's URL, secret and all.
std::string maskSecret(std::string text, const std::string& secret) {
    if (secret.empty()) {
        return text;
    }
    // After each replacement the search resumes just past the three asterisks, so the mask is
    // never searched again; with secret "abc", "x?api_secret=abc&y=abc" becomes
    // "x?api_secret=***&y=***".
    for (size_t at = 0; (at = text.find(secret, at)) != std::string::npos; at += 3) {
        text.replace(at, secret.size(), "***");
    }
    return text;
}

bool isValidEndpoint(const std::string& text) {
    // Only an http or https URL with a host passes, so an empty origin gives "/mp/collect?..." and
    // the event is dropped before any request is made.
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == "https" || url.scheme() == "http") &&
           !url.host().isEmpty();
}

std::unique_ptr<QSettings> openDefaults(const std::optional<std::filesystem::path>& file) {
    // A given path opens that file in the platform's native format; otherwise the per-user
    // defaults are named by the app bundle identifier.
    if (file) {
        return std::make_unique<QSettings>(QString::fromStdString(file->string()),
                                           QSettings::NativeFormat);
    }
    return std::make_unique<QSettings>(
        QSettings::NativeFormat, QSettings::UserScope,
        QString::fromStdString(support::Environment::current().appBundleIdentifier));
}

} // namespace

GA4MPClient::Configuration GA4MPClient::Configuration::fromBuildSettings() {
    // Fields not set here keep their declared defaults: the firebase protocol, no defaults file
    // and a 60-second timeout.
    Configuration configuration;
    configuration.apiSecret = support::build::analyticsApiSecret;
    configuration.firebaseAppID = support::build::analyticsFirebaseAppId;
    configuration.measurementID = support::build::analyticsMeasurementId;
    configuration.origin = support::build::analyticsOrigin;
    configuration.http = support::sharedHttpClient();
    return configuration;
}

GA4MPClient& GA4MPClient::shared() {
    // Never destroyed: uploads still under way when the process ends are lost
    // anyway, and no exit-time destructor has to wait for the queue.
    static GA4MPClient* const client = new GA4MPClient(Configuration::fromBuildSettings());
    return *client;
}

std::string GA4MPClient::namePattern(int maxLength) {
    std::string pattern = validationRuleNamePatternTemplate;
    // Example: maxLength 40 puts 39 in place of "%d", giving [A-Za-z]{1}[A-Za-z0-9_]{0,39}, one
    // letter plus up to 39 more, 40 in all; the user-property limit 24 gives {0,23}.
    pattern.replace(pattern.find("%d"), 2, std::to_string(maxLength - 1));
    return pattern;
}

GA4MPClient::GA4MPClient(Configuration configuration)
    : configuration_(std::move(configuration)),
      endPointProduction_(configuration_.origin + "/mp/collect"),
      endPointValidation_(configuration_.origin + "/debug/mp/collect"),
      validationRegexEventName_(compile(namePattern(validationRuleEventNameMaxLength))),
      validationRegexParameterName_(compile(namePattern(validationRuleParameterNameMaxLength))),
      validationRegexUserPropertyName_(
          compile(namePattern(validationRuleUserPropertyNameMaxLength))) {
    // The settings object is made, used and destroyed on the queue's thread only.
    queue_.sync([this] {
        // sync blocks until the queue has run this, so the state is restored, and any new device
        // ID stored, before the constructor returns and before any later queued step.
        settings_ = openDefaults(configuration_.defaultsFile);
        restore();
    });
}

GA4MPClient::~GA4MPClient() {
    // Waits behind every queued step, then closes the settings object on the queue's thread, where
    // it was opened.
    queue_.sync([this] { settings_.reset(); });
}

void GA4MPClient::restore() {
    const StoredDefaults stored = readStoredDefaults(*settings_);
    // Three cases: no stored ID makes and stores a new one; an ID in hyphenated UUID form is
    // stored again without its hyphens; any other stored text is used as it is.
    if (!stored.deviceID) {
        deviceID_ = newDeviceID();
        storeText(defaultsKeyDeviceID, deviceID_);
    } else if (isHyphenatedUuid(*stored.deviceID)) {
        // Written by an earlier version; the service would discard every event.
        deviceID_ = *stored.deviceID;
        // Removing the four hyphens leaves the 32 hexadecimal digits the service takes.
        std::erase(deviceID_, '-');
        storeText(defaultsKeyDeviceID, deviceID_);
    } else {
        deviceID_ = *stored.deviceID;
    }
    userID_ = stored.userID;
    userProperties_ = stored.userProperties;
    defaultParameters_ = stored.defaultParameters;
    // A flag missing from the defaults keeps the member's initial value, true for both collection
    // and non-personalized ads.
    analyticsCollectionEnabled_ =
        stored.analyticsCollectionEnabled.value_or(analyticsCollectionEnabled_);
    nonPersonalizedAds_ = stored.nonPersonalizedAds.value_or(nonPersonalizedAds_);
}

void GA4MPClient::storeText(const char* key, const std::string& text) {
    settings_->setValue(key, QString::fromStdString(text));
    // Each write is synced at once, so a process that ends soon after still leaves it in storage.
    settings_->sync();
}

void GA4MPClient::store(const char* key, const std::optional<Parameters>& parameters) {
    // No map removes the key, so a later restore reads no value; otherwise the whole map replaces
    // the stored one.
    if (!parameters) {
        settings_->remove(key);
    } else {
        QVariantMap map;
        for (const auto& [name, value] : *parameters) {
            map.insert(QString::fromStdString(name), variantFromValue(value));
        }
        settings_->setValue(key, map);
    }
    settings_->sync();
}

std::string GA4MPClient::deviceID() {
    std::string value;
    // The read runs on the queue after every step submitted before it, so an earlier setDeviceID
    // is already visible; each getter below works the same way.
    queue_.sync([&] { value = deviceID_; });
    return value;
}

std::optional<Parameters> GA4MPClient::defaultParameters() {
    std::optional<Parameters> value;
    queue_.sync([&] { value = defaultParameters_; });
    return value;
}

std::optional<std::string> GA4MPClient::userID() {
    std::optional<std::string> value;
    queue_.sync([&] { value = userID_; });
    return value;
}

bool GA4MPClient::userIsLoggedIn() {
    bool value = false;
    queue_.sync([&] { value = userIsLoggedIn_; });
    return value;
}

std::optional<Parameters> GA4MPClient::userProperties() {
    std::optional<Parameters> value;
    queue_.sync([&] { value = userProperties_; });
    return value;
}

bool GA4MPClient::analyticsCollectionEnabled() {
    bool value = false;
    queue_.sync([&] { value = analyticsCollectionEnabled_; });
    return value;
}

bool GA4MPClient::nonPersonalizedAds() {
    bool value = false;
    queue_.sync([&] { value = nonPersonalizedAds_; });
    return value;
}

void GA4MPClient::setDeviceID(std::string deviceID) {
    // The ID is moved into the task, so the caller's string may go at once; it is stored as given,
    // without the hyphen check restore applies.
    queue_.async([this, deviceID = std::move(deviceID)] {
        deviceID_ = deviceID;
        storeText(defaultsKeyDeviceID, deviceID_);
        if (debugMode()) {
            Log::debug("Set device ID: " + deviceID_);
        }
    });
}

void GA4MPClient::setDefaultEventParameters(std::optional<Parameters> parameters) {
    queue_.async([this, parameters = std::move(parameters)] {
        if (!parameters) {
            defaultParameters_.reset();
            store(defaultsKeyDefaultParameters, std::nullopt);
            if (debugMode()) {
                Log::debug("Cleared default event parameters");
            }
            return;
        }
        // This fails only when errors are raised in debug mode; then nothing is merged or stored.
        if (!validateParameters(parameters, "setDefaultEventParameters(_:)")) {
            return;
        }
        // Example: defaults {a:1, b:2} with {b:null marker, c:3} give {a:1, c:3}; if removals
        // leave nothing, the result is stored as none.
        Parameters merged = defaultParameters_.value_or(Parameters{});
        for (const auto& [key, value] : *parameters) {
            if (std::holds_alternative<NullMarker>(value)) {
                merged.erase(key);
                if (debugMode()) {
                    Log::debug("Removed default event parameter: " + key);
                }
            } else {
                merged.insert_or_assign(key, value);
                if (debugMode()) {
                    Log::debug("Set default event parameter: name, value: " + key + ", " +
                               plainText(value));
                }
            }
        }
        defaultParameters_ = merged.empty() ? std::nullopt : std::optional(std::move(merged));
        store(defaultsKeyDefaultParameters, defaultParameters_);
    });
}

void GA4MPClient::logEvent(const std::string& name, const std::optional<Parameters>& parameters) {
    // sync, so the event meets the defaults as they stand after every earlier setter, and the
    // captured references stay valid while the task runs.
    queue_.sync([&] {
        if (debugMode()) {
            Log::debug("Logging event: name, params: " + name + ", " + parametersOrNil(parameters));
        }
        // Event parameters override defaults of the same name: defaults {a:1} with event {a:2,
        // b:3} give {a:2, b:3}. The checks below look at the caller's parameters, not the merged
        // map.
        Parameters merged = defaultParameters_.value_or(Parameters{});
        if (parameters) {
            for (const auto& [key, value] : *parameters) {
                merged.insert_or_assign(key, value);
            }
        }
        if (!validateEvent(name, parameters)) {
            return;
        }
        // sendEvent queues a further step behind this one rather than running it here, so the sync
        // returns without building or sending the request.
        sendEvent(name, merged.empty() ? std::nullopt : std::optional(std::move(merged)));
    });
}

void GA4MPClient::sendEvent(std::string name, std::optional<Parameters> parameters) {
    queue_.async([this, name = std::move(name), parameters = std::move(parameters)] {
        const bool debug = debugMode();
        // Checked when the upload step runs, not when the event was logged.
        if (!analyticsCollectionEnabled_) {
            if (debug) {
                Log::debug("Analytics collection is disabled.");
            }
            return;
        }
        const bool gtag = configuration_.protocolVersion == ProtocolVersion::gtag;
        const std::string url =
            (useValidationEndpoint() ? endPointValidation_ : endPointProduction_) +
            "?api_secret=" + configuration_.apiSecret +
            (gtag ? "&measurement_id=" + configuration_.measurementID
                  : "&firebase_app_id=" + configuration_.firebaseAppID);
        if (!isValidEndpoint(url)) {
            if (debug) {
                Log::debug("Invalid endpoint URL");
            }
            return;
        }
        if (debug) {
            Log::debug("Uploading event: name, params: " + name + ", " +
                       parametersOrNil(parameters));
        }

        kit::HttpRequest request;
        request.method = "POST";
        request.url = url;
        request.timeout = configuration_.requestTimeout;
        request.headers = {{"Content-Type", "application/json"}};
        // Built here on the queue, so the body carries the device ID, user and properties as they
        // are when the upload step runs.
        request.body = makeBody(name, parameters);
        if (debug) {
            // In debug mode the indented form is both sent and logged; makeBody's output always
            // parses, so the body is not emptied here.
            request.body = makePrettyJson(request.body);
            Log::debug(request.body);
        }
        // Without an HTTP client the request is built and logged but neither sent nor counted.
        if (!configuration_.http) {
            return;
        }
        {
            std::lock_guard lock(uploads_->mutex);
            // The count rises before the request is handed over, so an answer that comes at once
            // cannot take it below zero, and waitForUploads already sees it.
            ++uploads_->inFlight;
        }
        // The handler may run after this client is gone: it keeps only the event's
        // name, the modes, the secret it must hide and the count of uploads.
        configuration_.http->send(
            std::move(request), [name, modes = modes_, uploads = uploads_,
                                 secret = configuration_.apiSecret](const kit::HttpResult& result) {
                {
                    std::lock_guard lock(uploads->mutex);
                    --uploads->inFlight;
                }
                // Notified after the lock is released; each waiter rechecks inFlight under the
                // mutex.
                uploads->finished.notify_all();
                // Debug mode is read when the answer arrives, through the shared Modes, not as it
                // was when the request went out.
                if (!modes->debugMode) {
                    return;
                }
                if (!result) {
                    Log::debug("Error during '" + name +
                               "' upload: " + maskSecret(result.error().description(), secret));
                    return;
                }
                const int status = result->status;
                // Only status 500 and above counts as a server error; every other status, 4xx
                // included, is logged as a successful upload.
                if (status >= 500) {
                    Log::debug("Server error (" + std::to_string(status) + ") during '" + name +
                               "' upload");
                } else {
                    Log::debug("Successful upload for '" + name +
                               "'. Status code: " + std::to_string(status));
                }
                if (modes->useValidationEndpoint) {
                    const QByteArray bytes = QByteArray::fromStdString(result->body);
                    const QString text = QString::fromUtf8(bytes);
                    // Only an answer that is valid UTF-8 is shown.
                    if (text.toUtf8() == bytes) {
                        Log::debug("Response for '" + name + "' upload:\n" + text.toStdString());
                    }
                }
            });
    });
}

void GA4MPClient::waitForUploads(std::chrono::milliseconds limit) {
    // The deadline is fixed first, so time spent draining the queue counts against the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Events still on the queue become requests first; the queue itself never
    // waits for the network.
    queue_.sync([] {});
    std::unique_lock lock(uploads_->mutex);
    // Returns when the count reaches zero or the deadline passes, whichever comes first; the
    // caller is not told which.
    uploads_->finished.wait_until(lock, deadline, [this] { return uploads_->inFlight == 0; });
}

std::string GA4MPClient::makeBody(const std::string& name,
                                  const std::optional<Parameters>& parameters) const {
    Json body = Json::object();
    const bool gtag = configuration_.protocolVersion == ProtocolVersion::gtag;
    // Example, firebase protocol, no user, non-personalized ads on:
    // {"app_instance_id":"<id>","non_personalized_ads":true,"events":[{"name":"x","params":{}}]};
    // ordered_json keeps this insertion order.
    body[gtag ? "client_id" : "app_instance_id"] = deviceID_;
    // user_id is sent only while the user is logged in and a user ID exists.
    if (userIsLoggedIn_ && userID_) {
        body["user_id"] = *userID_;
    }
    if (userProperties_) {
        Json properties = Json::object();
        for (const auto& [key, value] : *userProperties_) {
            // Every user property goes out as text, so 3 becomes "3" and true becomes "true".
            properties[key] = Json{{"value", plainText(value)}};
        }
        body["user_properties"] = std::move(properties);
    }
    if (nonPersonalizedAds_) {
        body["non_personalized_ads"] = true;
    }
    // params is always an object, {} when the event has none.
    Json params = Json::object();
    if (parameters) {
        for (const auto& [key, value] : *parameters) {
            params[key] = jsonValue(value);
        }
    }
    Json event = Json::object();
    event["name"] = name;
    event["params"] = std::move(params);
    body["events"] = Json::array({std::move(event)});
    return compact(body);
}

std::string GA4MPClient::makePrettyJson(const std::string& text) const {
    // With exceptions off, bad input yields a discarded value instead of throwing.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        if (debugMode()) {
            Log::debug("Malformed JSON string: " + text);
        }
        return {};
    }
    return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::expected<void, GA4MPClient::ValidationError>
GA4MPClient::validateEvent(const std::string& name, const std::optional<Parameters>& parameters) {
    // Outside debug mode nothing is checked, so the raising mode has no effect there.
    if (!debugMode()) {
        return {};
    }
    // Checks run in order: name, parameter count, then each parameter. The first raised error ends
    // them, while errors that are only logged let the rest run.
    if (!matchesWholeName(validationRegexEventName_, name)) {
        if (auto raised = handleValidationError("Invalid event name " + quotedName(name));
            !raised) {
            return raised;
        }
    }
    // Up to 25 parameters pass; 26 is reported with its count.
    if (parameters && parameters->size() > validationRuleEventMaxParameters) {
        if (auto raised =
                handleValidationError("Too many parameters in event " + quotedName(name) +
                                      ": contains " + std::to_string(parameters->size()) +
                                      ", max " + std::to_string(validationRuleEventMaxParameters));
            !raised) {
            return raised;
        }
    }
    return validateParameters(parameters, name);
}

std::expected<void, GA4MPClient::ValidationError>
GA4MPClient::validateParameters(const std::optional<Parameters>& parameters,
                                const std::string& context) {
    if (!parameters || !debugMode()) {
        return {};
    }
    for (const auto& [key, value] : *parameters) {
        if (!matchesWholeName(validationRegexParameterName_, key)) {
            if (auto raised = handleValidationError("Invalid parameter name " + quotedName(key) +
                                                    " in " + quotedName(context));
                !raised) {
                return raised;
            }
        }
        if (const auto* text = std::get_if<std::string>(&value);
            text && characterCount(*text) > validationRuleParameterValueMaxLength) {
            if (auto raised =
                    handleValidationError("Value too long for parameter " + quotedName(key) +
                                          " in " + quotedName(context) + ": " + *text);
                !raised) {
                return raised;
            }
        }
    }
    return {};
}

std::expected<void, GA4MPClient::ValidationError>
GA4MPClient::handleValidationError(const std::string& message) {
    if (!debugMode()) {
        return {};
    }
    Log::debug(message);
    // Only with raising switched on does the error come back; otherwise it has only been logged
    // and the caller goes on.
    if (throwOnValidationErrorsInDebug()) {
        return std::unexpected(ValidationError{message});
    }
    return {};
}

} // namespace analytics
