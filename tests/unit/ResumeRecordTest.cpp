/*
 * Checks that kit::ResumeRecord keeps every field through encoded() and decoded(), and which
 * version 1 and 2 records decoded() accepts, chiefly by totalSize: it must be absent or an integer
 * no smaller than bytesOnDisk.
 */
#include "kit/http/ResumeRecord.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The record's JSON text as the raw bytes decoded() reads.
kit::ResumeData bytesOf(const nlohmann::json& record) {
    const std::string text = record.dump();
    return kit::ResumeData(text.begin(), text.end());
}

// Fields common to every version; the ETag is the only validator, since lastModified is empty.
nlohmann::json written(int version) {
    return {{"version", version},     {"url", "https://primary.test/tavo.dmg"},
            {"etag", "\"v1\""},       {"lastModified", ""},
            {"bytesOnDisk", 1048576}, {"partialFile", "/work/tavo-mac-full.dmg.partial"}};
}

} // namespace

// 5 << 20 and 9 << 20 are 5 MiB and 9 MiB, a total above the bytes on disk, as decoding demands.
TEST(ResumeRecord, KeepsEveryFieldThroughItsBytes) {
    kit::ResumeRecord record;
    record.url = "https://alternative.test/tavo.dmg";
    record.etag = "\"5f3-1a\"";
    record.lastModified = "Tue, 15 Nov 1994 12:45:26 GMT";
    record.bytesOnDisk = 5 << 20;
    record.totalSize = 9 << 20;
    record.partialFile = "/work/tavo-mac-full.dmg.partial";
    const auto decoded = kit::ResumeRecord::decoded(record.encoded());
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    EXPECT_EQ(decoded->url, record.url);
    EXPECT_EQ(decoded->etag, record.etag);
    EXPECT_EQ(decoded->lastModified, record.lastModified);
    EXPECT_EQ(decoded->bytesOnDisk, record.bytesOnDisk);
    EXPECT_EQ(decoded->totalSize, record.totalSize);
    EXPECT_EQ(decoded->partialFile, record.partialFile);
}

// A refused case must yield no value; for accepted ones totalSize is compared too. written(3)
// lacks the fields version 3 requires, and an empty ETag beside an empty lastModified leaves no
// validator.
TEST(ResumeRecord, ReadsWhatEarlierVersionsWroteAndRefusesWhatItCannotTrust) {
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
        const auto decoded = kit::ResumeRecord::decoded(bytesOf(c.record));
        EXPECT_EQ(decoded.has_value(), c.accepted) << c.name;
        if (decoded) {
            EXPECT_EQ(decoded->totalSize, c.totalSize) << c.name;
        }
    }
}
