/*
 * Turns parameter values into text for the analytics debug log and for user properties. plainText
 * gives a value's bare form, and bracketed writes a whole map with keys and string values quoted
 * and escaped.
 */
#include "analytics/ParameterValue.h"

#include <charconv>
#include <cstdio>

namespace analytics {

namespace {

std::string formatDouble(double value) {
    char buffer[64];
    // to_chars writes the shortest form that reads back as the same double, so 0.1 becomes "0.1";
    // on error the result is empty.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                char escaped[16];
                std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace

std::string plainText(const ParameterValue& value) {
    struct Visitor {
        std::string operator()(NullMarker) const { return "null"; }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(double number) const { return formatDouble(number); }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    };
    return std::visit(Visitor{}, value);
}

std::string bracketed(const Parameters& parameters) {
    if (parameters.empty()) {
        // An empty map is written "[:]", unlike the "nil" callers print for no map.
        return "[:]";
    }
    std::string out = "[";
    bool first = true;
    for (const auto& [key, value] : parameters) {
        if (!first) {
            out += ", ";
        }
        first = false;
        out += quoted(key);
        out += ": ";
        // Only strings are quoted: {"n": 3, "s": "a"} writes ["n": 3, "s": "a"], in the map's
        // iteration order.
        out += std::holds_alternative<std::string>(value) ? quoted(std::get<std::string>(value))
                                                          : plainText(value);
    }
    out += "]";
    return out;
}

} // namespace analytics
