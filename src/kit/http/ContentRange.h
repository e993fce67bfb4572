#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kit {

// A Content-Range field of a response: "bytes 100-199/1000" (a part of 1000
// bytes, from byte 100 to byte 199), "bytes 100-199/*" (the whole size not
// known) or "bytes */1000" (a 416 answer: no part, the whole size is 1000).
struct ContentRange {
    // The first and the last byte of the part; both absent in "bytes */N".
    std::optional<std::uint64_t> first;
    std::optional<std::uint64_t> last;
    // The whole size; absent when the server wrote "*".
    std::optional<std::uint64_t> size;

    friend bool operator==(const ContentRange&, const ContentRange&) = default;
};

// The range, or nothing when the text is not one: another unit, a last byte
// before the first, a part that does not fit in the whole size, numbers with
// signs, spaces or more than 64 bits.
std::optional<ContentRange> parseContentRange(std::string_view text);

} // namespace kit
