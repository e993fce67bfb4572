#include "kit/http/PartialDownload.h"

#include "support/FileFixtures.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

using kit::PartialDownload;
using kit::ResponseHead;
using kit::ResumeRecord;
using Action = kit::ResumeDecision::Action;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

const std::string url = "https://primary.test/tavo-mac-full.dmg";

struct PartialDownloadTest : testing::Test {
    std::filesystem::path destination =
        testing_support::makeTemporaryFolder("partial") / "tavo-mac-full.dmg";
    std::filesystem::path file = PartialDownload::fileFor(destination);

    ResumeRecord record(std::uint64_t bytesOnDisk) const {
        ResumeRecord record;
        record.url = url;
        record.etag = "\"v1\"";
        record.bytesOnDisk = bytesOnDisk;
        record.totalSize = 10;
        record.partialFile = file;
        return record;
    }
};

} // namespace

TEST_F(PartialDownloadTest, ContinuesOnlyFromTheBytesItsRecordVouchesFor) {
    const struct {
        const char* name;
        std::optional<std::string> onDisk;
        bool continues;
        std::string after;
    } cases[] = {
        {"as recorded", "abcd", true, "abcd"},
        // Bytes written after the last record are not vouched for.
        {"longer than recorded", "abcdefg", true, "abcd"},
        {"shorter than recorded", "abc", false, ""},
        {"gone", std::nullopt, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        if (c.onDisk) {
            writeFile(file, *c.onDisk);
        }
        PartialDownload partial(url, destination);
        const auto continued = partial.continueFrom(record(4));
        EXPECT_EQ(continued.has_value(), c.continues);
        if (!c.continues) {
            EXPECT_EQ(continued.error().kind, kit::DownloadError::Kind::resumeRefused);
            EXPECT_FALSE(std::filesystem::exists(file));
            continue;
        }
        EXPECT_EQ(readFile(file), c.after);
        EXPECT_EQ(partial.onDisk().count, 4u);
        EXPECT_EQ(partial.onDisk().etag, "\"v1\"");
        EXPECT_EQ(partial.onDisk().total, 10u);
    }
}

TEST_F(PartialDownloadTest, AppendsOrStartsOverAndRecordsWhatReachedTheDisk) {
    writeFile(file, "abcd");
    {
        PartialDownload partial(url, destination);
        ASSERT_TRUE(partial.continueFrom(record(4)).has_value());
        ASSERT_TRUE(partial.open(Action::append, ResponseHead{206, "\"v1\"", "", "", {}}, 10));
        ASSERT_FALSE(partial.append("efg", 3).has_value());
        ASSERT_FALSE(partial.close().has_value());
        EXPECT_EQ(readFile(file), "abcdefg");
        const auto saved = ResumeRecord::decoded(*partial.resumeData());
        ASSERT_TRUE(saved.has_value()) << saved.error();
        EXPECT_EQ(saved->bytesOnDisk, 7u);
        EXPECT_EQ(saved->totalSize, 10u);
        EXPECT_EQ(saved->etag, "\"v1\"");
    }
    {
        // A new version from the first byte takes the answer's validators.
        PartialDownload partial(url, destination);
        ASSERT_TRUE(partial.continueFrom(record(4)).has_value());
        ASSERT_TRUE(partial.open(Action::restart,
                                 ResponseHead{200, "\"v2\"", "Mon, 07 Dec 2026", "", 12}, 12));
        ASSERT_FALSE(partial.append("new", 3).has_value());
        ASSERT_FALSE(partial.close().has_value());
        EXPECT_EQ(readFile(file), "new");
        const auto saved = ResumeRecord::decoded(*partial.resumeData());
        ASSERT_TRUE(saved.has_value()) << saved.error();
        EXPECT_EQ(saved->bytesOnDisk, 3u);
        EXPECT_EQ(saved->totalSize, 12u);
        EXPECT_EQ(saved->etag, "\"v2\"");
        ASSERT_TRUE(partial.finish().has_value());
        EXPECT_EQ(readFile(destination), "new");
    }
}

TEST_F(PartialDownloadTest, LeavesResumeDataOnlyWhenALaterTransferCanCheckTheBytes) {
    const struct {
        const char* name;
        ResponseHead head;
        bool discarded;
        bool resumable;
        std::string etag;
    } cases[] = {
        {"strong ETag", {200, "\"v1\"", "", "", {}}, false, true, "\"v1\""},
        // A weak ETag may not be used in If-Range; Last-Modified stands in.
        {"weak ETag and a date", {200, "W/\"v1\"", "Sun, 06 Dec 2026", "", {}}, false, true, ""},
        {"weak ETag alone", {200, "W/\"v1\"", "", "", {}}, false, false, ""},
        {"no validator", {200, "", "", "", {}}, false, false, ""},
        {"refused by the server", {200, "\"v1\"", "", "", {}}, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartialDownload partial(url, destination);
        ASSERT_TRUE(partial.open(Action::restart, c.head, std::nullopt));
        ASSERT_FALSE(partial.append("abc", 3).has_value());
        partial.close();
        if (c.discarded) {
            partial.discard();
        }
        const auto data = partial.takeResumeData();
        EXPECT_EQ(data.has_value(), c.resumable);
        EXPECT_EQ(std::filesystem::exists(file), c.resumable);
        if (data) {
            EXPECT_EQ(ResumeRecord::decoded(*data)->etag, c.etag);
        }
    }
}
