/*
 * Computes SHA-256 in pieces over libcrypto's EVP digest. A failed_ flag is set when starting
 * fails, when a piece fails and after finishing, so later pieces and a second finish are refused.
 * Context keeps OpenSSL's types out of the header.
 */
#include "engine/signature/Sha256.h"

#include <array>
#include <openssl/err.h>
#include <openssl/evp.h>

namespace engine {

struct Sha256::Context {
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> digest{EVP_MD_CTX_new()};
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    failed_ =
        !context_->digest || EVP_DigestInit_ex(context_->digest.get(), EVP_sha256(), nullptr) != 1;
    // OpenSSL keeps failures in a per-thread queue that the HTTP client on the
    // same thread would otherwise find later.
    ERR_clear_error();
}

// Defaulted here, where Context is complete, because the unique_ptr's deleter needs its full type.
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

bool Sha256::update(const void* data, std::size_t size) {
    if (!failed_ && EVP_DigestUpdate(context_->digest.get(), data, size) != 1) {
        failed_ = true;
        ERR_clear_error();
    }
    return !failed_;
}

std::optional<std::string> Sha256::finishHex() {
    // Sized for any EVP digest; for SHA-256, size comes back as 32, giving 64 hex digits.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (failed_ || EVP_DigestFinal_ex(context_->digest.get(), digest.data(), &size) != 1) {
        failed_ = true;
        ERR_clear_error();
        return std::nullopt;
    }
    failed_ = true; // finished: no more pieces
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High nibble first: byte 0xa5 gives "a5".
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 0xf];
    }
    return text;
}

} // namespace engine
