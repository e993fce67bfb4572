/*
 * Loads, makes, stores and uses Ed25519 keys through libcrypto's EVP calls, and turns OpenSSL
 * failures into messages for a person. Keys are held in OpenSslKey, freed by OpenSslKeyFree.
 * Digest, file and key-making contexts get their own unique_ptr types from OpenSslFree, so each
 * early return releases them. A private key from generate() or readPem() can sign, be written out
 * as PEM, or give the base64 public key that fromBase64() reads back for verifies().
 */
#include "engine/signature/Ed25519.h"

#include "kit/PosixError.h"

#include <QByteArray>
#include <array>
#include <cerrno>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace engine {

namespace {

// OpenSSL keeps failures in a per-thread queue that the HTTP client on the same
// thread would otherwise find later; take the newest reason and leave it empty.
std::string takeOpenSslError() {
    const unsigned long code = ERR_peek_last_error();
    // A zero code means the queue was empty, which leads to the fallback text below.
    const char* reason = code ? ERR_reason_error_string(code) : nullptr;
    ERR_clear_error();
    return reason ? reason : "unknown OpenSSL failure";
}

// One deleter overloaded per OpenSSL type serves all three unique_ptr aliases below.
struct OpenSslFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    void operator()(BIO* bio) const { BIO_free(bio); }
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, OpenSslFree>;
using Bio = std::unique_ptr<BIO, OpenSslFree>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, OpenSslFree>;

// Reinterprets the view's chars as unsigned bytes without copying, so the view must outlive the
// OpenSSL call that reads them.
const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

void OpenSslKeyFree::operator()(evp_pkey_st* key) const {
    EVP_PKEY_free(key);
}

std::expected<Ed25519PublicKey, std::string> Ed25519PublicKey::fromBase64(std::string_view base64) {
    // Checked first so an unset key gets its own message rather than a decoding error.
    if (base64.empty()) {
        return std::unexpected("No public key to verify the code signature with");
    }
    // With AbortOnBase64DecodingErrors, any character outside base64 fails the decode instead of
    // being skipped; 32 bytes take 44 base64 characters.
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray(base64.data(), qsizetype(base64.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    // The size check guarantees the buffer passed below holds exactly ed25519PublicKeySize bytes.
    if (!decoded || decoded.decoded.size() != qsizetype(ed25519PublicKeySize)) {
        return std::unexpected(
            "The public key is not the base64 form of a 32-byte Ed25519 public key");
    }
    OpenSslKey key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(decoded.decoded.data()),
        ed25519PublicKeySize));
    if (!key) {
        return std::unexpected("The public key is not usable: " + takeOpenSslError());
    }
    return Ed25519PublicKey(std::move(key));
}

bool Ed25519PublicKey::verifies(std::string_view message, std::string_view signature) const {
    DigestContext context(EVP_MD_CTX_new());
    // Ed25519 is one-shot: init takes no digest, and the whole message goes to EVP_DigestVerify at
    // once. Any failure, including a signature of the wrong length, gives false.
    const bool valid =
        context &&
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key_.get()) == 1 &&
        EVP_DigestVerify(context.get(), bytesOf(signature), signature.size(), bytesOf(message),
                         message.size()) == 1;
    // A mismatch leaves an entry on the queue, and the bool result carries no message, so it is
    // dropped here.
    ERR_clear_error();
    return valid;
}

std::expected<Ed25519PrivateKey, std::string> Ed25519PrivateKey::generate() {
    // The null library context selects OpenSSL's default one.
    KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "ED25519", nullptr));
    EVP_PKEY* made = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        EVP_PKEY_generate(context.get(), &made) != 1) {
        return std::unexpected("Cannot make a key: " + takeOpenSslError());
    }
    return Ed25519PrivateKey(OpenSslKey(made));
}

std::expected<Ed25519PrivateKey, std::string>
Ed25519PrivateKey::readPem(const std::filesystem::path& pem) {
    Bio file(BIO_new_file(pem.c_str(), "r"));
    if (!file) {
        // BIO_new_file reports the failure through errno, which is saved before ERR_clear_error()
        // can change it.
        const int error = errno;
        ERR_clear_error();
        return std::unexpected("The private key " + pem.string() +
                               " cannot be read: " + kit::PosixError::fromErrno(error).message);
    }
    // An encrypted key would make OpenSSL ask on the terminal.
    auto noPassword = [](char*, int, int, void*) {
        // Returning zero gives an empty password, so an encrypted key fails to decrypt and the
        // read returns null instead of prompting.
        return 0;
    };
    OpenSslKey key(PEM_read_bio_PrivateKey(file.get(), nullptr, noPassword, nullptr));
    if (!key) {
        return std::unexpected("The private key " + pem.string() +
                               " is not a PEM private key without password: " + takeOpenSslError());
    }
    // A PEM file may hold a key of another type, such as RSA; refusing it here keeps sign() an
    // Ed25519 signature.
    if (EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        return std::unexpected("The private key " + pem.string() + " is not an Ed25519 key");
    }
    return Ed25519PrivateKey(std::move(key));
}

std::expected<std::string, std::string> Ed25519PrivateKey::sign(std::string_view message) const {
    DigestContext context(EVP_MD_CTX_new());
    // size goes in as the buffer's capacity, 64 bytes, and comes back as the length OpenSSL wrote.
    std::string signature(ed25519SignatureSize, '\0');
    size_t size = signature.size();
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       bytesOf(message), message.size()) != 1) {
        return std::unexpected("Cannot sign: " + takeOpenSslError());
    }
    // Trims to the reported length, which for Ed25519 is the full 64 bytes.
    signature.resize(size);
    return signature;
}

std::expected<std::string, std::string> Ed25519PrivateKey::pem() const {
    Bio memory(BIO_new(BIO_s_mem()));
    // The null cipher writes the key unencrypted, which readPem() needs to read it back without a
    // password.
    if (!memory || PEM_write_bio_PrivateKey(memory.get(), key_.get(), nullptr, nullptr, 0, nullptr,
                                            nullptr) != 1) {
        return std::unexpected("Cannot encode the key: " + takeOpenSslError());
    }
    char* data = nullptr;
    // data points into the BIO's own buffer, so the string below copies it before memory is freed
    // on return.
    const long size = BIO_get_mem_data(memory.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

std::expected<std::string, std::string> Ed25519PrivateKey::publicKeyBase64() const {
    std::array<unsigned char, ed25519PublicKeySize> publicKey{};
    size_t size = publicKey.size();
    // The buffer holds exactly 32 bytes; a key whose raw public key has another length fails
    // rather than being truncated.
    if (EVP_PKEY_get_raw_public_key(key_.get(), publicKey.data(), &size) != 1 ||
        size != ed25519PublicKeySize) {
        return std::unexpected("Cannot take the public key: " + takeOpenSslError());
    }
    // 32 bytes encode to 44 base64 characters, the form fromBase64() accepts.
    return QByteArray(reinterpret_cast<const char*>(publicKey.data()), qsizetype(size))
        .toBase64()
        .toStdString();
}

} // namespace engine
