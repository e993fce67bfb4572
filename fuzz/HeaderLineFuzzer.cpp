// One line of a response's head, as the server sent it.

#include "FuzzCheck.h"
#include "kit/http/CurlHeaderLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Carriage return and line feed count as blank, so a line that still ends in "\r\n" trims the same
// way.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// An empty name or value counts as trimmed.
bool isTrimmed(std::string_view text) {
    return text.empty() || (!isBlank(text.front()) && !isBlank(text.back()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const kit::CurlHeaderLine parsed = kit::CurlHeaderLine::parse(line);
    switch (parsed.kind) {
    case kit::CurlHeaderLine::Kind::status: {
        fuzz::require(parsed.status >= 100 && parsed.status <= 999,
                      "a status code has three digits");
        // "HTTP/1.1 206 Partial Content": the code stands alone after the version.
        std::string_view content = line;
        // Leading blanks come before the version word.
        while (isBlank(content.front())) {
            content.remove_prefix(1);
        }
        // Keeps everything after the first space: "HTTP/1.1 206 Partial Content" leaves "206
        // Partial Content".
        const std::string_view rest = content.substr(content.find(' ') + 1);
        const std::string code = std::to_string(parsed.status);
        // The code must be followed by a blank or by the end of the line, so "2060" is not taken
        // as 206.
        fuzz::require(rest.starts_with(code) &&
                          (rest.size() == code.size() || isBlank(rest[code.size()])),
                      "the status code is the whole word after the version");
        break;
    }
    case kit::CurlHeaderLine::Kind::field:
        fuzz::require(parsed.name.find(':') == std::string::npos, "a field name holds no colon");
        fuzz::require(isTrimmed(parsed.name) && isTrimmed(parsed.value),
                      "a field's name and value are trimmed");
        // A parsed field must match a lookup by its own name.
        fuzz::require(parsed.is(parsed.name), "a field is the field of its own name");
        break;
    case kit::CurlHeaderLine::Kind::end:
        // An empty line also passes, because it has no characters to check.
        for (const char c : line) {
            fuzz::require(isBlank(c), "only a blank line ends the head");
        }
        break;
    case kit::CurlHeaderLine::Kind::other:
        break;
    }
    return 0;
}
