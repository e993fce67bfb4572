#include "engine/unpack/UnpackHasher.h"

#include "support/FileFixtures.h"
#include "support/TestFolders.h"

#include <QCryptographicHash>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using engine::KnownDigests;
using engine::UnpackHasher;
using testing_support::readFile;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

std::string sha256Of(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::string pattern(size_t size, char seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(seed + i * 7 + i / 4096);
    }
    return bytes;
}

// Writes like an extractor: one open, the bytes in pieces from start to end.
void writeInPieces(const fs::path& path, const std::string& bytes, size_t piece = 100 * 1024) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    for (size_t at = 0; at < bytes.size(); at += piece) {
        const size_t size = std::min(piece, bytes.size() - at);
        ASSERT_EQ(::write(fd, bytes.data() + at, size), static_cast<ssize_t>(size));
    }
    ASSERT_EQ(::close(fd), 0);
}

void appendTo(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ASSERT_EQ(::close(fd), 0);
}

// Every digest must be the digest of what its file holds now, and of a file
// that has not been changed since.
void expectTrue(const KnownDigests& digests, const fs::path& folder) {
    for (const auto& [path, digest] : digests) {
        SCOPED_TRACE(path);
        EXPECT_EQ(digest.sha256, sha256Of(readFile(folder / path)));
        struct stat status {};
        ASSERT_EQ(::lstat((folder / path).c_str(), &status), 0);
        EXPECT_EQ(status.st_ino, digest.inode);
        EXPECT_EQ(status.st_size, digest.size);
        EXPECT_EQ(status.st_ctim.tv_nsec, digest.changed.tv_nsec);
    }
}

class UnpackHasherTest : public testing::Test {
protected:
    void SetUp() override { folder = testing_support::makeTemporaryFolder("unpacked"); }

    fs::path folder;
};

TEST_F(UnpackHasherTest, hashesFilesWrittenOnceFromStartToEnd) {
    fs::create_directories(folder / "Early/Deeper");
    UnpackHasher hasher(folder);
    const std::string large = pattern(3 * 1024 * 1024 + 17, 'a');
    writeInPieces(folder / "large.bin", large);
    // As the extractor does after writing: the file's time from the archive.
    const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "large.bin").c_str(), times, 0), 0);
    writeInPieces(folder / "empty", "");
    // Folders made before the watch began are watched too.
    writeInPieces(folder / "Early/Deeper/Info.plist", "<plist/>");
    const auto digests = hasher.finish();

    ASSERT_EQ(digests.size(), 3u);
    EXPECT_EQ(digests.at("large.bin").sha256, sha256Of(large));
    EXPECT_EQ(digests.at("large.bin").size, static_cast<off_t>(large.size()));
    EXPECT_EQ(digests.at("empty").sha256, sha256Of(""));
    EXPECT_EQ(digests.at("Early/Deeper/Info.plist").sha256, sha256Of("<plist/>"));
    expectTrue(digests, folder);
}

// What the watch cannot vouch for is left out, and the file is read again by
// the signature check; what it can vouch for beside it is kept.
struct Doubt {
    const char* name;
    void (*act)(const fs::path& folder);
    // A watch that reads the file only after the change hashes what it holds
    // then, which is true: the case can only insist that no false digest is kept.
    bool leftOutWhateverTheTiming = true;
};

const Doubt doubts[] = {
    {"WrittenAgainAfterClosing",
     [](const fs::path& folder) {
         writeInPieces(folder / "doubtful", "first");
         appendTo(folder / "doubtful", " and more");
     }},
    {"ReplacedByAnotherFile",
     [](const fs::path& folder) {
         writeInPieces(folder / "doubtful", "first");
         writeInPieces(folder / "other", "second");
         fs::rename(folder / "other", folder / "doubtful");
     }},
    {"ShortenedByNameAfterClosing",
     [](const fs::path& folder) {
         writeInPieces(folder / "doubtful", "first");
         ::usleep(20 * 1000); // mostly lets the watch hash it before the change
         ASSERT_EQ(::truncate((folder / "doubtful").c_str(), 2), 0);
     },
     false},
    {"RenamedAfterWriting",
     [](const fs::path& folder) {
         writeInPieces(folder / "written", "first");
         fs::rename(folder / "written", folder / "doubtful");
     }},
    {"DeletedAndMadeAgain",
     [](const fs::path& folder) {
         writeInPieces(folder / "doubtful", "first");
         fs::remove(folder / "doubtful");
         writeInPieces(folder / "doubtful", "second");
     }},
    {"GivenASecondName",
     [](const fs::path& folder) {
         writeInPieces(folder / "doubtful", "first");
         fs::create_hard_link(folder / "doubtful", folder / "second-name");
     }},
    {"ALink",
     [](const fs::path& folder) {
         fs::create_symlink("kept", folder / "doubtful");
     }},
    {"StillOpenForWriting",
     [](const fs::path& folder) {
         // Left open on purpose until the process ends: the writer has not closed it.
         static int fd = -1;
         fd = ::open((folder / "doubtful").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
         ASSERT_EQ(::write(fd, "partial", 7), 7);
     }},
};

void PrintTo(const Doubt& doubt, std::ostream* out) {
    *out << doubt.name;
}

class UnpackHasherDoubtTest : public UnpackHasherTest, public testing::WithParamInterface<Doubt> {};

TEST_P(UnpackHasherDoubtTest, leavesTheFileOut) {
    UnpackHasher hasher(folder);
    writeInPieces(folder / "kept", "kept bytes");
    GetParam().act(folder);
    const auto digests = hasher.finish();

    if (GetParam().leftOutWhateverTheTiming) {
        EXPECT_FALSE(digests.contains("doubtful"));
        EXPECT_FALSE(digests.contains("second-name"));
    }
    EXPECT_TRUE(digests.contains("kept"));
    expectTrue(digests, folder);
}

INSTANTIATE_TEST_SUITE_P(Doubts, UnpackHasherDoubtTest, testing::ValuesIn(doubts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnpackHasherTest, leavesOutFilesMadeBeforeTheWatch) {
    writeFile(folder / "before", "old");
    UnpackHasher hasher(folder);
    appendTo(folder / "before", " and new");
    EXPECT_TRUE(hasher.finish().empty());
}

TEST_F(UnpackHasherTest, readsOnlyWhatIsWrittenWhenSpaceIsSetAsideAhead) {
    // A writer that sizes the file first and fills it from the start: the
    // zeros not yet written over must not be taken for its content.
    UnpackHasher hasher(folder);
    const std::string bytes = pattern(2 * 1024 * 1024 + 100, 'z');
    const int fd = ::open((folder / "sized").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(bytes.size())), 0);
    for (size_t at = 0; at < bytes.size(); at += 4000) {
        const size_t size = std::min<size_t>(4000, bytes.size() - at);
        ASSERT_EQ(::write(fd, bytes.data() + at, size), static_cast<ssize_t>(size));
        if (at % (256 * 1024) == 0) {
            ::usleep(200); // give the watch time to read behind the writer
        }
    }
    ASSERT_EQ(::close(fd), 0);
    const auto digests = hasher.finish();

    expectTrue(digests, folder);
}

TEST_F(UnpackHasherTest, vouchesOnlyForTrueDigestsOfARealUnpacking) {
    // The real extractor makes folders as it goes, so whether a file is made
    // before the watch reaches its folder varies; every digest kept must hold.
    const fs::path source = testing_support::makeTemporaryFolder("source");
    for (int i = 0; i < 20; ++i) {
        writeFile(source / "Tavo.app/Contents" / ("Folder" + std::to_string(i % 4)) /
                      ("file-" + std::to_string(i)),
                  pattern(static_cast<size_t>(i) * 37 * 1024, static_cast<char>('A' + i)));
    }
    QProcess extractor;
    extractor.setWorkingDirectory(QString::fromStdString(source.string()));
    const auto archive = source.parent_path() / "sample.7z";
    extractor.start("/usr/bin/7zz",
                    {"a", "-t7z", "-mx1", QString::fromStdString(archive.string()), "Tavo.app"});
    ASSERT_TRUE(extractor.waitForFinished(60000));
    ASSERT_EQ(extractor.exitCode(), 0);

    UnpackHasher hasher(folder);
    extractor.setWorkingDirectory(QString::fromStdString(folder.string()));
    extractor.start("/usr/bin/7zz", {"x", "-y", QString::fromStdString(archive.string())});
    ASSERT_TRUE(extractor.waitForFinished(60000));
    ASSERT_EQ(extractor.exitCode(), 0);
    const auto digests = hasher.finish();

    expectTrue(digests, folder);
}

} // namespace
