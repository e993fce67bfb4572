/*
 * Parses a Content-Range value. It checks for the "bytes " unit ignoring case, splits at the slash
 * into part and whole size, and reads each number with a digit-only parser. The part is either
 * "*", which needs a known size, or two numbers around a dash that must be ordered and fit inside
 * the size.
 */
#include "kit/http/ContentRange.h"

#include <algorithm>
#include <charconv>

namespace kit {

namespace {

// Only digits: from_chars alone would take a leading minus sign.
std::optional<std::uint64_t> parseNumber(std::string_view text) {
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits that pass the check can still exceed 64 bits; from_chars reports that as an error and
    // the text is refused.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The unit is compared without regard to case.
bool startsWithBytesUnit(std::string_view text) {
    constexpr std::string_view unit = "bytes ";
    return text.size() >= unit.size() &&
           std::ranges::equal(text.substr(0, unit.size()), unit, [](char a, char b) {
               // Only the text's letter is lowered; the unit is already lower case, so "Bytes "
               // and "BYTES " both match.
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

} // namespace

std::optional<ContentRange> parseContentRange(std::string_view text) {
    if (!startsWithBytesUnit(text)) {
        return std::nullopt;
    }
    // 6 is the length of "bytes ", checked just above.
    text.remove_prefix(6);
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view part = text.substr(0, slash);
    const std::string_view whole = text.substr(slash + 1);
    ContentRange range;
    // A "*" whole size leaves size empty rather than failing.
    if (whole != "*") {
        range.size = parseNumber(whole);
        if (!range.size) {
            return std::nullopt;
        }
    }
    if (part == "*") {
        // An unsatisfiable range names the whole size and nothing else.
        return range.size ? std::optional(range) : std::nullopt;
    }
    const std::size_t dash = part.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    range.first = parseNumber(part.substr(0, dash));
    range.last = parseNumber(part.substr(dash + 1));
    // Example: "bytes 100-199/150" is refused because byte 199 is past the last byte 149, and
    // "bytes 5-3/10" is refused because its last byte comes before its first.
    if (!range.first || !range.last || *range.last < *range.first ||
        (range.size && *range.last >= *range.size)) {
        return std::nullopt;
    }
    return range;
}

} // namespace kit
