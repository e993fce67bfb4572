/*
 * Tests kit::writeFileAtomically, which replaces a file's content as a whole, with mode 0644 by
 * default, or with the permissions and disk-sync choice passed in. It replaces a link at the name
 * rather than writing through it. Concurrent writers never leave a torn file. A failed write keeps
 * the old content. namesIn checks after each step that no temporary name is left beside the file.
 */
#include "kit/AtomicFile.h"

#include "support/FileFixtures.h"
#include "support/TestFolders.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <latch>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

// directory_iterator gives no set order, so comparisons are only made against a single name.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        names.push_back(item.path().filename().string());
    }
    return names;
}

const std::vector<std::string> onlyTheRecord = {"record"};

TEST(AtomicFile, ReplacesTheContentWithTheModeAskedForAndLeavesNoOtherName) {
    const auto folder = testing_support::makeTemporaryFolder("atomic");
    const auto record = folder / "record";

    ASSERT_TRUE(kit::writeFileAtomically(record, "first"));
    EXPECT_EQ(readFile(record), "first");
    EXPECT_EQ(fs::status(record).permissions(), fs::perms(0644));

    const std::vector<unsigned char> bytes = {'s', 'e', 'c', 'o', 'n', 'd'};
    ASSERT_TRUE(
        kit::writeFileAtomically(record, bytes, {.permissions = 0600, .syncToDisk = false}));
    EXPECT_EQ(readFile(record), "second");
    EXPECT_EQ(fs::status(record).permissions(), fs::perms(0600));

    // Empty content still replaces the file, and no temporary name is left behind.
    ASSERT_TRUE(kit::writeFileAtomically(record, ""));
    EXPECT_EQ(readFile(record), "");
    EXPECT_EQ(namesIn(folder), onlyTheRecord);
}

// A link put at the file's name is replaced, not written through.
TEST(AtomicFile, ReplacesALinkInsteadOfWritingWhereItLeads) {
    const auto folder = testing_support::makeTemporaryFolder("atomic-link");
    writeFile(folder / "elsewhere", "keep");
    fs::create_symlink(folder / "elsewhere", folder / "record");

    ASSERT_TRUE(kit::writeFileAtomically(folder / "record", "new"));
    // symlink_status shows that the name now holds a regular file, not the link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "record")));
    EXPECT_EQ(readFile(folder / "record"), "new");
    EXPECT_EQ(readFile(folder / "elsewhere"), "keep");
}

// Each writer writes the file whole in its own letter; a reader at any moment
// finds one writer's content whole, never a mix or a part.
TEST(AtomicFile, WritersOfOneFileAtOnceNeverLeaveATornFile) {
    const auto folder = testing_support::makeTemporaryFolder("atomic-race");
    const auto record = folder / "record";
    // 256 KiB per write gives a reader many chances to catch an in-place write part way through.
    constexpr size_t size = 256 * 1024;
    ASSERT_TRUE(kit::writeFileAtomically(record, std::string(size, '-')));

    constexpr int writerCount = 4;
    std::atomic<int> writing = writerCount;
    std::atomic<int> failures = 0;
    // The count includes the main thread, so reading starts together with the writers.
    std::latch start(writerCount + 1);
    std::vector<std::jthread> writers;
    for (int w = 0; w < writerCount; ++w) {
        // Each writer fills the file with one letter of its own, from 'a' to 'd'.
        writers.emplace_back([&, content = std::string(size, char('a' + w))] {
            start.arrive_and_wait();
            for (int i = 0; i < 200; ++i) {
                if (!kit::writeFileAtomically(record, content, {.syncToDisk = false})) {
                    ++failures;
                }
            }
            --writing;
        });
    }
    start.arrive_and_wait();
    int reads = 0;
    // The loop reads at least once, even if the writers finish before the first read.
    while (writing > 0 || reads == 0) {
        const std::string seen = readFile(record);
        ASSERT_EQ(seen.size(), size) << "after " << reads << " reads";
        // Any byte that differs from the first one means two writers' contents got mixed.
        ASSERT_EQ(seen.find_first_not_of(seen.front()), std::string::npos)
            << "after " << reads << " reads";
        ++reads;
    }
    // Clearing the jthreads joins them, so failures is final before it is checked.
    writers.clear();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(namesIn(folder), onlyTheRecord);
}

// The file size limit makes the write fail part way, as a full disk would.
class FileSizeLimit {
public:
    // Lowers the soft limit on file size and ignores SIGXFSZ, so a write past the limit fails with
    // EFBIG instead of killing the process; the destructor restores both.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    const auto folder = testing_support::makeTemporaryFolder("atomic-fail");
    const auto record = folder / "record";
    ASSERT_TRUE(kit::writeFileAtomically(record, "old"));

    {
        // A 1 MiB write against a 64 KiB limit fails part way through the temporary file.
        const FileSizeLimit limit(64 * 1024);
        const auto written = kit::writeFileAtomically(record, std::string(1024 * 1024, 'n'));
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().code, EFBIG) << written.error().message;
    }
    EXPECT_EQ(readFile(record), "old");
    EXPECT_EQ(namesIn(folder), onlyTheRecord);

    // A missing parent folder fails with ENOENT and creates nothing in the folder.
    const auto nowhere = kit::writeFileAtomically(folder / "absent" / "record", "new");
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error().code, ENOENT);
    EXPECT_EQ(namesIn(folder), onlyTheRecord);
}

} // namespace
