#include "engine/signature/BundleScan.h"
#include "engine/signature/CodeSignature.h"
#include "support/FileFixtures.h"
#include "support/SignatureFixtures.h"
#include "support/TestFolders.h"

#include <QByteArray>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

namespace fs = std::filesystem;
using engine::ManifestEntry;
using namespace signature_fixtures;
using testing_support::readFile;

TEST(BundleScan, IsTheSameTextForTheSameTreeSortedByPathBytes) {
    const fs::path app = testing_support::makeTemporaryFolder("golden") / "Tavo.app";
    writeFile(app / "Contents/MacOS/Tavo", "abc", fs::perms(0755));
    writeFile(app / "Contents/empty", "");
    writeFile(app / "Contents/Zeta", "");
    writeFile(app / "Contents/\xc3\xa9t\xc3\xa9", "");
    fs::create_directory_symlink("MacOS", app / "Contents/Current");

    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const std::string empty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    const std::string expected = "tavo-manifest 1\n"
                                 "dir\tContents\n"
                                 "link\tContents/Current\tMacOS\n"
                                 "dir\tContents/MacOS\n"
                                 "file\tContents/MacOS/Tavo\t" +
                                 abc +
                                 "\tx\n"
                                 "file\tContents/Zeta\t" +
                                 empty +
                                 "\t-\n"
                                 "file\tContents/empty\t" +
                                 empty +
                                 "\t-\n"
                                 "file\tContents/\xc3\xa9t\xc3\xa9\t" +
                                 empty + "\t-\n";
    auto scanned = engine::scanBundle(app);
    ASSERT_TRUE(scanned) << scanned.error().message;
    EXPECT_EQ(engine::manifestText(*scanned), expected);

    // The signed manifest lists the folder of the signature, not its two files.
    ASSERT_TRUE(engine::signCodeSignature(app, releaseKey().pem));
    std::string withFolder = expected;
    const std::string folderLine = "dir\tContents/_CodeSignature\n";
    withFolder.insert(withFolder.find("file\tContents/empty"), folderLine);
    EXPECT_EQ(readFile(app / engine::manifestPath), withFolder);
    EXPECT_EQ(fs::file_size(app / engine::manifestSignaturePath), 64u);
}

TEST(BundleScan, RecordsLinksWithoutFollowingThem) {
    const fs::path app = makeSampleApp(testing_support::makeTemporaryFolder("links"));
    auto scanned = engine::scanBundle(app);
    ASSERT_TRUE(scanned) << scanned.error().message;

    const std::string current = "Contents/Frameworks/Kit.framework/Versions/Current";
    const auto entry = std::ranges::find(*scanned, current, &ManifestEntry::path);
    ASSERT_NE(entry, scanned->end());
    EXPECT_EQ(entry->kind, ManifestEntry::Kind::link);
    EXPECT_EQ(entry->target, "A");
    for (const auto& listed : *scanned) {
        EXPECT_FALSE(listed.path.starts_with(current + "/")) << listed.path;
    }

    auto parsed = engine::parseManifest(engine::manifestText(*scanned));
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(*parsed, *scanned);
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr), 1);
    return QByteArray(reinterpret_cast<const char*>(digest), size).toHex().toStdString();
}

TEST(BundleScan, EachOfManyFilesCarriesItsOwnHashAndMode) {
    const fs::path app = makeManyFileApp("many");
    auto scanned = engine::scanBundle(app);
    ASSERT_TRUE(scanned) << scanned.error().message;
    int files = 0;
    for (const auto& entry : *scanned) {
        if (entry.kind != ManifestEntry::Kind::file) {
            continue;
        }
        ++files;
        EXPECT_EQ(entry.sha256, sha256Hex(readFile(app / entry.path))) << entry.path;
        EXPECT_EQ(entry.executable, (fs::status(app / entry.path).permissions() &
                                     fs::perms::owner_exec) != fs::perms::none)
            << entry.path;
    }
    EXPECT_GE(files, manyFiles);
}

} // namespace
