#include "engine/signature/Ed25519.h"

#include "support/FileFixtures.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace {

using engine::Ed25519PrivateKey;
using engine::Ed25519PublicKey;

Ed25519PublicKey publicKeyOf(const Ed25519PrivateKey& key) {
    auto base64 = key.publicKeyBase64();
    EXPECT_TRUE(base64) << base64.error();
    auto publicKey = Ed25519PublicKey::fromBase64(base64.value_or(""));
    EXPECT_TRUE(publicKey) << publicKey.error();
    return std::move(*publicKey);
}

TEST(Ed25519, ASignatureHoldsOnlyForItsMessageUnderItsKey) {
    auto key = Ed25519PrivateKey::generate();
    auto other = Ed25519PrivateKey::generate();
    ASSERT_TRUE(key && other);
    const std::string message = "tavo-manifest 1\ndir\tContents\n";
    auto signature = key->sign(message);
    ASSERT_TRUE(signature) << signature.error();
    ASSERT_EQ(signature->size(), engine::ed25519SignatureSize);

    const Ed25519PublicKey publicKey = publicKeyOf(*key);
    EXPECT_TRUE(publicKey.verifies(message, *signature));
    EXPECT_FALSE(publicKeyOf(*other).verifies(message, *signature));
    EXPECT_FALSE(publicKey.verifies(message + "dir\tContents/MacOS\n", *signature));
    std::string changed = *signature;
    changed[10] ^= 0x01;
    EXPECT_FALSE(publicKey.verifies(message, changed));
    EXPECT_FALSE(publicKey.verifies(message, signature->substr(0, 63)));
    EXPECT_FALSE(publicKey.verifies(message, ""));
}

// What keygen writes is what signing reads: the same key, so the same
// signatures (Ed25519 signs deterministically).
TEST(Ed25519, PrivateKeyReadFromItsPemIsTheSameKey) {
    auto key = Ed25519PrivateKey::generate();
    ASSERT_TRUE(key);
    auto pem = key->pem();
    ASSERT_TRUE(pem) << pem.error();
    EXPECT_TRUE(pem->starts_with("-----BEGIN PRIVATE KEY-----\n")) << *pem;
    const auto file = testing_support::makeTemporaryFolder("ed25519") / "key.pem";
    testing_support::writeFile(file, *pem);

    auto read = Ed25519PrivateKey::readPem(file);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->publicKeyBase64(), key->publicKeyBase64());
    EXPECT_EQ(read->sign("bytes"), key->sign("bytes"));
}

} // namespace
