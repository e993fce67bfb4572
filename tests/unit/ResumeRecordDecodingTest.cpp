/*
 * Checks how kit::ResumeRecord is read from its JSON bytes by decoded() and written by encoded().
 * decoded returns either a record or an error. It refuses a record whose version field is anything
 * but a plain integer it knows, or whose fields break its rules. Version 3 adds validatorOrigin
 * and joined, and version 4 adds a list of finished byte ranges. Earlier records get these from
 * what they hold: the server part of url as validatorOrigin, and bytesOnDisk as one range from
 * byte 0.
 */
#include "kit/http/ResumeRecord.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

// The record's text as the raw bytes decoded() reads.
kit::ResumeData bytesOf(const std::string& text) {
    return kit::ResumeData(text.begin(), text.end());
}

// A record as a version-1 client writes it, with the version field given.
std::string recordWithVersion(const std::string& version) {
    // Spliced as text rather than built as a json value, so the version can be any JSON literal: a
    // float, a string, or an integer beyond 64 bits.
    return R"({"version":)" + version +
           R"(,"url":"https://d.example/a","etag":"\"e\"","lastModified":"",)"
           R"("bytesOnDisk":5,"partialFile":"p"})";
}

// Same as bytesOf, for a record built as a json value.
kit::ResumeData jsonBytes(const nlohmann::json& record) {
    const std::string text = record.dump();
    return kit::ResumeData(text.begin(), text.end());
}

// The fields every version has. lastModified is empty, which leaves the ETag as the only
// validator; bytesOnDisk is 1 MiB.
nlohmann::json written(int version) {
    return {{"version", version},     {"url", "https://primary.test/tavo.dmg"},
            {"etag", "\"v1\""},       {"lastModified", ""},
            {"bytesOnDisk", 1048576}, {"partialFile", "/work/tavo-mac-full.dmg.partial"}};
}

} // namespace

// 18446744073709551615 is 2^64 - 1, the largest uint64_t, so any narrowing on the way out or back
// in would change it; setting the total equal to bytesOnDisk keeps the record valid.
TEST(ResumeRecordDecoding, AnEncodedRecordComesBackWhole) {
    kit::ResumeRecord record;
    record.url = "https://d.example/Tavo.7z";
    record.etag = "\"abc\"";
    record.lastModified = "Sun, 13 Dec 2026 10:00:00 GMT";
    record.bytesOnDisk = 18446744073709551615u;
    record.totalSize = 18446744073709551615u;
    record.partialFile = "/home/u/Tavo.7z.part";
    const auto decoded = kit::ResumeRecord::decoded(record.encoded());
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    EXPECT_EQ(decoded->url, record.url);
    EXPECT_EQ(decoded->etag, record.etag);
    EXPECT_EQ(decoded->lastModified, record.lastModified);
    EXPECT_EQ(decoded->bytesOnDisk, record.bytesOnDisk);
    EXPECT_EQ(decoded->totalSize, record.totalSize);
    EXPECT_EQ(decoded->partialFile, record.partialFile);
}

// 4294967297 read into an int is 1: a record of another version was taken for
// one of this version.
TEST(ResumeRecordDecoding, OnlyTheVersionsThisClientWroteAreAccepted) {
    // Versions 1 and 2 need no fields beyond the ones in this text.
    for (const std::string version : {"1", "2"}) {
        EXPECT_TRUE(kit::ResumeRecord::decoded(bytesOf(recordWithVersion(version))).has_value())
            << version;
    }
    // Versions 3 and 4 have fields of their own, missing here.
    for (const std::string version : {"3", "4", "5", "0", "-1", "1.0", "\"1\"", "4294967297",
                                      "4294967298", "18446744073709551617", "-4294967295"}) {
        // "1.0" and "\"1\"" are 1 in another JSON type. 4294967297 and 4294967298 are 2^32 + 1 and
        // 2^32 + 2, 18446744073709551617 is 2^64 + 1, and -4294967295 is 1 - 2^32, so each of
        // these turns into 1 or 2 once cut to 32 or 64 bits.
        EXPECT_FALSE(kit::ResumeRecord::decoded(bytesOf(recordWithVersion(version))).has_value())
            << version;
    }
}

// totalSize may be absent, which decodes to nullopt, or it must be a non-negative integer no
// smaller than bytesOnDisk: 1048576 passes and 1000 does not. The same number as text is refused.
// An empty ETag beside the empty lastModified leaves no validator at all, and written(3) is
// refused because it lacks validatorOrigin.
TEST(ResumeRecordDecoding, TheTotalSizeIsReadWhereGivenAndRefusedWhereItCannotBe) {
    // Takes the record by value, so each case changes its own copy of written(...).
    const auto with = [](nlohmann::json record, const char* key, nlohmann::json value) {
        record[key] = std::move(value);
        return record;
    };
    const struct {
        const char* name;
        nlohmann::json record;
        bool accepted;
        std::optional<std::uint64_t> totalSize;
    } cases[] = {
        // Written before the total size was kept.
        {"version 1", written(1), true, std::nullopt},
        {"version 2 without a total", written(2), true, std::nullopt},
        {"version 2 with a total", with(written(2), "totalSize", 4 << 20), true, 4u << 20},
        {"a total equal to the bytes on disk", with(written(2), "totalSize", 1048576), true,
         1048576u},
        {"a total smaller than the bytes on disk", with(written(2), "totalSize", 1000), false,
         std::nullopt},
        {"a negative total", with(written(2), "totalSize", -1), false, std::nullopt},
        {"a total that is text", with(written(2), "totalSize", "4194304"), false, std::nullopt},
        {"a later version", written(3), false, std::nullopt},
        {"no validator", with(written(2), "etag", ""), false, std::nullopt},
        {"negative bytes on disk", with(written(2), "bytesOnDisk", -5), false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto decoded = kit::ResumeRecord::decoded(jsonBytes(c.record));
        EXPECT_EQ(decoded.has_value(), c.accepted) << c.name;
        if (decoded) {
            EXPECT_EQ(decoded->totalSize, c.totalSize) << c.name;
        }
    }
}

// Versions 1 and 2 take validatorOrigin from url's scheme and host, with the path dropped, and set
// joined to false. Version 3 must hold validatorOrigin as a string, where an empty one passes, and
// joined as true or false, where 1 is refused. The last case is a version 4 record with no
// finished list, and it is refused.
TEST(ResumeRecordDecoding, TheServerOfTheValidatorsAndAJoinAreKept) {
    const auto with = [](nlohmann::json record, const char* key, nlohmann::json value) {
        record[key] = std::move(value);
        return record;
    };
    // A version 3 record carrying both of the fields that version adds.
    const auto current = [&](nlohmann::json origin, nlohmann::json joined) {
        return with(with(written(3), "validatorOrigin", std::move(origin)), "joined",
                    std::move(joined));
    };
    const struct {
        const char* name;
        nlohmann::json record;
        bool accepted;
        std::string validatorOrigin;
        bool joined;
    } cases[] = {
        // Older records' validators came from the server of their address.
        {"version 1", written(1), true, "https://primary.test", false},
        {"version 2", written(2), true, "https://primary.test", false},
        {"version 3 from one server", current("https://primary.test", false), true,
         "https://primary.test", false},
        {"version 3 joined", current("https://primary.test", true), true, "https://primary.test",
         true},
        {"version 3 without its server", written(3), false, "", false},
        // Unknown: no server's address matches it.
        {"an empty server", current("", false), true, "", false},
        {"a server that is not text", current(443, false), false, "", false},
        {"a join that is not true or false", current("https://primary.test", 1), false, "", false},
        {"a later version", with(current("https://primary.test", false), "version", 4), false, "",
         false},
    };
    for (const auto& c : cases) {
        const auto decoded = kit::ResumeRecord::decoded(jsonBytes(c.record));
        EXPECT_EQ(decoded.has_value(), c.accepted) << c.name;
        if (decoded) {
            EXPECT_EQ(decoded->validatorOrigin, c.validatorOrigin) << c.name;
            EXPECT_EQ(decoded->joined, c.joined) << c.name;
        }
    }

    // The url names another server than validatorOrigin, which also has a port, so the decoded
    // origin can only come from the stored field and not from url; sizes past 2^32 go through as
    // well.
    kit::ResumeRecord record;
    record.url = "https://alternative.test/tavo.dmg";
    record.etag = "\"v1\"";
    record.validatorOrigin = "https://primary.test:8443";
    record.joined = true;
    record.bytesOnDisk = 4939212390u;
    record.totalSize = 5476083302u;
    record.partialFile = "/work/tavo-mac-full.dmg.partial";
    const auto decoded = kit::ResumeRecord::decoded(record.encoded());
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    EXPECT_EQ(decoded->validatorOrigin, record.validatorOrigin);
    EXPECT_TRUE(decoded->joined);
    EXPECT_EQ(decoded->bytesOnDisk, 4939212390u);
    EXPECT_EQ(decoded->totalSize, 5476083302u);
}

// Each piece is a [start, end) pair of non-negative numbers. Pieces must rise, must not overlap or
// touch, and must not be empty; their lengths must add up to bytesOnDisk, and none may end past
// the total. For example, {0, 5 GiB} and {6 GiB, 7 GiB} add up to 6 GiB, while {900, 1001} ends
// one byte past 1000. With no total, a piece at 0 passes and one at 100 does not. {{"from", 0}}
// builds a JSON object, not an array.
TEST(ResumeRecordDecoding, TheFinishedRangesAreReadWhereTheyFitTheFile) {
    // 5 GiB and more: past what 32 bits hold.
    constexpr std::uint64_t gib = 1024ull * 1024 * 1024;
    const struct {
        const char* name;
        nlohmann::json finished;
        std::uint64_t bytesOnDisk;
        std::optional<std::uint64_t> total;
        std::optional<std::vector<kit::ByteRange>> read;
    } cases[] = {
        {"pieces past 4 GiB",
         {{0, 5 * gib}, {6 * gib, 7 * gib}},
         6 * gib,
         8 * gib,
         std::vector<kit::ByteRange>{{0, 5 * gib}, {6 * gib, 7 * gib}}},
        {"one piece in the middle",
         {{100, 200}},
         100,
         1000,
         std::vector<kit::ByteRange>{{100, 200}}},
        {"nothing yet", nlohmann::json::array(), 0, 1000, std::vector<kit::ByteRange>{}},
        {"the first bytes of a file of no known size",
         {{0, 100}},
         100,
         std::nullopt,
         std::vector<kit::ByteRange>{{0, 100}}},
        {"a piece past the file's end", {{900, 1001}}, 101, 1000, std::nullopt},
        {"out of order", {{500, 600}, {0, 100}}, 200, 1000, std::nullopt},
        {"overlapping", {{0, 100}, {50, 150}}, 200, 1000, std::nullopt},
        {"touching: written as one", {{0, 100}, {100, 150}}, 150, 1000, std::nullopt},
        {"an empty piece", {{0, 100}, {200, 200}}, 100, 1000, std::nullopt},
        {"not adding up to the bytes on disk", {{0, 100}}, 99, 1000, std::nullopt},
        {"a piece after a gap in a file of no known size",
         {{100, 200}},
         100,
         std::nullopt,
         std::nullopt},
        {"a piece of three numbers", {{0, 100, 200}}, 100, 1000, std::nullopt},
        {"a negative start", {{-1, 100}}, 101, 1000, std::nullopt},
        {"ranges not a list", {{"from", 0}}, 0, 1000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // written(4) with the version 3 fields filled in, so only finished and the sizes decide
        // the outcome.
        auto record = written(4);
        record["validatorOrigin"] = "https://primary.test";
        record["joined"] = false;
        record["bytesOnDisk"] = c.bytesOnDisk;
        record["finished"] = c.finished;
        if (c.total) {
            record["totalSize"] = *c.total;
        }
        const auto decoded = kit::ResumeRecord::decoded(jsonBytes(record));
        ASSERT_EQ(decoded.has_value(), c.read.has_value());
        if (!decoded) {
            continue;
        }
        EXPECT_EQ(decoded->onDisk().ranges(), *c.read);
        // And back again through the encoding.
        const auto again = kit::ResumeRecord::decoded(decoded->encoded());
        ASSERT_TRUE(again.has_value()) << again.error();
        EXPECT_EQ(again->onDisk(), decoded->onDisk());
    }
}

// A version 3 record has no finished list, so its 1048576 bytes on disk are read as a single range
// from byte 0.
TEST(ResumeRecordDecoding, AnEarlierVersionsBytesAreTheFilesFirst) {
    auto record = written(3);
    record["validatorOrigin"] = "https://primary.test";
    record["joined"] = false;
    const auto decoded = kit::ResumeRecord::decoded(jsonBytes(record));
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    EXPECT_EQ(decoded->onDisk().ranges(), (std::vector<kit::ByteRange>{{0, 1048576}}));
}
