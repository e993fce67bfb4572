/*
 * Checks and shows the names a signed bundle may hold. isUtf8 checks strict UTF-8, fieldFault
 * refuses control bytes and text that is not UTF-8, and printableName escapes a name for a
 * one-line message. pathComponents and isRelativeEntryPath split on '/' and refuse empty, "." and
 * ".." parts. No state is shared: each function reads only its argument.
 */
#include "engine/signature/EntryNames.h"

#include <algorithm>

namespace engine {

namespace {

bool isControl(unsigned char byte) {
    // C0 controls and DEL; bytes 0x80 to 0x9f are not counted here.
    return byte < 0x20 || byte == 0x7f;
}

// Finds the sequence length from the lead byte's high bits and folds in six bits from each
// continuation byte. It then refuses overlong forms, values above 0x10ffff and surrogates.
bool isUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2;
            value = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            value = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            value = lead & 0x07;
        } else {
            // A continuation byte (0x80 to 0xbf) in lead position, or 0xf8 to 0xff.
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            value = (value << 6) | (next & 0x3f);
        }
        // The smallest value each length may encode: C0 80 decodes to 0, below 0x80, so the
        // overlong form is refused.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // For example, F4 90 80 80 decodes to 0x110000, and ED A0 80 decodes to the surrogate
        // 0xd800.
        if (value < smallest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace

std::string printableName(std::string_view text) {
    // Checked once for the whole text: if any sequence is invalid, every byte of 0x80 and above is
    // escaped, not only the bad one.
    const bool utf8 = isUtf8(text);
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            shown += "\\t";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (isControl(byte) || (!utf8 && byte >= 0x80)) {
            static constexpr char digits[] = "0123456789abcdef";
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::optional<std::string> fieldFault(std::string_view text) {
    // Checked before UTF-8, so a name with both faults reports the control character.
    if (std::ranges::any_of(text,
                            [](char c) { return isControl(static_cast<unsigned char>(c)); })) {
        return "has a control character in its name";
    }
    if (!isUtf8(text)) {
        return "has a name that is not UTF-8";
    }
    return std::nullopt;
}

std::vector<std::string_view> pathComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The <= makes a trailing slash yield a final empty part: "a/" gives "a" and "", and "" gives
    // one empty part.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isRelativeEntryPath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    return std::ranges::none_of(pathComponents(path), [](std::string_view part) {
        // Refuses "/a", "a//b", "a/./b" and "a/".
        return part.empty() || part == "." || part == "..";
    });
}

} // namespace engine
