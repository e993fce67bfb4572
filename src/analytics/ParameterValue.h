#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace analytics {

// Marks a default event parameter for removal in
// GA4MPClient::setDefaultEventParameters; anywhere else it is sent as JSON null.
struct NullMarker {
    friend bool operator==(NullMarker, NullMarker) = default;
};

inline constexpr NullMarker nullMarker{};

// What an event parameter or a user property holds: a text or a number. The
// installer passes texts only; numbers and booleans come back from the user
// defaults as they were stored.
using ParameterValue = std::variant<NullMarker, std::string, std::int64_t, double, bool>;

// Parameters by name. An ordered map, so a body and a log line come out the same
// on every run.
using Parameters = std::map<std::string, ParameterValue>;

// The value as plain text: texts as they are, numbers in decimal, "true",
// "false", "null". User properties are sent this way, inside a JSON string.
std::string plainText(const ParameterValue& value);

// The form log lines show a map in: ["result": "fail", "count": 2], texts in
// quotes with quotes, backslashes and control characters escaped so a value can
// never break a log line in two; "[:]" when empty.
std::string bracketed(const Parameters& parameters);

} // namespace analytics
