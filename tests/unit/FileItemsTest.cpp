/*
 * Tests for `engine::removeItemReleasingLater` over files, folders, links and a missing path.
 * After each removal the name must be gone at once, link targets must be untouched, and the file's
 * storage must be released later by a background thread. That release is watched through the
 * process's open descriptors in /proc/self/fd, where Linux shows a file whose name was removed
 * with a " (deleted)" suffix.
 */
#include "engine/FileItems.h"

#include "support/FileFixtures.h"
#include "support/TestFolders.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Whether this process still holds a descriptor of a file that was at path.
bool holdsRemovedFile(const fs::path& path) {
    // The error code lets `directory_iterator` and `read_symlink` fail quietly; a descriptor that
    // closes during the scan then just does not match.
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", error)) {
        // A descriptor that still points at the removed file reads back as its old path plus "
        // (deleted)", which is how an open but unlinked file is recognised.
        if (fs::read_symlink(fd.path(), error).string() == path.string() + " (deleted)") {
            return true;
        }
    }
    return false;
}

// Two targets outside the case paths hold "kept", so any removal that followed a link would change
// or delete them.
TEST(FileItems, RemovingAndReleasingLaterTakesTheNameAtOnceAndNeverFollowsALink) {
    const fs::path folder = testing_support::makeTemporaryFolder("remove");
    const fs::path target = folder / "target";
    const fs::path targetFolder = folder / "target-folder";
    writeFile(target, "kept");
    writeFile(targetFolder / "inside", "kept");
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"file",
         [](const fs::path& path) {
             // A 1 MiB file, large enough that its storage is worth releasing off the caller's
             // thread.
             writeFile(path, std::string(1 << 20, 'x'));
         }},
        {"empty file",
         [](const fs::path& path) {
             writeFile(path, "");
         }},
        {"folder",
         [](const fs::path& path) {
             writeFile(path / "a/b", "x");
         }},
        {"link to a file",
         [&](const fs::path& path) {
             fs::create_symlink(target, path);
         }},
        {"link to a folder",
         [&](const fs::path& path) {
             fs::create_directory_symlink(targetFolder, path);
         }},
        {"dangling link",
         [&](const fs::path& path) {
             fs::create_symlink(folder / "none", path);
         }},
        {"nothing",
         [](const fs::path&) {
         }},
    };
    // Each case gets its own path named after its label, so cases cannot disturb one another's
    // leftovers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / c.name;
        c.make(path);

        // The "nothing" case calls this on a path that does not exist, and the assertion below
        // requires that to succeed as well.
        const auto removed = engine::removeItemReleasingLater(path);

        // On failure the error's message is printed to show why removal failed.
        ASSERT_TRUE(removed.has_value()) << removed.error().message;
        // The name must be gone as soon as the call returns, before any background work ends.
        EXPECT_FALSE(engine::itemExists(path));
        // Both targets are read after every case, so a link removal that deleted through the link
        // shows up in the case that did it.
        EXPECT_EQ(readFile(target), "kept");
        EXPECT_EQ(readFile(targetFolder / "inside"), "kept");
        // The storage goes too, once the background thread has let go of it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polls every 5 ms for up to 10 seconds, because the background release has no completion
        // signal the test can wait on.
        while (holdsRemovedFile(path) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // After the deadline any descriptor still open on the removed path fails the case.
        EXPECT_FALSE(holdsRemovedFile(path));
    }
}

} // namespace
