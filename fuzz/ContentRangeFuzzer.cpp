// The Content-Range field of a response, as the server sent it.

#include "FuzzCheck.h"
#include "kit/http/ContentRange.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string canonicalText(const kit::ContentRange& range) {
    std::string text = "bytes ";
    text += range.first ? std::to_string(*range.first) + "-" + std::to_string(*range.last) : "*";
    text += "/";
    text += range.size ? std::to_string(*range.size) : "*";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto range = kit::parseContentRange(text);
    // Text that was refused has nothing left to check.
    if (!range) {
        return 0;
    }
    fuzz::require(range->first.has_value() == range->last.has_value(),
                  "a part has a first and a last byte, or neither");
    fuzz::require(range->first || range->size, "a range without a part has a whole size");
    if (range->first) {
        fuzz::require(*range->first <= *range->last, "the last byte is not before the first");
        fuzz::require(!range->size || *range->last < *range->size,
                      "the part lies within the whole");
    }
    // The optionals are compared whole, so both the parts present and their values must match.
    fuzz::require(kit::parseContentRange(canonicalText(*range)) == range,
                  "the range written plainly reads back the same");
    return 0;
}
