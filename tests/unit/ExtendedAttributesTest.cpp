/*
 * Tests for the extended-attribute helpers on a real file in a fresh temporary folder. Each test
 * writes through `kit::writeExtendedAttribute` and reads back through `kit::readExtendedAttribute`
 * or the raw `getxattr` call. Together they check byte-exact round trips, the "user." namespace
 * prefix on stored names, that links are followed, and that failures carry errno and its system
 * text.
 */
#include "kit/ExtendedAttributes.h"
#include "support/TestFolders.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/xattr.h>

class ExtendedAttributesTest : public testing::Test {
protected:
    // Every test gets its own folder and a small regular file, so attributes from one test never
    // leak into another.
    void SetUp() override {
        folder = testing_support::makeTemporaryFolder("xattr");
        file = folder / "file";
        std::ofstream(file) << "content";
    }
    std::filesystem::path folder;
    std::filesystem::path file;
};

TEST_F(ExtendedAttributesTest, WrittenValuesReadBackByteForByte) {
    // The values cover an ordinary text, an empty value, a 3000-byte value and one with embedded
    // zero bytes. Together they show that length, not a terminator, decides what is stored.
    const kit::Bytes values[] = {
        {'9', '1', '0', '0', '0', '0', '0', '0', '0', '0'},
        {},
        kit::Bytes(3000, 0xFF),
        {0, 1, 2, 0},
    };
    for (const auto& value : values) {
        // The same name is written again on each pass, so each write must replace the earlier
        // value of a different size.
        ASSERT_TRUE(kit::writeExtendedAttribute(value, "com.example.test", file.string()));
        auto read = kit::readExtendedAttribute("com.example.test", file.string());
        ASSERT_TRUE(read.has_value()) << read.error().message;
        EXPECT_EQ(*read, value);
    }
}

TEST_F(ExtendedAttributesTest, NamesLiveInTheUserNamespace) {
    ASSERT_TRUE(kit::writeExtendedAttribute({'x'}, "com.example.test", file.string()));
    char value[8] = {};
    // Reads with the raw system call under the "user." prefix; a return of 1 is the one byte
    // written, which shows the helper added that prefix itself.
    EXPECT_EQ(getxattr(file.c_str(), "user.com.example.test", value, sizeof value), 1);
}

TEST_F(ExtendedAttributesTest, AttributesOfALinkAreThoseOfItsTarget) {
    // The link is made beside the folder, so writing through it and reading the folder directly
    // shows the attribute landed on the target.
    std::filesystem::create_directory_symlink(folder, folder.parent_path() / "link-to-folder");
    ASSERT_TRUE(kit::writeExtendedAttribute({'v'}, "com.example.test",
                                            (folder.parent_path() / "link-to-folder").string()));
    auto read = kit::readExtendedAttribute("com.example.test", folder.string());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, kit::Bytes{'v'});
}

TEST_F(ExtendedAttributesTest, FailuresCarryTheErrorNumberAndTheSystemMessage) {
    auto missingAttribute = kit::readExtendedAttribute("com.example.none", file.string());
    ASSERT_FALSE(missingAttribute.has_value());
    // An absent attribute fails with ENODATA, the Linux code for a missing attribute.
    EXPECT_EQ(missingAttribute.error().code, ENODATA);
    // `description()` and `message` are both compared with `strerror`, so the error carries the
    // system's own text for its code.
    EXPECT_EQ(missingAttribute.error().description(), std::strerror(ENODATA));

    auto missingFile =
        kit::writeExtendedAttribute({'1'}, "com.example.test", (folder / "absent").string());
    ASSERT_FALSE(missingFile.has_value());
    EXPECT_EQ(missingFile.error().code, ENOENT);
    // Writing to a path that does not exist fails with ENOENT, not with an attribute error.
    EXPECT_EQ(missingFile.error().message, std::strerror(ENOENT));
}
