/*
 * Tests listedItem, which reads an archive tool's listing: "Path = ..." and "Size = ..." blocks
 * after a dashed line. For one item path it gives the summed bytes and entry count of the item and
 * everything under it, and the folders to create before extraction. The listings are built by hand
 * from a head and entry blocks, including broken ones. A size of nullopt stands for a listing
 * whose figures cannot be used. An empty folder list is expected whenever a path under the item
 * could lead outside the extraction folder.
 */
#include "engine/unpack/ArchiveListing.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using engine::listedItem;
using engine::UnpackedSize;

namespace {

// The head the extractor prints before the entries, describing the archive.
const std::string head = "7-Zip (z) 26.02 (x64)\n\nListing archive: /work/tavo-mac-full.dmg\n\n"
                         "--\nPath = /work/tavo-mac-full.dmg\nType = 7z\nPhysical Size = 5000\n\n"
                         "----------\n";

// A folder entry is written with an empty size, which counts as an entry but adds no bytes.
std::string entry(const std::string& path, const std::string& size) {
    return "Path = " + path + "\nSize = " + size + "\nPacked Size = 10\nAttributes = A\n\n";
}

TEST(ArchiveListingTest, sumsTheFilesOfTheApplicationOnly) {
    struct Case {
        const char* name;
        std::string listing;
        std::optional<UnpackedSize> expected;
    };
    const Case cases[] = {
        {"files and folders",
         head + entry("Tavo Installer", "0") + entry("Tavo Installer/Tavo.app", "") +
             entry("Tavo Installer/Tavo.app/Contents", "") +
             entry("Tavo Installer/Tavo.app/Contents/MacOS/Tavo", "3000000") +
             entry("Tavo Installer/Tavo.app/Contents/Info.plist", "512") +
             entry("Tavo Installer/Read Me.txt", "70") + entry("Tavo Installer/Tavo.appendix", "9"),
         UnpackedSize{3000512, 4}},
        {"the item inside another folder",
         head + entry("Disk/Tavo Installer/Tavo.app", "") +
             entry("Disk/Tavo Installer/Tavo.app/a", "5"),
         UnpackedSize{5, 2}},
        {"no trailing blank line or newline",
         head + "Path = Tavo Installer/Tavo.app/a\nSize = 7\nPath = Tavo Installer/Tavo.app/b\n"
                "Size = 8",
         UnpackedSize{15, 2}},
        {"line ends with carriage returns",
         "----------\r\nPath = Tavo Installer/Tavo.app/a\r\nSize = 7\r\n\r\n", UnpackedSize{7, 1}},
        {"an archive without the application", head + entry("Other/file", "100"),
         UnpackedSize{0, 0}},
        {"a size of the archive's head is not counted",
         "Path = Tavo Installer/Tavo.app\nSize = 99\n----------\n", UnpackedSize{0, 0}},
        {"a size that is not a number", head + entry("Tavo Installer/Tavo.app/a", "12x"),
         std::nullopt},
        {"a negative size", head + entry("Tavo Installer/Tavo.app/a", "-12"), std::nullopt},
        {"sizes that overflow",
         head + entry("Tavo Installer/Tavo.app/a", "18446744073709551615") +
             entry("Tavo Installer/Tavo.app/b", "1"),
         std::nullopt},
        {"a size too large for 64 bits",
         head + entry("Tavo Installer/Tavo.app/a", "99999999999999999999999"), std::nullopt},
        {"a bad size outside the application does not matter",
         head + entry("Other", "lots") + entry("Tavo Installer/Tavo.app/a", "1"),
         UnpackedSize{1, 1}},
        {"no entries part", "Error: cannot open\nPath = Tavo Installer/Tavo.app/a\nSize = 5\n",
         std::nullopt},
        {"empty", "", std::nullopt},
        {"garbage", std::string("\0\xff\n---\n= =\nPath\nSize\n", 18), std::nullopt},
        {"garbage after the dashes", "----------\n\xff\xfe = \n= 5\nSize = 5\n\n\n",
         UnpackedSize{0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the size is checked here; bytes and entries are compared separately.
        const auto size = listedItem(c.listing, "Tavo Installer/Tavo.app").size;
        ASSERT_EQ(size.has_value(), c.expected.has_value());
        if (size) {
            EXPECT_EQ(size->bytes, c.expected->bytes);
            EXPECT_EQ(size->entries, c.expected->entries);
        }
    }
}

// The folders made ahead of the extraction: those above the application's
// entries, and none at all when a path of the application could lead anywhere
// but down into the extraction's folder.
TEST(ArchiveListingTest, listsTheFoldersAboveTheEntriesOfTheApplication) {
    using Folders = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string listing;
        Folders expected;
    };
    const Case cases[] = {
        {"files, folders and what lies beside the application",
         head + entry("Tavo Installer", "0") + entry("Tavo Installer/Tavo.app", "") +
             entry("Tavo Installer/Tavo.app/Contents/MacOS/Tavo", "3000000") +
             entry("Tavo Installer/Tavo.app/Contents/Info.plist", "512") +
             entry("Tavo Installer/Tavo.app/Contents/Resources/en.lproj/x", "1") +
             entry("Tavo Installer/Read Me/a.txt", "70") + entry("Other/b/c", "9"),
         Folders{"Tavo Installer", "Tavo Installer/Tavo.app", "Tavo Installer/Tavo.app/Contents",
                 "Tavo Installer/Tavo.app/Contents/MacOS",
                 "Tavo Installer/Tavo.app/Contents/Resources",
                 "Tavo Installer/Tavo.app/Contents/Resources/en.lproj"}},
        {"the item inside another folder", head + entry("Disk/Tavo Installer/Tavo.app/a/b", "5"),
         Folders{"Disk", "Disk/Tavo Installer", "Disk/Tavo Installer/Tavo.app",
                 "Disk/Tavo Installer/Tavo.app/a"}},
        {"an archive without the application", head + entry("Other/file", "100"), Folders{}},
        {"a way up", head + entry("Tavo Installer/Tavo.app/../../escape/x", "1"), Folders{}},
        {"an absolute path", head + entry("/tmp/Tavo Installer/Tavo.app/x", "1"), Folders{}},
        {"an empty part", head + entry("Tavo Installer//Tavo.app/x", "1"), Folders{}},
        {"a dot part", head + entry("Tavo Installer/Tavo.app/./x", "1"), Folders{}},
        {"no entries part", "Path = Tavo Installer/Tavo.app/a/b\nSize = 5\n", Folders{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listedItem(c.listing, "Tavo Installer/Tavo.app").folders, c.expected);
    }
}

} // namespace
