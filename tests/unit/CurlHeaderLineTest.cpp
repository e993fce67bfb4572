/*
 * Tests CurlHeaderLine::parse, which sorts one header line, with its line ending, into a status
 * line, a field, the blank end of a head, or anything else. A status line carries its code. A
 * field carries its name and a value with the spaces around it removed. The other kinds keep
 * status 0 and empty strings.
 */
#include "kit/http/CurlHeaderLine.h"

#include <gtest/gtest.h>

using kit::CurlHeaderLine;
using Kind = CurlHeaderLine::Kind;

TEST(CurlHeaderLine, ReadsStatusLinesFieldsAndTheEndOfAHead) {
    struct Case {
        std::string_view line;
        Kind kind;
        int status;
        std::string_view name;
        std::string_view value;
    };
    // In the ETag case only the first colon splits name from value, and the spaces around the
    // value go while the quotes stay. A bare "\n" also ends a head.
    const Case cases[] = {
        {"HTTP/1.1 206 Partial Content\r\n", Kind::status, 206, "", ""},
        {"HTTP/2 200\r\n", Kind::status, 200, "", ""},
        {"HTTP/1.1 100 Continue\r\n", Kind::status, 100, "", ""},
        {"Content-Range: bytes 0-9/10\r\n", Kind::field, 0, "Content-Range", "bytes 0-9/10"},
        {"ETag:   \"a:b\"  \r\n", Kind::field, 0, "ETag", "\"a:b\""},
        {"\r\n", Kind::end, 0, "", ""},
        {"\n", Kind::end, 0, "", ""},
        {"no colon\r\n", Kind::other, 0, "", ""},
    };
    for (const auto& c : cases) {
        const CurlHeaderLine parsed = CurlHeaderLine::parse(c.line);
        EXPECT_EQ(parsed.kind, c.kind) << c.line;
        EXPECT_EQ(parsed.status, c.status) << c.line;
        EXPECT_EQ(parsed.name, c.name) << c.line;
        EXPECT_EQ(parsed.value, c.value) << c.line;
    }
}

// Found by the HeaderLine fuzz target: the code was read from the three
// characters after the version, whatever followed them or whatever they were,
// and "000" gave status 0, which stands for no status at all.
TEST(CurlHeaderLine, AStatusCodeIsThreeDigitsStandingAlone) {
    // 999 shows there is no upper bound below three digits.
    EXPECT_EQ(CurlHeaderLine::parse("HTTP/1.1 999 Odd\r\n").status, 999);
    // A code must be three digits with one space before it and a space or the line end after it,
    // and must not start with 0. Each line breaks one of these rules: a sign after the code, a
    // leading zero, four or two digits, a sign before it, two spaces, or no code. Each therefore
    // falls to Kind::other.
    const std::string_view notStatusLines[] = {
        "HTTP/1.1 100+Continue\r\n", "HTTP/2 000\r\n",       "HTTP/1.1 099 Low\r\n",
        "HTTP/1.1 2000 OK\r\n",      "HTTP/1.1 20\r\n",      "HTTP/1.1 -12 Odd\r\n",
        "HTTP/1.1 +20 Odd\r\n",      "HTTP/1.1  200 OK\r\n", "HTTP/1.1\r\n",
    };
    for (const std::string_view line : notStatusLines) {
        EXPECT_EQ(CurlHeaderLine::parse(line).kind, Kind::other) << line;
    }
}
