#include "kit/http/ResumeRecord.h"

#include <gtest/gtest.h>
#include <string>

namespace {

kit::ResumeData bytesOf(const std::string& text) {
    return kit::ResumeData(text.begin(), text.end());
}

// A record as a version-1 client writes it, with the version field given.
std::string recordWithVersion(const std::string& version) {
    return R"({"version":)" + version +
           R"(,"url":"https://d.example/a","etag":"\"e\"","lastModified":"",)"
           R"("bytesOnDisk":5,"partialFile":"p"})";
}

} // namespace

TEST(ResumeRecordDecoding, AnEncodedRecordComesBackWhole) {
    kit::ResumeRecord record;
    record.url = "https://d.example/Tavo.7z";
    record.etag = "\"abc\"";
    record.lastModified = "Sun, 13 Dec 2026 10:00:00 GMT";
    record.bytesOnDisk = 18446744073709551615u;
    record.partialFile = "/home/u/Tavo.7z.part";
    const auto decoded = kit::ResumeRecord::decoded(record.encoded());
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    EXPECT_EQ(decoded->url, record.url);
    EXPECT_EQ(decoded->etag, record.etag);
    EXPECT_EQ(decoded->lastModified, record.lastModified);
    EXPECT_EQ(decoded->bytesOnDisk, record.bytesOnDisk);
    EXPECT_EQ(decoded->partialFile, record.partialFile);
}

// 4294967297 read into an int is 1: a record of another version was taken for
// one of this version.
TEST(ResumeRecordDecoding, OnlyTheCurrentVersionIsAccepted) {
    EXPECT_TRUE(kit::ResumeRecord::decoded(bytesOf(recordWithVersion("1"))).has_value());
    for (const std::string version :
         {"2", "0", "-1", "1.0", "\"1\"", "4294967297", "18446744073709551617", "-4294967295"}) {
        EXPECT_FALSE(kit::ResumeRecord::decoded(bytesOf(recordWithVersion(version))).has_value())
            << version;
    }
}
