/*
 * Checks kit::decideResume, which weighs what a partial download left on disk (bytes kept, ETag,
 * Last-Modified and, if known, the total size) against the head of the server's answer (status,
 * ETag, Last-Modified, Content-Range, Content-Length). From these it picks append, restart,
 * complete or fail. A decision also carries the size the finished file should have and, for a
 * failure, its kind, code and message, and whether the bytes on disk may stay. Each test lists its
 * cases in a table and hands each case to check, which compares every field under the case's name.
 */
#include "kit/http/ResumeDecision.h"

#include <gtest/gtest.h>
#include <string>

using kit::BytesOnDisk;
using kit::DownloadError;
using kit::ResponseHead;
using kit::ResumeDecision;
using Action = ResumeDecision::Action;
using Kind = DownloadError::Kind;

namespace {

// The offset a resumed part must start at: rangeFrom(kept, total) gives "bytes
// 200000-524287/524288".
constexpr std::uint64_t kept = 200000;
constexpr std::uint64_t total = 524288;

// 200 000 bytes of a 512 KiB file whose server gave the ETag "v1".
const BytesOnDisk onDisk{kept, "\"v1\"", "Sun, 06 Dec 2026 10:00:00 GMT", total};

// By default the answer has no Content-Range and no Content-Length, and it carries the record's
// own ETag and date, so a case states only what sets it apart from an answer about the same
// version of the file.
ResponseHead answer(int status, std::string contentRange = {}, std::string etag = "\"v1\"",
                    std::optional<std::uint64_t> contentLength = std::nullopt) {
    return ResponseHead{status, std::move(etag), "Sun, 06 Dec 2026 10:00:00 GMT",
                        std::move(contentRange), contentLength};
}

// Builds a Content-Range from a first byte to the last byte of a file of the given size; size must
// be above 0, since size - 1 is unsigned and would wrap at 0.
std::string rangeFrom(std::uint64_t first, std::uint64_t size) {
    return "bytes " + std::to_string(first) + "-" + std::to_string(size - 1) + "/" +
           std::to_string(size);
}

// The action and the size are always compared; an empty kind means no failure may come back.
// Resume refusals leave code at 0, so the decision's code must be 0 as well.
struct Expected {
    Action action;
    std::optional<std::uint64_t> expectedSize;
    // For a failure: its kind, its code and whether the bytes on disk stay.
    std::optional<Kind> kind = std::nullopt;
    int code = 0;
    bool keepsBytes = false;
};

void check(const char* name, const BytesOnDisk& disk, const ResponseHead& head,
           const Expected& expected) {
    SCOPED_TRACE(name);
    const ResumeDecision decision = kit::decideResume(disk, head);
    EXPECT_EQ(decision.action, expected.action);
    EXPECT_EQ(decision.expectedSize, expected.expectedSize);
    // A failure where none is expected, or none where one is, shows up here before any field is
    // compared.
    EXPECT_EQ(decision.failure.has_value(), expected.kind.has_value());
    if (decision.failure && expected.kind) {
        EXPECT_EQ(decision.failure->kind, *expected.kind) << decision.failure->message;
        EXPECT_EQ(decision.failure->code, expected.code) << decision.failure->message;
        // Every failure must say why; the message is also printed beside a kind or code that
        // differs.
        EXPECT_FALSE(decision.failure->message.empty());
    }
    // keepsBytesOnDisk is compared only for failures, so it may hold anything when the action is
    // append, restart or complete.
    if (expected.action == Action::fail) {
        EXPECT_EQ(decision.keepsBytesOnDisk, expected.keepsBytes);
    }
}

} // namespace

TEST(ResumeDecision, AnswersToAResume) {
    const struct {
        const char* name;
        ResponseHead head;
        Expected expected;
    } cases[] = {
        {"the part that continues the file",
         answer(206, rangeFrom(kept, total)),
         {Action::append, total}},
        {"a part whose whole size is not said: the record's",
         answer(206, "bytes 200000-524287/*"),
         {Action::append, total}},
        // The server ignored the range, or its file changed (If-Range).
        {"the whole file", answer(200, {}, "\"v1\"", total), {Action::restart, total}},
        {"the whole of a changed file",
         answer(200, {}, "\"v2\"", total + 10),
         {Action::restart, total + 10}},
        {"nothing left past the whole file",
         answer(416, "bytes */200000"),
         {Action::complete, kept}},
        // Trouble on the server's side or on the way says nothing against the bytes.
        {"unavailable", answer(503), {Action::fail, std::nullopt, Kind::httpStatus, 503, true}},
        {"server error", answer(500), {Action::fail, std::nullopt, Kind::httpStatus, 500, true}},
        {"too many requests",
         answer(429),
         {Action::fail, std::nullopt, Kind::httpStatus, 429, true}},
        {"request timeout", answer(408), {Action::fail, std::nullopt, Kind::httpStatus, 408, true}},
        {"not on this server",
         answer(404),
         {Action::fail, std::nullopt, Kind::httpStatus, 404, true}},
        // The server's file is not the one on disk.
        {"range not satisfiable for another size",
         answer(416, "bytes */199999"),
         {Action::fail, std::nullopt, Kind::resumeRefused}},
        {"range not satisfiable without a size",
         answer(416),
         {Action::fail, std::nullopt, Kind::resumeRefused}},
        {"part from the wrong place",
         answer(206, rangeFrom(0, total)),
         {Action::fail, std::nullopt, Kind::resumeRefused}},
        {"part without a range", answer(206), {Action::fail, std::nullopt, Kind::resumeRefused}},
        {"part of another version",
         answer(206, rangeFrom(kept, total), "\"v2\""),
         {Action::fail, std::nullopt, Kind::resumeRefused}},
        {"part without a validator",
         answer(206, rangeFrom(kept, total), ""),
         {Action::fail, std::nullopt, Kind::resumeRefused}},
        {"part of a file of another size",
         answer(206, rangeFrom(kept, total + 10)),
         {Action::fail, std::nullopt, Kind::resumeRefused}},
    };
    for (const auto& c : cases) {
        check(c.name, onDisk, c.head, c.expected);
    }
}

// Records lacking an ETag or a total. When the dates are equal, any ETag the server sends is
// accepted; another date refuses the part. The third case takes the total as kept plus the part's
// length: 200000 + 324288 = 524288. Without that length the append goes on with no expected size.
TEST(ResumeDecision, WhatARecordWithoutSomeFactsIsMeasuredBy) {
    const BytesOnDisk byDate{kept, "", "Sun, 06 Dec 2026 10:00:00 GMT", std::nullopt};
    const struct {
        const char* name;
        BytesOnDisk disk;
        ResponseHead head;
        Expected expected;
    } cases[] = {
        // Without an ETag on record, Last-Modified tells the version.
        {"same date",
         byDate,
         answer(206, rangeFrom(kept, total), "\"any\""),
         {Action::append, total}},
        {"another date",
         byDate,
         ResponseHead{206, "", "Mon, 07 Dec 2026 10:00:00 GMT", rangeFrom(kept, total), {}},
         {Action::fail, std::nullopt, Kind::resumeRefused}},
        // Neither the part nor the record says the whole size: the length of
        // the part after the bytes on disk does.
        {"size from the part's length",
         byDate,
         answer(206, "bytes 200000-524287/*", "", total - kept),
         {Action::append, total}},
        {"size unknown",
         byDate,
         answer(206, "bytes 200000-524287/*", ""),
         {Action::append, std::nullopt}},
    };
    for (const auto& c : cases) {
        check(c.name, c.disk, c.head, c.expected);
    }
}

// A download from the first byte with a default-constructed record. 200 and 204 both restart, and
// a Content-Length, when given, becomes the size; failures report keepsBytes false.
TEST(ResumeDecision, AnswersToADownloadFromTheFirstByte) {
    const BytesOnDisk nothing{};
    const struct {
        const char* name;
        ResponseHead head;
        Expected expected;
    } cases[] = {
        {"the file", answer(200, {}, "\"v1\"", total), {Action::restart, total}},
        {"the file of no said length", answer(200), {Action::restart, std::nullopt}},
        {"no content", answer(204), {Action::restart, std::nullopt}},
        // Nothing on disk to keep, whatever the status.
        {"not found", answer(404), {Action::fail, std::nullopt, Kind::httpStatus, 404, false}},
        {"unavailable", answer(503), {Action::fail, std::nullopt, Kind::httpStatus, 503, false}},
    };
    for (const auto& c : cases) {
        check(c.name, nothing, c.head, c.expected);
    }
}

TEST(ResumeDecision, SizesPastFourGibibytes) {
    // 4.6 GiB of a 5.1 GiB file.
    constexpr std::uint64_t far = 4939212390ull;
    constexpr std::uint64_t whole = 5476083302ull;
    const BytesOnDisk big{far, "\"v1\"", "", whole};
    check("a part past 2^32", big, answer(206, rangeFrom(far, whole)), {Action::append, whole});
    // far - 2^32 = 644245094 is a start that 32-bit arithmetic would take for far, and whole +
    // 2^32 = 9771050598 a total it would take for whole; both must be refused.
    check("a part that would wrap at 2^32", big, answer(206, rangeFrom(far - (1ull << 32), whole)),
          {Action::fail, std::nullopt, Kind::resumeRefused});
    check("a size that wraps at 2^32", big, answer(206, rangeFrom(far, whole + (1ull << 32))),
          {Action::fail, std::nullopt, Kind::resumeRefused});
    check("the whole file on disk", BytesOnDisk{whole, "\"v1\"", "", whole},
          answer(416, "bytes */" + std::to_string(whole)), {Action::complete, whole});
    check("the length past the bytes on disk", BytesOnDisk{far, "\"v1\"", "", std::nullopt},
          answer(206, "bytes " + std::to_string(far) + "-" + std::to_string(whole - 1) + "/*",
                 "\"v1\"", whole - far),
          {Action::append, whole});
}
