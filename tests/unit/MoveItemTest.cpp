#include "kit/platform/MoveItem.h"

#include "support/FileFixtures.h"
#include "support/TestFolders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

fs::perms permissionsOf(const fs::path& path) {
    return fs::symlink_status(path).permissions();
}

std::optional<std::string> attribute(const fs::path& path, const std::string& name) {
    char value[256];
    const ssize_t size = getxattr(path.c_str(), name.c_str(), value, sizeof value);
    if (size < 0) {
        return std::nullopt;
    }
    return std::string(value, static_cast<size_t>(size));
}

const char* const channel = "user.com.oxmora.tavo.channel";

// A bundle with what a copy has to keep: permissions (an executable, a
// read-only folder), links (one leading nowhere) and the channel attribute.
class MoveItemTest : public testing::Test {
protected:
    void SetUp() override {
        root = testing_support::makeTemporaryFolder("move");
        from = root / "from/Tavo.app";
        writeFile(from / "Contents/MacOS/Tavo", "#!/bin/sh\n");
        fs::permissions(from / "Contents/MacOS/Tavo", fs::perms(0755));
        writeFile(from / "Contents/Locked/read-me", "locked");
        fs::permissions(from / "Contents/Locked/read-me", fs::perms(0444));
        fs::permissions(from / "Contents/Locked", fs::perms(0555));
        fs::create_symlink("MacOS/Tavo", from / "Contents/Tavo");
        fs::create_symlink("nowhere", from / "Contents/dangling");
        attributesWork = setxattr(from.c_str(), channel, "9100000000", 10, 0) == 0;
    }

    void TearDown() override {
        // Read-only folders would outlive the test home otherwise.
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_directory() && !entry.is_symlink()) {
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
            }
        }
    }

    void expectSameTree(const fs::path& copy) {
        EXPECT_EQ(readFile(copy / "Contents/MacOS/Tavo"), "#!/bin/sh\n");
        EXPECT_EQ(permissionsOf(copy / "Contents/MacOS/Tavo"), fs::perms(0755));
        EXPECT_EQ(readFile(copy / "Contents/Locked/read-me"), "locked");
        EXPECT_EQ(permissionsOf(copy / "Contents/Locked/read-me"), fs::perms(0444));
        EXPECT_EQ(permissionsOf(copy / "Contents/Locked"), fs::perms(0555));
        ASSERT_TRUE(fs::is_symlink(copy / "Contents/Tavo"));
        EXPECT_EQ(fs::read_symlink(copy / "Contents/Tavo"), "MacOS/Tavo");
        EXPECT_EQ(fs::read_symlink(copy / "Contents/dangling"), "nowhere");
        if (attributesWork) {
            EXPECT_EQ(attribute(copy, channel), "9100000000");
        }
    }

    fs::path root;
    fs::path from;
    bool attributesWork = false;
};

TEST_F(MoveItemTest, movingWithinAFileSystemRenames) {
    const auto to = root / "Applications/Tavo.app";
    fs::create_directories(to.parent_path());

    ASSERT_TRUE(kit::moveItem(from, to));

    EXPECT_FALSE(fs::exists(fs::symlink_status(from)));
    expectSameTree(to);
}

// What a move across file systems does once the rename is refused.
TEST_F(MoveItemTest, aCopyKeepsPermissionsLinksAndAttributes) {
    const auto to = root / "Applications/Tavo.app";
    fs::create_directories(to.parent_path());

    ASSERT_TRUE(kit::copyItem(from, to));

    expectSameTree(to);
    expectSameTree(from);
}

TEST_F(MoveItemTest, aFailedCopyLeavesNothingBehindAndTouchesNothingThere) {
    const auto to = root / "Applications/Tavo.app";
    fs::create_directories(to.parent_path());
    ASSERT_EQ(mkfifo((from / "Contents/pipe").c_str(), 0600), 0);

    const auto copied = kit::copyItem(from, to);

    ASSERT_FALSE(copied);
    EXPECT_FALSE(fs::exists(fs::symlink_status(to)));
    fs::remove(from / "Contents/pipe");

    writeFile(to / "mine", "already here");
    const auto overExisting = kit::copyItem(from, to);
    ASSERT_FALSE(overExisting);
    EXPECT_EQ(overExisting.error().code, EEXIST);
    EXPECT_EQ(readFile(to / "mine"), "already here");
}

// Replacing a record: the new content under the old name, whether or not there
// was an old one, and the temporary name gone; a missing replacement changes
// nothing.
TEST(ReplaceFile, putsTheReplacementInPlaceAndLeavesNoOtherName) {
    const auto folder = testing_support::makeTemporaryFolder("replace");
    const auto record = folder / "record";
    const auto replacement = folder / "record.partial";

    writeFile(replacement, "first");
    ASSERT_TRUE(kit::replaceFile(replacement, record));
    EXPECT_EQ(readFile(record), "first");
    EXPECT_FALSE(fs::exists(fs::symlink_status(replacement)));

    writeFile(replacement, "second");
    ASSERT_TRUE(kit::replaceFile(replacement, record));
    EXPECT_EQ(readFile(record), "second");
    EXPECT_FALSE(fs::exists(fs::symlink_status(replacement)));

    const auto missing = kit::replaceFile(replacement, record);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_EQ(readFile(record), "second");
}

} // namespace
