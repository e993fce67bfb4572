/*
 * Tests parseContentRange on tables of Content-Range texts. An accepted text maps to a
 * ContentRange of first byte, last byte and whole size, with an absent value standing for "*". A
 * refused text yields std::nullopt. The first table covers the smallest part, the last byte of a
 * file, an unknown whole size, an unsatisfiable range and the 64-bit limit. The second covers
 * layout, signs, spacing and overflow.
 */
#include "kit/http/ContentRange.h"

#include <gtest/gtest.h>
#include <string>

using kit::ContentRange;
using kit::parseContentRange;

TEST(ContentRange, ReadsAPartTheWholeSizeAndAnUnsatisfiableRange) {
    // "Bytes" is accepted, so the unit's case does not matter. The last case uses
    // 18446744073709551615, the largest unsigned 64-bit value, so parsing must reach that limit
    // without overflowing.
    const std::pair<std::string_view, ContentRange> cases[] = {
        {"bytes 100-199/1000", {100, 199, 1000}},
        {"bytes 0-0/1", {0, 0, 1}},
        {"bytes 999-999/1000", {999, 999, 1000}},
        {"bytes 100-199/*", {100, 199, std::nullopt}},
        {"bytes */1000", {std::nullopt, std::nullopt, 1000}},
        {"bytes */0", {std::nullopt, std::nullopt, 0}},
        {"Bytes 5-9/10", {5, 9, 10}},
        {"bytes 0-18446744073709551614/18446744073709551615",
         {0, 18446744073709551614u, 18446744073709551615u}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parseContentRange(text), expected) << text;
    }
}

TEST(ContentRange, RefusesWhatIsNotARangeOfBytes) {
    // Each text breaks one rule of "bytes first-last/size": a wrong unit or separator, a missing
    // range or size, "*" in both places, a reversed range or one past the whole, a sign, a hex
    // prefix, an extra space or trailer, or a number one past the 64-bit maximum.
    const std::string_view cases[] = {
        "",
        "bytes",
        "bytes ",
        "items 0-9/10",
        "bytes=0-9/10",
        "bytes 0-9",
        "bytes */*",
        "bytes 10-9/100",  // last before first
        "bytes 0-10/10",   // the part runs past the whole
        "bytes 100-/1000", // no last byte
        "bytes -199/1000", // no first byte
        "bytes 100/1000",  // no dash
        "bytes -1-5/10",   // a sign
        "bytes +1-5/10",
        "bytes 1-+5/10",
        "bytes 0-9/-1",
        "bytes  0-9/10", // a second space
        "bytes 0 -9/10",
        "bytes 0-9/10 ",
        "bytes 0-9/10/20",
        "bytes 0x1-9/10",
        "bytes 0-9/18446744073709551616", // 2^64
        "bytes 18446744073709551616-18446744073709551617/*",
        std::string_view("bytes 0-9/1\0"
                         "0",
                         12),
    };
    for (const std::string_view text : cases) {
        EXPECT_EQ(parseContentRange(text), std::nullopt) << text;
    }
}
