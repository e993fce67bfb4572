#include "engine/CodeSignature.h"

#include "support/TestFolders.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::ManifestEntry;
using engine::SignatureProblem;
using Kind = SignatureProblem::Kind;

void writeFile(const fs::path& path, std::string_view content, fs::perms mode = fs::perms(0644)) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    fs::permissions(path, mode);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A small bundle with what real ones have: an executable, nested folders, an
// empty folder and relative links, one of them to a folder.
fs::path makeSampleApp(const fs::path& folder) {
    const fs::path app = folder / "Tavo.app";
    writeFile(app / "Contents/Info.plist", "<plist><dict/></plist>\n");
    writeFile(app / "Contents/MacOS/Tavo", "#!/bin/sh\necho Tavo\n", fs::perms(0755));
    writeFile(app / "Contents/Resources/en.lproj/Localizable.strings", "\"Open\" = \"Open\";\n");
    fs::create_directories(app / "Contents/Resources/Empty");
    fs::create_symlink("en.lproj", app / "Contents/Resources/Base.lproj");
    const fs::path framework = app / "Contents/Frameworks/Kit.framework";
    writeFile(framework / "Versions/A/Kit", "kit code", fs::perms(0755));
    fs::create_directory_symlink("A", framework / "Versions/Current");
    fs::create_symlink("Versions/Current/Kit", framework / "Kit");
    return app;
}

struct SigningKey {
    fs::path pem;
    std::string publicKey;
};

SigningKey makeKey(const std::string& name) {
    SigningKey key{testing_support::makeTemporaryFolder("keys") / (name + ".pem"), {}};
    auto publicKey = engine::makeSigningKey(key.pem);
    EXPECT_TRUE(publicKey) << (publicKey ? "" : publicKey.error().message);
    key.publicKey = publicKey.value_or("");
    return key;
}

const SigningKey& releaseKey() {
    static const SigningKey key = makeKey("release");
    return key;
}

const SigningKey& otherKey() {
    static const SigningKey key = makeKey("other");
    return key;
}

fs::path makeSignedApp(const std::string& hint = "app") {
    const fs::path app = makeSampleApp(testing_support::makeTemporaryFolder(hint));
    const auto signedApp = engine::signCodeSignature(app, releaseKey().pem);
    EXPECT_TRUE(signedApp) << (signedApp ? "" : signedApp.error().message);
    return app;
}

// Signs a manifest that the signer would refuse to write, with OpenSSL alone, to
// show that the verifier does not lean on the signer's checks.
void writeHandcraftedSignature(const fs::path& app, const engine::Manifest& manifest) {
    const std::string text = engine::manifestText(manifest);
    FILE* file = fopen(releaseKey().pem.c_str(), "r");
    ASSERT_NE(file, nullptr);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_PrivateKey(file, nullptr, nullptr, nullptr), &EVP_PKEY_free);
    fclose(file);
    ASSERT_TRUE(key);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    std::string signature(64, '\0');
    size_t size = signature.size();
    ASSERT_EQ(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()), 1);
    ASSERT_EQ(EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()),
                             &size, reinterpret_cast<const unsigned char*>(text.data()),
                             text.size()),
              1);
    writeFile(app / engine::manifestPath, text);
    writeFile(app / engine::manifestSignaturePath, signature);
}

void expectProblem(const std::expected<void, SignatureProblem>& result, Kind kind,
                   const std::string& message) {
    ASSERT_FALSE(result) << "expected: " << message;
    EXPECT_EQ(result.error().kind, kind) << result.error().message;
    EXPECT_NE(result.error().message.find(message), std::string::npos)
        << "message: " << result.error().message << "\nexpected to contain: " << message;
}

// --- The manifest ---------------------------------------------------------------------------

TEST(CodeSignatureManifest, IsTheSameTextForTheSameTreeSortedByPathBytes) {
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

TEST(CodeSignatureManifest, RecordsLinksWithoutFollowingThem) {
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
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_EQ(*parsed, *scanned);
}

struct MalformedManifest {
    const char* name;
    std::string text;
};

void PrintTo(const MalformedManifest& value, std::ostream* out) {
    *out << value.name;
}

class CodeSignatureMalformedManifest : public testing::TestWithParam<MalformedManifest> {};

TEST_P(CodeSignatureMalformedManifest, IsRefused) {
    auto parsed = engine::parseManifest(GetParam().text);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().kind, Kind::badManifest);
}

const std::string hash64(64, 'a');

INSTANTIATE_TEST_SUITE_P(
    Texts, CodeSignatureMalformedManifest,
    testing::Values(
        MalformedManifest{"Empty", ""},
        MalformedManifest{"OtherVersion", "tavo-manifest 2\ndir\tContents\n"},
        MalformedManifest{"LastLineCut", "tavo-manifest 1\ndir\tContents"},
        MalformedManifest{"UnknownKind", "tavo-manifest 1\nfifo\tContents/p\n"},
        MalformedManifest{"MissingField", "tavo-manifest 1\nfile\tContents/a\t" + hash64 + "\n"},
        MalformedManifest{"ExtraField", "tavo-manifest 1\ndir\tContents\tx\n"},
        MalformedManifest{"ShortHash", "tavo-manifest 1\nfile\tContents/a\tabc\t-\n"},
        MalformedManifest{"UppercaseHash",
                          "tavo-manifest 1\nfile\tContents/a\t" + std::string(64, 'A') + "\t-\n"},
        MalformedManifest{"BadExecutableMark",
                          "tavo-manifest 1\nfile\tContents/a\t" + hash64 + "\ty\n"},
        MalformedManifest{"AbsolutePath", "tavo-manifest 1\ndir\t/etc\n"},
        MalformedManifest{"ParentPath", "tavo-manifest 1\ndir\tContents/../..\n"},
        MalformedManifest{"DotPath", "tavo-manifest 1\ndir\t./Contents\n"},
        MalformedManifest{"EmptyComponent", "tavo-manifest 1\ndir\tContents//MacOS\n"},
        MalformedManifest{"TrailingSlash", "tavo-manifest 1\ndir\tContents/\n"},
        MalformedManifest{"CarriageReturn", "tavo-manifest 1\ndir\tContents\r\n"},
        MalformedManifest{"NotUtf8", "tavo-manifest 1\ndir\tContents/\xff\n"},
        MalformedManifest{"Unsorted", "tavo-manifest 1\ndir\tContents/b\ndir\tContents/a\n"},
        MalformedManifest{"Duplicate", "tavo-manifest 1\ndir\tContents\ndir\tContents\n"},
        MalformedManifest{"EmptyLine", "tavo-manifest 1\n\ndir\tContents\n"},
        MalformedManifest{"ListsItsOwnSignature",
                          "tavo-manifest 1\nfile\tContents/_CodeSignature/Manifest.sig\t" + hash64 +
                              "\t-\n"},
        MalformedManifest{"LinkWithoutTarget", "tavo-manifest 1\nlink\tContents/a\t\n"}),
    [](const auto& info) { return std::string(info.param.name); });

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

void flipLastByte(const fs::path& file) {
    std::string bytes = readFile(file);
    bytes.back() ^= 0x01;
    writeFile(file, bytes, fs::status(file).permissions());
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

// --- Many files -----------------------------------------------------------------------------

// A bundle whose files are hashed by several threads at once: files of many
// sizes, one much larger than the rest, each with content of its own.
constexpr int manyFiles = 48;

std::string manyFilePath(int i) {
    return "Contents/Resources/part" + std::to_string(i % 5) + "/file" + std::to_string(i);
}

fs::path makeManyFileApp(const std::string& hint) {
    const fs::path app = makeSampleApp(testing_support::makeTemporaryFolder(hint));
    for (int i = 0; i < manyFiles; ++i) {
        const size_t size = i == 17 ? 3 * 1024 * 1024 : static_cast<size_t>(i) * 6151 % 200000 + 1;
        std::string content(size, static_cast<char>('a' + i % 26));
        content.replace(0, std::min(size, std::to_string(i).size()), std::to_string(i));
        writeFile(app / manyFilePath(i), content, i % 3 == 0 ? fs::perms(0755) : fs::perms(0644));
    }
    return app;
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr), 1);
    return QByteArray(reinterpret_cast<const char*>(digest), size).toHex().toStdString();
}

TEST(CodeSignatureManifest, EachOfManyFilesCarriesItsOwnHashAndMode) {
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

// --- The program ----------------------------------------------------------------------------

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProgramRun runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

ProgramRun codesign(const QStringList& arguments) {
    return runProgram(QStringLiteral(TAVO_CODESIGN_PROGRAM), arguments);
}

QString q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// What a fixture script does to make a signed sample application.
TEST(CodeSignatureProgram, KeygenSignAndVerifyAreAllAFixtureScriptNeeds) {
    const fs::path folder = testing_support::makeTemporaryFolder("script");
    const fs::path app = makeSampleApp(folder);
    const std::string script = "set -e\n"
                               "key=$(\"$0\" keygen signing.pem)\n"
                               "\"$0\" sign --key signing.pem Tavo.app\n"
                               "\"$0\" verify --public-key \"$key\" Tavo.app\n"
                               "echo \"$key\" > public.txt\n";
    QProcess shell;
    shell.setWorkingDirectory(q(folder));
    shell.start("/bin/sh", {"-c", QString::fromStdString(script), TAVO_CODESIGN_PROGRAM});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(shell.readAllStandardOutput().toStdString(),
              "Tavo.app: signed\nTavo.app: valid signature\n");

    struct stat status {};
    ASSERT_EQ(stat((folder / "signing.pem").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_TRUE(readFile(folder / "signing.pem").starts_with("-----BEGIN PRIVATE KEY-----\n"));
    std::string publicKey = readFile(folder / "public.txt");
    ASSERT_TRUE(publicKey.ends_with('\n'));
    publicKey.pop_back();
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(publicKey)).size(), 32);

    // The engine accepts what the program made, and the program reports a change.
    EXPECT_TRUE(engine::verifyCodeSignature(app, publicKey));
    flipLastByte(app / "Contents/MacOS/Tavo");
    const auto run =
        codesign({"verify", "--public-key", QString::fromStdString(publicKey), q(app)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tavo-codesign: Contents/MacOS/Tavo was changed\n");
}

TEST(CodeSignatureProgram, KeygenNeverReplacesAnExistingKey) {
    const fs::path folder = testing_support::makeTemporaryFolder("keygen");
    writeFile(folder / "release.pem", "the only copy");
    const auto run = codesign({"keygen", q(folder / "release.pem")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("release.pem"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(folder / "release.pem"), "the only copy");

    const auto nowhere = codesign({"keygen", q(folder / "absent/folder/key.pem")});
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_FALSE(fs::exists(folder / "absent"));
}

TEST(CodeSignatureProgram, FailuresExitWithOneAndSayWhy) {
    const fs::path app = makeSignedApp("program");
    const fs::path unsigned_ = makeSampleApp(testing_support::makeTemporaryFolder("unsigned"));

    const auto badKey = codesign({"verify", "--public-key", "AAAA", q(app)});
    EXPECT_EQ(badKey.exitCode, 1);
    EXPECT_NE(badKey.err.find("32-byte Ed25519 public key"), std::string::npos) << badKey.err;

    const auto notSigned = codesign(
        {"verify", "--public-key", QString::fromStdString(releaseKey().publicKey), q(unsigned_)});
    EXPECT_EQ(notSigned.exitCode, 1);
    EXPECT_NE(notSigned.err.find("not signed"), std::string::npos) << notSigned.err;

    const auto noKey = codesign({"sign", "--key", q(unsigned_ / "absent.pem"), q(unsigned_)});
    EXPECT_EQ(noKey.exitCode, 1);
    EXPECT_NE(noKey.err.find("absent.pem cannot be read"), std::string::npos) << noKey.err;
}

class CodeSignatureProgramUsage : public testing::TestWithParam<std::vector<const char*>> {};

TEST_P(CodeSignatureProgramUsage, ExitsWithTwoAndShowsTheUsage) {
    QStringList arguments;
    for (const char* argument : GetParam()) {
        arguments << argument;
    }
    const auto run = codesign(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: tavo-codesign"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CodeSignatureProgramUsage,
    testing::Values(std::vector<const char*>{}, std::vector<const char*>{"frobnicate"},
                    std::vector<const char*>{"keygen"},
                    std::vector<const char*>{"keygen", "a.pem", "b.pem"},
                    std::vector<const char*>{"keygen", "--force"},
                    std::vector<const char*>{"sign", "Tavo.app"},
                    std::vector<const char*>{"sign", "--key"},
                    std::vector<const char*>{"sign", "--key", "k.pem"},
                    std::vector<const char*>{"sign", "--key", "k.pem", "--key", "l.pem", "A.app"},
                    std::vector<const char*>{"sign", "--bogus", "x", "--key", "k.pem", "A.app"},
                    std::vector<const char*>{"verify", "--public-key", "AAAA"},
                    std::vector<const char*>{"verify", "--key", "k.pem", "A.app"},
                    std::vector<const char*>{"verify", "--public-key", "AAAA", "A.app", "B.app"}));

} // namespace

namespace {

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
