#include "engine/signature/CodeSignature.h"
#include "engine/signature/BundleScan.h"
#include "support/FileFixtures.h"
#include "support/SignatureFixtures.h"
#include "support/TestFolders.h"

#include <QByteArray>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::ManifestEntry;
using engine::SignatureProblem;
using Kind = SignatureProblem::Kind;
using namespace signature_fixtures;
using testing_support::readFile;

// --- Signing --------------------------------------------------------------------------------

TEST(CodeSignatureSigning, SignedSampleVerifiesAndSigningAgainAfterAChangeReplacesTheSignature) {
    const fs::path app = makeSignedApp();
    EXPECT_TRUE(engine::verifyCodeSignature(app, releaseKey().publicKey));

    writeFile(app / "Contents/MacOS/Tavo", "#!/bin/sh\necho Tavo 2\n", fs::perms(0755));
    expectProblem(engine::verifyCodeSignature(app, releaseKey().publicKey), Kind::changed,
                  "Contents/MacOS/Tavo was changed");

    // The earlier manifest and signature are not listed in the new one, and no
    // file of the writing is left behind to count as an extra entry.
    ASSERT_TRUE(engine::signCodeSignature(app, releaseKey().pem));
    EXPECT_TRUE(engine::verifyCodeSignature(app, releaseKey().publicKey));
    EXPECT_EQ(std::distance(fs::directory_iterator(app / "Contents/_CodeSignature"), {}), 2);
}

struct RefusedBundle {
    const char* name;
    std::function<void(const fs::path& app)> add;
    std::string message;
};

void PrintTo(const RefusedBundle& value, std::ostream* out) {
    *out << value.name;
}

class CodeSignatureRefusedBundle : public testing::TestWithParam<RefusedBundle> {};

// What no signature may cover is refused when signing and again when verifying.
TEST_P(CodeSignatureRefusedBundle, CannotBeSignedNorVerified) {
    const fs::path app = makeSignedApp("refused");
    GetParam().add(app);

    expectProblem(engine::verifyCodeSignature(app, releaseKey().publicKey), Kind::unsafeEntry,
                  GetParam().message);
    const std::string manifestBefore = readFile(app / engine::manifestPath);
    expectProblem(engine::signCodeSignature(app, releaseKey().pem), Kind::unsafeEntry,
                  GetParam().message);
    EXPECT_EQ(readFile(app / engine::manifestPath), manifestBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CodeSignatureRefusedBundle,
    testing::Values(
        RefusedBundle{"TabInName",
                      [](const fs::path& app) { writeFile(app / "Contents/a\tb", "x"); },
                      "Contents/a\\tb has a control character in its name"},
        RefusedBundle{"NewlineInFolderName",
                      [](const fs::path& app) {
                          fs::create_directories(app / "Contents/Resources/x\nfile\ty");
                      },
                      "Contents/Resources/x\\nfile\\ty has a control character"},
        RefusedBundle{"NameNotUtf8",
                      [](const fs::path& app) { writeFile(app / "Contents/caf\xe9", "x"); },
                      "Contents/caf\\xe9 has a name that is not UTF-8"},
        RefusedBundle{"Fifo",
                      [](const fs::path& app) {
                          ASSERT_EQ(mkfifo((app / "Contents/Resources/pipe").c_str(), 0644), 0);
                      },
                      "Contents/Resources/pipe is a special file"},
        RefusedBundle{"AbsoluteLink",
                      [](const fs::path& app) {
                          const fs::path kit = app / "Contents/Frameworks/Kit.framework/Kit";
                          fs::remove(kit);
                          // Absolute, even though it names a file inside the bundle.
                          fs::create_symlink(kit.parent_path() / "Versions/A/Kit", kit);
                      },
                      "Contents/Frameworks/Kit.framework/Kit is a link with an absolute target"},
        RefusedBundle{"LinkUpAndOut",
                      [](const fs::path& app) {
                          const fs::path base = app / "Contents/Resources/Base.lproj";
                          fs::remove(base);
                          fs::create_symlink("../../../Other.app/Contents/Resources", base);
                      },
                      "Contents/Resources/Base.lproj is a link that leads outside the bundle"},
        RefusedBundle{"LinkOutThroughAnotherLink",
                      [](const fs::path& app) {
                          // By its text "far" ends at the bundle's top, but "up" is the
                          // Contents folder, so following it leaves the bundle.
                          fs::create_symlink("..", app / "Contents/MacOS/up");
                          fs::create_symlink("up/../../..", app / "Contents/MacOS/far");
                      },
                      "Contents/MacOS/far is a link that leads outside the bundle"},
        RefusedBundle{"LinkLoop",
                      [](const fs::path& app) {
                          fs::create_symlink("pong", app / "Contents/ping");
                          fs::create_symlink("ping", app / "Contents/pong");
                      },
                      "Contents/ping is a link in a loop of links"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodeSignatureSigning, NeedsAnEd25519PrivateKey) {
    const fs::path app = makeSampleApp(testing_support::makeTemporaryFolder("keyless"));
    const fs::path folder = testing_support::makeTemporaryFolder("badkeys");
    writeFile(folder / "garbage.pem",
              "-----BEGIN PRIVATE KEY-----\nnope\n-----END PRIVATE KEY-----\n");

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> rsa(
        EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048)), &EVP_PKEY_free);
    ASSERT_TRUE(rsa);
    FILE* file = fopen((folder / "rsa.pem").c_str(), "w");
    ASSERT_NE(file, nullptr);
    PEM_write_PrivateKey(file, rsa.get(), nullptr, nullptr, 0, nullptr, nullptr);
    fclose(file);

    expectProblem(engine::signCodeSignature(app, folder / "absent.pem"), Kind::badPrivateKey,
                  "absent.pem cannot be read");
    expectProblem(engine::signCodeSignature(app, folder / "garbage.pem"), Kind::badPrivateKey,
                  "is not a PEM private key");
    expectProblem(engine::signCodeSignature(app, folder / "rsa.pem"), Kind::badPrivateKey,
                  "is not an Ed25519 key");
    EXPECT_FALSE(fs::exists(app / engine::manifestPath));
}

TEST(CodeSignatureSigning, StreamsLargeFilesInsteadOfReadingThemWhole) {
    const fs::path app = makeSampleApp(testing_support::makeTemporaryFolder("large"));
    const fs::path big = app / "Contents/Resources/big.bin";
    writeFile(big, "start");
    fs::resize_file(big, 256ull * 1024 * 1024); // sparse: cheap to make, 256 MiB to read

    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    ASSERT_TRUE(engine::signCodeSignature(app, releaseKey().pem));
    ASSERT_TRUE(engine::verifyCodeSignature(app, releaseKey().publicKey));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "KiB more at the peak";
}

// --- Verifying ------------------------------------------------------------------------------

struct Tampering {
    const char* name;
    std::function<void(const fs::path& app)> apply;
    Kind kind;
    std::string message;
};

void PrintTo(const Tampering& value, std::ostream* out) {
    *out << value.name;
}

class CodeSignatureTampering : public testing::TestWithParam<Tampering> {};

TEST_P(CodeSignatureTampering, FailsVerificationNamingTheProblem) {
    const fs::path app = makeSignedApp("tampered");
    ASSERT_TRUE(engine::verifyCodeSignature(app, releaseKey().publicKey));
    GetParam().apply(app);
    expectProblem(engine::verifyCodeSignature(app, releaseKey().publicKey), GetParam().kind,
                  GetParam().message);
}

void relink(const fs::path& link, const std::string& target) {
    fs::remove(link);
    fs::create_symlink(target, link);
}

INSTANTIATE_TEST_SUITE_P(
    Bundles, CodeSignatureTampering,
    testing::Values(
        Tampering{"ByteChanged",
                  [](const fs::path& app) { flipLastByte(app / "Contents/MacOS/Tavo"); },
                  Kind::changed, "Contents/MacOS/Tavo was changed"},
        Tampering{"NestedByteChanged",
                  [](const fs::path& app) {
                      flipLastByte(app / "Contents/Frameworks/Kit.framework/Versions/A/Kit");
                  },
                  Kind::changed, "Contents/Frameworks/Kit.framework/Versions/A/Kit was changed"},
        Tampering{"FileRemoved",
                  [](const fs::path& app) {
                      fs::remove(app / "Contents/Resources/en.lproj/Localizable.strings");
                  },
                  Kind::missing, "Contents/Resources/en.lproj/Localizable.strings is missing"},
        Tampering{"EmptyFolderRemoved",
                  [](const fs::path& app) { fs::remove(app / "Contents/Resources/Empty"); },
                  Kind::missing, "Contents/Resources/Empty is missing"},
        Tampering{"FileAdded",
                  [](const fs::path& app) { writeFile(app / "Contents/MacOS/helper", "x"); },
                  Kind::added, "Contents/MacOS/helper was added"},
        Tampering{"FileAddedBesideTheSignature",
                  [](const fs::path& app) {
                      writeFile(app / "Contents/_CodeSignature/Manifest.old", "x");
                  },
                  Kind::added, "Contents/_CodeSignature/Manifest.old was added"},
        Tampering{"EmptyFolderAdded",
                  [](const fs::path& app) { fs::create_directory(app / "Contents/PlugIns"); },
                  Kind::added, "Contents/PlugIns was added"},
        Tampering{"ExecutableBitRemoved",
                  [](const fs::path& app) {
                      fs::permissions(app / "Contents/MacOS/Tavo", fs::perms(0644));
                  },
                  Kind::changed, "Contents/MacOS/Tavo was changed"},
        Tampering{"ExecutableBitAdded",
                  [](const fs::path& app) {
                      fs::permissions(app / "Contents/Info.plist", fs::perms(0744));
                  },
                  Kind::changed, "Contents/Info.plist was changed"},
        Tampering{"FileBecameFolder",
                  [](const fs::path& app) {
                      fs::remove(app / "Contents/Info.plist");
                      fs::create_directory(app / "Contents/Info.plist");
                  },
                  Kind::changed, "Contents/Info.plist was changed"},
        Tampering{"FileBecameLink",
                  [](const fs::path& app) {
                      relink(app / "Contents/MacOS/Tavo", "../Frameworks/Kit.framework/Kit");
                  },
                  Kind::changed, "Contents/MacOS/Tavo was changed"},
        Tampering{
            "LinkRetargetedInside",
            [](const fs::path& app) { relink(app / "Contents/Resources/Base.lproj", "Empty"); },
            Kind::changed, "Contents/Resources/Base.lproj was changed"},
        Tampering{"LinkMadeAbsolute",
                  [](const fs::path& app) {
                      relink(app / "Contents/Resources/Base.lproj",
                             (app / "Contents/Resources/en.lproj").string());
                  },
                  Kind::unsafeEntry, "Contents/Resources/Base.lproj is a link with an absolute"},
        Tampering{
            "LinkEscaping",
            [](const fs::path& app) { relink(app / "Contents/Resources/Base.lproj", "../../.."); },
            Kind::unsafeEntry, "Contents/Resources/Base.lproj is a link that leads outside"},
        Tampering{"FifoAdded",
                  [](const fs::path& app) {
                      ASSERT_EQ(mkfifo((app / "Contents/MacOS/pipe").c_str(), 0644), 0);
                  },
                  Kind::unsafeEntry, "Contents/MacOS/pipe is a special file"},
        Tampering{"ManifestEdited",
                  [](const fs::path& app) {
                      // Lists a file put beside the others, as a forger would.
                      writeFile(app / "Contents/MacOS/zz", "");
                      std::string manifest = readFile(app / engine::manifestPath);
                      manifest += "file\tContents/MacOS/zz\t"
                                  "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"
                                  "\t-\n";
                      writeFile(app / engine::manifestPath, manifest);
                  },
                  Kind::badSignature, "not signed with the expected key"},
        Tampering{"ManifestByteChanged",
                  [](const fs::path& app) { flipLastByte(app / engine::manifestPath); },
                  Kind::badSignature, "not signed with the expected key"},
        Tampering{"SignedWithAnotherKey",
                  [](const fs::path& app) {
                      ASSERT_TRUE(engine::signCodeSignature(app, otherKey().pem));
                  },
                  Kind::badSignature, "not signed with the expected key"},
        Tampering{
            "SignatureTruncated",
            [](const fs::path& app) { fs::resize_file(app / engine::manifestSignaturePath, 63); },
            Kind::badSignature, "Manifest.sig is not an Ed25519 signature"},
        Tampering{"SignatureRemoved",
                  [](const fs::path& app) { fs::remove(app / engine::manifestSignaturePath); },
                  Kind::missingSignature, "Manifest.sig is missing"},
        Tampering{"ManifestRemoved",
                  [](const fs::path& app) { fs::remove(app / engine::manifestPath); },
                  Kind::missingSignature, "Manifest is missing"},
        Tampering{"SignatureFolderRemoved",
                  [](const fs::path& app) { fs::remove_all(app / "Contents/_CodeSignature"); },
                  Kind::missingSignature, "The application is not signed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodeSignatureVerifying, CatchesAChangeInAnyOfManyFilesHashedSideBySide) {
    const struct {
        const char* name;
        std::vector<int> changed; // indexes of the files whose last byte flips
        int named;                // the file the problem names: the first by path
    } cases[] = {
        {"the largest file", {17}, 17},
        {"a small file", {5}, 5},
        {"the file hashed last", {0}, 0},
        {"two files, named by path order", {17, 46}, 46},
    };
    const fs::path app = makeManyFileApp("many-changed");
    ASSERT_TRUE(engine::signCodeSignature(app, releaseKey().pem));
    ASSERT_TRUE(engine::verifyCodeSignature(app, releaseKey().publicKey));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> originals;
        for (int i : c.changed) {
            originals.push_back(readFile(app / manyFilePath(i)));
            flipLastByte(app / manyFilePath(i));
        }
        expectProblem(engine::verifyCodeSignature(app, releaseKey().publicKey), Kind::changed,
                      manyFilePath(c.named) + " was changed");
        for (size_t k = 0; k < c.changed.size(); ++k) {
            writeFile(app / manyFilePath(c.changed[k]), originals[k],
                      fs::status(app / manyFilePath(c.changed[k])).permissions());
        }
        ASSERT_TRUE(engine::verifyCodeSignature(app, releaseKey().publicKey));
    }
}

struct PublicKeyCase {
    const char* name;
    std::function<std::string()> key;
    Kind kind;
    std::string message;
};

void PrintTo(const PublicKeyCase& value, std::ostream* out) {
    *out << value.name;
}

class CodeSignaturePublicKey : public testing::TestWithParam<PublicKeyCase> {};

TEST_P(CodeSignaturePublicKey, OnlyTheSigningKeyVerifies) {
    const fs::path app = makeSignedApp("keys");
    expectProblem(engine::verifyCodeSignature(app, GetParam().key()), GetParam().kind,
                  GetParam().message);
}

std::string base64Of(size_t size) {
    return QByteArray(qsizetype(size), '\x42').toBase64().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CodeSignaturePublicKey,
    testing::Values(
        // A build without a key refuses every application.
        PublicKeyCase{"Empty", [] { return std::string(); }, Kind::badPublicKey, "No public key"},
        PublicKeyCase{"NotBase64", [] { return std::string("not*base64!"); }, Kind::badPublicKey,
                      "not the base64 form of a 32-byte Ed25519 public key"},
        PublicKeyCase{"TooShort", [] { return base64Of(31); }, Kind::badPublicKey,
                      "not the base64 form of a 32-byte Ed25519 public key"},
        PublicKeyCase{"TooLong", [] { return base64Of(33); }, Kind::badPublicKey,
                      "not the base64 form of a 32-byte Ed25519 public key"},
        PublicKeyCase{"CutShort", [] { return releaseKey().publicKey.substr(0, 40); },
                      Kind::badPublicKey, "not the base64 form"},
        PublicKeyCase{"AnotherKey", [] { return otherKey().publicKey; }, Kind::badSignature,
                      "not signed with the expected key"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ListedButUnsafe {
    const char* name;
    std::string target;
    std::string message;
};

void PrintTo(const ListedButUnsafe& value, std::ostream* out) {
    *out << value.name;
}

class CodeSignatureListedButUnsafe : public testing::TestWithParam<ListedButUnsafe> {};

// A validly signed manifest does not make a link that leaves the bundle acceptable.
TEST_P(CodeSignatureListedButUnsafe, FailsVerification) {
    const fs::path app = makeSampleApp(testing_support::makeTemporaryFolder("listed"));
    fs::create_directories(app / "Contents/_CodeSignature");
    auto manifest = engine::scanBundle(app);
    ASSERT_TRUE(manifest);
    const std::string link = "Contents/Resources/Shared";
    manifest->insert(std::ranges::upper_bound(*manifest, link, {}, &ManifestEntry::path),
                     ManifestEntry{ManifestEntry::Kind::link, link, {}, false, GetParam().target});
    writeHandcraftedSignature(app, *manifest);
    fs::create_symlink(GetParam().target, app / link);

    expectProblem(engine::verifyCodeSignature(app, releaseKey().publicKey), Kind::unsafeEntry,
                  link + " " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Links, CodeSignatureListedButUnsafe,
    testing::Values(ListedButUnsafe{"Absolute", "/usr/share", "is a link with an absolute target"},
                    ListedButUnsafe{"Escaping", "../../../../usr/share",
                                    "is a link that leads outside the bundle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodeSignatureVerifying, RefusesASignedManifestThisProgramWouldNotWrite) {
    // Sanity of the handcrafted signing itself: an honest manifest made that way verifies.
    const fs::path app = makeSampleApp(testing_support::makeTemporaryFolder("handmade"));
    fs::create_directories(app / "Contents/_CodeSignature");
    auto manifest = engine::scanBundle(app);
    ASSERT_TRUE(manifest);
    writeHandcraftedSignature(app, *manifest);
    EXPECT_TRUE(engine::verifyCodeSignature(app, releaseKey().publicKey));

    // A signed manifest that this program would never write is still refused.
    std::string text = engine::manifestText(*manifest) + "dir\tContents/../../etc\n";
    manifest->push_back({ManifestEntry::Kind::directory, "Contents/../../etc", {}, false, {}});
    writeHandcraftedSignature(app, *manifest);
    ASSERT_EQ(readFile(app / engine::manifestPath), text);
    expectProblem(engine::verifyCodeSignature(app, releaseKey().publicKey), Kind::badManifest,
                  "The manifest is malformed at line");
}

// A digest taken earlier stands in for reading a file only while the file is
// provably the one it was taken of; a false digest shows when it was used.
struct KnownDigestCase {
    const char* name;
    void (*alter)(const fs::path& file, engine::KnownDigest& known);
    bool used;
};

const KnownDigestCase knownDigestCases[] = {
    {"SameFile", [](const fs::path&, engine::KnownDigest&) {}, true},
    {"FileReplacedBySameBytes",
     [](const fs::path& file, engine::KnownDigest&) {
         // Made before the old one goes, so it cannot get the old one's inode.
         writeFile(file.string() + ".new", readFile(file));
         fs::rename(file.string() + ".new", file);
     },
     false},
    {"OtherSize", [](const fs::path&, engine::KnownDigest& known) { ++known.size; }, false},
    {"ChangedSince",
     [](const fs::path&, engine::KnownDigest& known) { known.changed.tv_nsec ^= 1; }, false},
    {"SecondName",
     [](const fs::path& file, engine::KnownDigest&) {
         fs::create_hard_link(file, file.parent_path().parent_path().parent_path() / "other");
     },
     false},
};

void PrintTo(const KnownDigestCase& c, std::ostream* out) {
    *out << c.name;
}

class KnownDigestTest : public testing::TestWithParam<KnownDigestCase> {};

TEST_P(KnownDigestTest, standsInOnlyForTheFileItWasTakenOf) {
    const fs::path app = makeSignedApp("known");
    const fs::path file = app / "Contents/Info.plist";
    struct stat status {};
    ASSERT_EQ(::lstat(file.c_str(), &status), 0);
    engine::KnownDigest known{status.st_dev, status.st_ino, status.st_size, status.st_ctim,
                              std::string(64, '0')};
    GetParam().alter(file, known);
    const engine::KnownDigests digests{{"Contents/Info.plist", known}};

    const auto verified = engine::verifyCodeSignature(app, releaseKey().publicKey, digests);
    if (GetParam().used) {
        expectProblem(verified, Kind::changed, "Contents/Info.plist was changed");
    } else {
        EXPECT_TRUE(verified) << verified.error().message;
    }
}

INSTANTIATE_TEST_SUITE_P(Identities, KnownDigestTest, testing::ValuesIn(knownDigestCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
