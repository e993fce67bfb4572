#include "engine/signature/ManifestFormat.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Manifest;
using engine::ManifestEntry;

const std::string hash64(64, 'a');

// Every kind of entry and field the format has, as manifestText() writes it.
TEST(ManifestFormat, TextAndEntriesTurnIntoEachOtherUnchanged) {
    const Manifest manifest = {
        {ManifestEntry::Kind::directory, "Contents", {}, false, {}},
        {ManifestEntry::Kind::link, "Contents/Current", {}, false, "MacOS/../Resources"},
        {ManifestEntry::Kind::file, "Contents/MacOS/Tavo", hash64, true, {}},
        {ManifestEntry::Kind::file, "Contents/\xc3\xa9t\xc3\xa9", std::string(64, '0'), false, {}},
    };
    const std::string text = "tavo-manifest 1\n"
                             "dir\tContents\n"
                             "link\tContents/Current\tMacOS/../Resources\n"
                             "file\tContents/MacOS/Tavo\t" +
                             hash64 +
                             "\tx\n"
                             "file\tContents/\xc3\xa9t\xc3\xa9\t" +
                             std::string(64, '0') + "\t-\n";
    EXPECT_EQ(engine::manifestText(manifest), text);
    auto parsed = engine::parseManifest(text);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(*parsed, manifest);

    auto empty = engine::parseManifest("tavo-manifest 1\n");
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_TRUE(empty->empty());
}

TEST(ManifestFormat, FindsEntriesOfASortedManifestByWholePath) {
    const Manifest manifest = {
        {ManifestEntry::Kind::directory, "Contents", {}, false, {}},
        {ManifestEntry::Kind::directory, "Contents/MacOS", {}, false, {}},
        {ManifestEntry::Kind::file, "Contents/MacOS/Tavo", hash64, true, {}},
    };
    ASSERT_NE(engine::findEntry(manifest, "Contents/MacOS"), nullptr);
    EXPECT_EQ(engine::findEntry(manifest, "Contents/MacOS")->path, "Contents/MacOS");
    EXPECT_EQ(engine::findEntry(manifest, "Contents/Mac"), nullptr);
    EXPECT_EQ(engine::findEntry(manifest, "Contents/MacOS/Tavo/x"), nullptr);
    EXPECT_EQ(engine::findEntry({}, "Contents"), nullptr);
}

struct MalformedManifest {
    const char* name;
    std::string text;
    int line; // the line the message names
};

void PrintTo(const MalformedManifest& value, std::ostream* out) {
    *out << value.name;
}

class ManifestFormatMalformed : public testing::TestWithParam<MalformedManifest> {};

TEST_P(ManifestFormatMalformed, IsRefusedNamingTheLine) {
    auto parsed = engine::parseManifest(GetParam().text);
    ASSERT_FALSE(parsed);
    EXPECT_TRUE(parsed.error().starts_with("The manifest is malformed at line " +
                                           std::to_string(GetParam().line) + ": "))
        << parsed.error();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ManifestFormatMalformed,
    testing::Values(
        MalformedManifest{"Empty", "", 1},
        MalformedManifest{"OtherVersion", "tavo-manifest 2\ndir\tContents\n", 1},
        MalformedManifest{"LastLineCut", "tavo-manifest 1\ndir\tContents", 1},
        MalformedManifest{"UnknownKind", "tavo-manifest 1\nfifo\tContents/p\n", 2},
        MalformedManifest{"MissingField", "tavo-manifest 1\nfile\tContents/a\t" + hash64 + "\n", 2},
        MalformedManifest{"ExtraField", "tavo-manifest 1\ndir\tContents\tx\n", 2},
        MalformedManifest{"ShortHash", "tavo-manifest 1\nfile\tContents/a\tabc\t-\n", 2},
        MalformedManifest{"UppercaseHash",
                          "tavo-manifest 1\nfile\tContents/a\t" + std::string(64, 'A') + "\t-\n",
                          2},
        MalformedManifest{"BadExecutableMark",
                          "tavo-manifest 1\nfile\tContents/a\t" + hash64 + "\ty\n", 2},
        MalformedManifest{"AbsolutePath", "tavo-manifest 1\ndir\t/etc\n", 2},
        MalformedManifest{"ParentPath", "tavo-manifest 1\ndir\tContents/../..\n", 2},
        MalformedManifest{"DotPath", "tavo-manifest 1\ndir\t./Contents\n", 2},
        MalformedManifest{"EmptyComponent", "tavo-manifest 1\ndir\tContents//MacOS\n", 2},
        MalformedManifest{"TrailingSlash", "tavo-manifest 1\ndir\tContents/\n", 2},
        MalformedManifest{"CarriageReturn", "tavo-manifest 1\ndir\tContents\r\n", 2},
        MalformedManifest{"NotUtf8", "tavo-manifest 1\ndir\tContents/\xff\n", 2},
        MalformedManifest{"OverlongUtf8", "tavo-manifest 1\ndir\tContents/\xc0\xaf\n", 2},
        MalformedManifest{"Unsorted", "tavo-manifest 1\ndir\tContents/b\ndir\tContents/a\n", 3},
        MalformedManifest{"Duplicate", "tavo-manifest 1\ndir\tContents\ndir\tContents\n", 3},
        MalformedManifest{"EmptyLine", "tavo-manifest 1\n\ndir\tContents\n", 2},
        MalformedManifest{
            "ListsItsOwnSignature",
            "tavo-manifest 1\nfile\tContents/_CodeSignature/Manifest.sig\t" + hash64 + "\t-\n", 2},
        MalformedManifest{"LinkWithoutTarget", "tavo-manifest 1\nlink\tContents/a\t\n", 2},
        MalformedManifest{"LinkTargetWithTab", "tavo-manifest 1\nlink\tContents/a\tb\tc\n", 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
