/*
 * Sorts one line from curl's header callback into a status line, a field, the blank end of a head,
 * or other, after trimming spaces, tabs and CR/LF at both ends. A status line yields its code only
 * when the word after the version is three digits that do not start with zero. A field is split at
 * its first colon, and both the name and the value are trimmed.
 */
#include "kit/http/CurlHeaderLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kit {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

CurlHeaderLine CurlHeaderLine::parse(std::string_view line) {
    CurlHeaderLine parsed;
    const std::string_view content = trimmed(line);
    // curl passes the end of a head as "\r\n", which trimming leaves empty.
    if (content.empty()) {
        parsed.kind = Kind::end;
    } else if (content.starts_with("HTTP/")) {
        // "HTTP/1.1 206 Partial Content", "HTTP/2 200": the code is the whole word
        // after the version, three digits, 100 to 999.
        const std::size_t space = content.find(' ');
        if (space != std::string_view::npos) {
            std::string_view code = content.substr(space + 1);
            code = code.substr(0, code.find(' '));
            // "HTTP/1.1" with no code, "HTTP/1.1 20" or "HTTP/1.1 099" fail these checks, so the
            // line stays other with status 0.
            if (code.size() == 3 && code.front() != '0' &&
                std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; })) {
                std::from_chars(code.data(), code.data() + code.size(), parsed.status);
                parsed.kind = Kind::status;
            }
        }
    } else if (const std::size_t colon = content.find(':'); colon != std::string_view::npos) {
        parsed.kind = Kind::field;
        parsed.name = trimmed(content.substr(0, colon));
        parsed.value = trimmed(content.substr(colon + 1));
    }
    return parsed;
}

// Strings of different lengths never match; each byte goes to tolower as unsigned, so bytes above
// 127 are never passed to it as negative values.
bool CurlHeaderLine::sameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace kit
