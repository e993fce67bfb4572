/*
 * Builds the on-disk material that signing tests share: small bundles with an executable, an empty
 * folder and relative links, a bundle of many files, two PEM keys, and bundles signed with one of
 * them. Each key is made lazily in a function-local static, so the first call creates its file
 * under the test home and every later call returns the same key. makeSignedApp and
 * writeHandcraftedSignature both sign with the release key, and expectProblem checks the failure a
 * verifier returns.
 */
#include "support/SignatureFixtures.h"

#include "engine/signature/CodeSignature.h"
#include "engine/signature/SigningKeyFile.h"
#include "support/FileFixtures.h"
#include "support/TestFolders.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace signature_fixtures {

namespace fs = std::filesystem;

namespace {

// On failure the expectation records the engine's message and publicKey stays empty, so the test
// that first asked for the key fails without stopping the program.
SigningKey makeKey(const std::string& name) {
    SigningKey key{testing_support::makeTemporaryFolder("keys") / (name + ".pem"), {}};
    auto publicKey = engine::makeSigningKey(key.pem);
    EXPECT_TRUE(publicKey) << (publicKey ? "" : publicKey.error().message);
    key.publicKey = publicKey.value_or("");
    return key;
}

} // namespace

void writeFile(const fs::path& path, std::string_view content, fs::perms mode) {
    testing_support::writeFile(path, std::string(content));
    fs::permissions(path, mode);
}

void flipLastByte(const fs::path& file) {
    std::string bytes = testing_support::readFile(file);
    // XOR with 1 always changes the byte while the length stays the same, e.g. 'o' becomes 'n'.
    bytes.back() ^= 0x01;
    // The permissions are read as an argument, before writeFile rewrites the file, so its mode
    // survives.
    writeFile(file, bytes, fs::status(file).permissions());
}

fs::path makeSampleApp(const fs::path& folder) {
    const fs::path app = folder / "Tavo.app";
    writeFile(app / "Contents/Info.plist", "<plist><dict/></plist>\n");
    writeFile(app / "Contents/MacOS/Tavo", "#!/bin/sh\necho Tavo\n", fs::perms(0755));
    writeFile(app / "Contents/Resources/en.lproj/Localizable.strings", "\"Open\" = \"Open\";\n");
    fs::create_directories(app / "Contents/Resources/Empty");
    // Links are relative and made after their targets; calling this twice on one folder throws,
    // because create_symlink refuses an existing link.
    fs::create_symlink("en.lproj", app / "Contents/Resources/Base.lproj");
    const fs::path framework = app / "Contents/Frameworks/Kit.framework";
    writeFile(framework / "Versions/A/Kit", "kit code", fs::perms(0755));
    fs::create_directory_symlink("A", framework / "Versions/Current");
    fs::create_symlink("Versions/Current/Kit", framework / "Kit");
    return app;
}

std::string manyFilePath(int i) {
    return "Contents/Resources/part" + std::to_string(i % 5) + "/file" + std::to_string(i);
}

fs::path makeManyFileApp(const std::string& hint) {
    const fs::path app = makeSampleApp(testing_support::makeTemporaryFolder(hint));
    for (int i = 0; i < manyFiles; ++i) {
        // File 17 is 3 MiB; the others run from 1 to 200000 bytes, e.g. i = 2 gives 2 * 6151 %
        // 200000 + 1 = 12303 bytes.
        const size_t size = i == 17 ? 3 * 1024 * 1024 : static_cast<size_t>(i) * 6151 % 200000 + 1;
        std::string content(size, static_cast<char>('a' + i % 26));
        // The file's number overwrites its first characters so each file's content is its own; min
        // keeps this in range for a short file, as file 0 of 1 byte holds just "0".
        content.replace(0, std::min(size, std::to_string(i).size()), std::to_string(i));
        writeFile(app / manyFilePath(i), content, i % 3 == 0 ? fs::perms(0755) : fs::perms(0644));
    }
    return app;
}

const SigningKey& releaseKey() {
    static const SigningKey key = makeKey("release");
    return key;
}

const SigningKey& otherKey() {
    static const SigningKey key = makeKey("other");
    return key;
}

fs::path makeSignedApp(const std::string& hint) {
    const fs::path app = makeSampleApp(testing_support::makeTemporaryFolder(hint));
    const auto signedApp = engine::signCodeSignature(app, releaseKey().pem);
    // A failed signing is recorded but the path is still returned, so the test carries on with an
    // unsigned bundle.
    EXPECT_TRUE(signedApp) << (signedApp ? "" : signedApp.error().message);
    return app;
}

void writeHandcraftedSignature(const fs::path& app, const engine::Manifest& manifest) {
    const std::string text = engine::manifestText(manifest);
    FILE* file = fopen(releaseKey().pem.c_str(), "r");
    // ASSERT in a void function returns at once, so on any failure here neither file is written.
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

void expectProblem(const std::expected<void, engine::SignatureProblem>& result,
                   engine::SignatureProblem::Kind kind, const std::string& message) {
    // ASSERT stops here on success, so error() is never read from a result that holds none; an
    // empty message matches any text.
    ASSERT_FALSE(result) << "expected: " << message;
    EXPECT_EQ(result.error().kind, kind) << result.error().message;
    EXPECT_NE(result.error().message.find(message), std::string::npos)
        << "message: " << result.error().message << "\nexpected to contain: " << message;
}

} // namespace signature_fixtures
