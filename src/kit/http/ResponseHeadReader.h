#pragma once

#include "kit/http/CurlHeaderLine.h"
#include "kit/http/ResumeDecision.h"

#include <charconv>
#include <string_view>

namespace kit {

// Gathers the head of an answer from the lines curl hands a header callback.
// With redirects and interim answers one transfer sees several heads: each
// status line starts a new one.
class ResponseHeadReader {
public:
    // Takes one line; true when it ends a head.
    bool read(std::string_view data) {
        const CurlHeaderLine line = CurlHeaderLine::parse(data);
        switch (line.kind) {
        case CurlHeaderLine::Kind::status:
            head_ = ResponseHead{};
            head_.status = line.status;
            hasLocation_ = false;
            break;
        case CurlHeaderLine::Kind::field:
            if (line.is("ETag")) {
                head_.etag = line.value;
            } else if (line.is("Last-Modified")) {
                head_.lastModified = line.value;
            } else if (line.is("Content-Range")) {
                head_.contentRange = line.value;
            } else if (line.is("Content-Length")) {
                head_.contentLength = parseSize(line.value);
            } else if (line.is("Location")) {
                hasLocation_ = true;
            }
            break;
        case CurlHeaderLine::Kind::end:
            return true;
        case CurlHeaderLine::Kind::other:
            break;
        }
        return false;
    }

    const ResponseHead& head() const { return head_; }
    // The head is a redirect's: curl follows it (or refuses to).
    bool isRedirect() const { return head_.status >= 300 && head_.status < 400 && hasLocation_; }

private:
    static std::optional<std::uint64_t> parseSize(std::string_view text) {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
        return value;
    }

    ResponseHead head_;
    bool hasLocation_ = false;
};

} // namespace kit
