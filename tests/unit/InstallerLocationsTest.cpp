/*
 * Checks InstallerLocations::privateFolder, which picks a working folder under a parent: normally
 * the identifier, a dash and the effective user id, which must end up a real directory owned by
 * this user with mode 0700. ownerOf reads owner and permission bits with lstat, so a link is
 * described itself rather than its target. The tests cover a new folder being made and then
 * reused, one of ours with open permissions being closed, and planted entries being left as they
 * were while another folder beside them is used.
 */
#include "engine/InstallerLocations.h"

#include "support/TestFolders.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using engine::InstallerLocations;
namespace fs = std::filesystem;

namespace {

struct Owner {
    uid_t user;
    mode_t mode;
};

// lstat, not stat, so a planted link reports its own owner and mode; the mask keeps permission,
// setuid, setgid and sticky bits and drops the file type.
Owner ownerOf(const fs::path& path) {
    struct stat facts {};
    EXPECT_EQ(lstat(path.c_str(), &facts), 0) << path;
    return Owner{facts.st_uid, facts.st_mode & 07777};
}

class InstallerLocationsTest : public testing::Test {
protected:
    void SetUp() override { parent = testing_support::makeTemporaryFolder("locations"); }

    // The name expected when nothing is in the way, such as com.example.app-501 for effective user
    // 501.
    fs::path usual() const { return parent / ("com.example.app-" + std::to_string(geteuid())); }

    fs::path parent;
};

TEST_F(InstallerLocationsTest, thePrivateFolderIsMadeForThisUserAloneAndKept) {
    const auto folder = InstallerLocations::privateFolder(parent, "com.example.app");

    EXPECT_EQ(folder, usual());
    const auto owner = ownerOf(folder);
    EXPECT_EQ(owner.user, geteuid());
    EXPECT_EQ(owner.mode, 0700u);

    // The next run works in the same folder, where its download may wait.
    std::ofstream(folder / "archive") << "partial";
    // The second call must return the same folder with the file still in it.
    EXPECT_EQ(InstallerLocations::privateFolder(parent, "com.example.app"), folder);
    EXPECT_TRUE(fs::exists(folder / "archive"));
}

TEST_F(InstallerLocationsTest, aFolderOfOursThatOthersMayEnterIsClosed) {
    fs::create_directory(usual());
    // Our own folder opened to everyone must come back as the usual path with mode 0700.
    chmod(usual().c_str(), 0777);

    EXPECT_EQ(InstallerLocations::privateFolder(parent, "com.example.app"), usual());
    EXPECT_EQ(ownerOf(usual()).mode, 0700u);
}

TEST_F(InstallerLocationsTest, whatSomeoneElsePutThereIsRefused) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> plant; // false: cannot be set up here
    };
    const Case cases[] = {
        {"a link to a folder",
         [this](const fs::path& at) {
             fs::create_directory(parent / "elsewhere");
             fs::create_directory_symlink(parent / "elsewhere", at);
             return true;
         }},
        {"a file",
         [](const fs::path& at) {
             return std::ofstream(at).good();
         }},
        {"another user's folder",
         [](const fs::path& at) {
             fs::create_directory(at);
             chmod(at.c_str(), 0700);
             // Only root can give a folder away.
             return geteuid() == 0 && chown(at.c_str(), 65534, 65534) == 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty parent, so nothing from the previous case is in the way.
        fs::remove_all(parent);
        fs::create_directories(parent);
        // A case that cannot be set up, such as giving a folder away without root, is skipped.
        if (!c.plant(usual())) {
            continue;
        }
        const auto planted = ownerOf(usual());

        const auto folder = InstallerLocations::privateFolder(parent, "com.example.app");

        // Another folder beside the refused entry is used: still named from the identifier, a real
        // directory rather than a link, owned by this user with mode 0700.
        EXPECT_NE(folder, usual());
        EXPECT_EQ(folder.parent_path(), parent);
        EXPECT_TRUE(folder.filename().string().starts_with("com.example.app-"));
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));
        const auto owner = ownerOf(folder);
        EXPECT_EQ(owner.user, geteuid());
        EXPECT_EQ(owner.mode, 0700u);
        // What was planted is left as it was.
        EXPECT_EQ(ownerOf(usual()).user, planted.user);
        EXPECT_EQ(ownerOf(usual()).mode, planted.mode);
        // Nothing was created through the planted link.
        EXPECT_TRUE(!fs::exists(parent / "elsewhere") || fs::is_empty(parent / "elsewhere"));
    }
}

} // namespace
