#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// OpenSSL's key, named without its headers: only Ed25519.cpp sees them.
struct evp_pkey_st;

namespace engine {

// Ed25519 keys and signatures, by OpenSSL's libcrypto (loaded at first use, see
// kit/OpenSslLibrary.cpp). Failures are messages for a person.

inline constexpr size_t ed25519PublicKeySize = 32;
inline constexpr size_t ed25519SignatureSize = 64;

struct OpenSslKeyFree {
    void operator()(evp_pkey_st* key) const;
};
using OpenSslKey = std::unique_ptr<evp_pkey_st, OpenSslKeyFree>;

// The key that checks signatures.
class Ed25519PublicKey {
public:
    // The base64 form of the raw 32-byte key, as a build setting carries it.
    static std::expected<Ed25519PublicKey, std::string> fromBase64(std::string_view base64);

    // Whether signature is this key's signature of message.
    bool verifies(std::string_view message, std::string_view signature) const;

private:
    explicit Ed25519PublicKey(OpenSslKey key) : key_(std::move(key)) {}
    OpenSslKey key_;
};

// The key that makes signatures.
class Ed25519PrivateKey {
public:
    static std::expected<Ed25519PrivateKey, std::string> generate();
    // A PEM file without password: signing runs unattended.
    static std::expected<Ed25519PrivateKey, std::string> readPem(const std::filesystem::path& pem);

    std::expected<std::string, std::string> sign(std::string_view message) const;
    // The key as a PEM file holds it, not encrypted.
    std::expected<std::string, std::string> pem() const;
    // Its public key in the form Ed25519PublicKey::fromBase64() takes.
    std::expected<std::string, std::string> publicKeyBase64() const;

private:
    explicit Ed25519PrivateKey(OpenSslKey key) : key_(std::move(key)) {}
    OpenSslKey key_;
};

} // namespace engine
