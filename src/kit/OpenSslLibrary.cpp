// OpenSSL's libcrypto and libssl are loaded when first used (a download's
// certificates, a digest, a signature check), not when the program starts: the
// installer window's first paint does not wait for the dynamic linker to bind
// thousands of their symbols. The program does not link them; the functions
// below stand for the ones it uses and forward to the library once loaded. By
// then libcurl has usually loaded the same libraries, which are then shared.
#include "kit/LoadedLibrary.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace {

// Without them the program can neither download nor check what it downloaded.
const kit::LoadedLibrary& crypto() {
    // Constructed on the first call of crypto(), which is the first call of any crypto function
    // below; the language makes that construction happen once even when several threads call at
    // the same moment, and the others wait for it. A failed dlopen ends the program in
    // LoadedLibrary's constructor with the library's name and dlerror()'s text, so every caller
    // gets a loaded library or never returns. The handle is never closed, so function pointers
    // taken from it stay valid until exit.
    static const kit::LoadedLibrary library("libcrypto.so.3");
    // Returned by reference; each wrapper below asks it for its function once and afterwards keeps
    // only that pointer.
    return library;
}

// Loaded apart from libcrypto and only on the first call of one of the SSL_CTX or SSL functions
// below, so a digest or signature check alone never loads libssl. Both sonames carry the same
// major number, 3; objects made through one are handed to the other, as the X509_STORE that
// SSL_CTX_set1_cert_store takes.
const kit::LoadedLibrary& ssl() {
    // Initialized once like crypto()'s library, under the same guarantee for concurrent first
    // calls; a failed load ends the program here with libssl's name.
    static const kit::LoadedLibrary library("libssl.so.3");
    return library;
}

} // namespace

extern "C" {

// Each line defines one C function with the header's name and signature; decltype(&::name) takes
// the pointer type from the OpenSSL declaration included above, so the parameters written here and
// the header's must agree or the definition does not compile. Inside, a function-local static
// holds the pointer from dlsym, set on the first call and reused afterwards; a name the library
// lacks aborts the program at that first call, not at start. OpenSSL's header macros for BIO
// memory buffers and typed stacks reach the library through BIO_ctrl and the OPENSSL_sk functions,
// so those generic ones are forwarded here.
KIT_FORWARD(crypto, void, ERR_clear_error, (), ())
KIT_FORWARD(crypto, unsigned long, ERR_peek_last_error, (), ())
KIT_FORWARD(crypto, const char*, ERR_reason_error_string, (unsigned long code), (code))

KIT_FORWARD(crypto, int, CRYPTO_get_ex_new_index,
            (int type, long number, void* argument, CRYPTO_EX_new* create, CRYPTO_EX_dup* copy,
             CRYPTO_EX_free* release),
            (type, number, argument, create, copy, release))

KIT_FORWARD(crypto, EVP_MD_CTX*, EVP_MD_CTX_new, (), ())
KIT_FORWARD(crypto, void, EVP_MD_CTX_free, (EVP_MD_CTX * context), (context))
KIT_FORWARD(crypto, const EVP_MD*, EVP_sha256, (), ())
KIT_FORWARD(crypto, int, EVP_DigestInit_ex,
            (EVP_MD_CTX * context, const EVP_MD* type, ENGINE* engine), (context, type, engine))
KIT_FORWARD(crypto, int, EVP_DigestUpdate, (EVP_MD_CTX * context, const void* data, size_t size),
            (context, data, size))
KIT_FORWARD(crypto, int, EVP_DigestFinal_ex,
            (EVP_MD_CTX * context, unsigned char* digest, unsigned int* size),
            (context, digest, size))
KIT_FORWARD(crypto, int, EVP_DigestSignInit,
            (EVP_MD_CTX * context, EVP_PKEY_CTX** keyContext, const EVP_MD* type, ENGINE* engine,
             EVP_PKEY* key),
            (context, keyContext, type, engine, key))
KIT_FORWARD(crypto, int, EVP_DigestSign,
            (EVP_MD_CTX * context, unsigned char* signature, size_t* signatureSize,
             const unsigned char* data, size_t size),
            (context, signature, signatureSize, data, size))
KIT_FORWARD(crypto, int, EVP_DigestVerifyInit,
            (EVP_MD_CTX * context, EVP_PKEY_CTX** keyContext, const EVP_MD* type, ENGINE* engine,
             EVP_PKEY* key),
            (context, keyContext, type, engine, key))
KIT_FORWARD(crypto, int, EVP_DigestVerify,
            (EVP_MD_CTX * context, const unsigned char* signature, size_t signatureSize,
             const unsigned char* data, size_t size),
            (context, signature, signatureSize, data, size))

KIT_FORWARD(crypto, EVP_PKEY_CTX*, EVP_PKEY_CTX_new_from_name,
            (OSSL_LIB_CTX * library, const char* name, const char* properties),
            (library, name, properties))
KIT_FORWARD(crypto, void, EVP_PKEY_CTX_free, (EVP_PKEY_CTX * context), (context))
KIT_FORWARD(crypto, int, EVP_PKEY_keygen_init, (EVP_PKEY_CTX * context), (context))
KIT_FORWARD(crypto, int, EVP_PKEY_generate, (EVP_PKEY_CTX * context, EVP_PKEY** key),
            (context, key))
KIT_FORWARD(crypto, void, EVP_PKEY_free, (EVP_PKEY * key), (key))
KIT_FORWARD(crypto, int, EVP_PKEY_get_id, (const EVP_PKEY* key), (key))
KIT_FORWARD(crypto, EVP_PKEY*, EVP_PKEY_new_raw_public_key,
            (int type, ENGINE* engine, const unsigned char* bytes, size_t size),
            (type, engine, bytes, size))
KIT_FORWARD(crypto, int, EVP_PKEY_get_raw_public_key,
            (const EVP_PKEY* key, unsigned char* bytes, size_t* size), (key, bytes, size))

KIT_FORWARD(crypto, BIO*, BIO_new, (const BIO_METHOD* type), (type))
KIT_FORWARD(crypto, BIO*, BIO_new_file, (const char* path, const char* mode), (path, mode))
KIT_FORWARD(crypto, const BIO_METHOD*, BIO_s_mem, (), ())
KIT_FORWARD(crypto, long, BIO_ctrl, (BIO * bio, int command, long number, void* argument),
            (bio, command, number, argument))
KIT_FORWARD(crypto, int, BIO_free, (BIO * bio), (bio))

KIT_FORWARD(crypto, EVP_PKEY*, PEM_read_bio_PrivateKey,
            (BIO * bio, EVP_PKEY** key, pem_password_cb* password, void* data),
            (bio, key, password, data))
KIT_FORWARD(crypto, int, PEM_write_bio_PrivateKey,
            (BIO * bio, const EVP_PKEY* key, const EVP_CIPHER* cipher,
             const unsigned char* passphrase, int passphraseSize, pem_password_cb* password,
             void* data),
            (bio, key, cipher, passphrase, passphraseSize, password, data))
KIT_FORWARD(crypto, X509*, PEM_read_bio_X509,
            (BIO * bio, X509** certificate, pem_password_cb* password, void* data),
            (bio, certificate, password, data))

KIT_FORWARD(crypto, void, X509_free, (X509 * certificate), (certificate))
KIT_FORWARD(crypto, int, X509_STORE_add_cert, (X509_STORE * store, X509* certificate),
            (store, certificate))
KIT_FORWARD(crypto, X509_STORE*, X509_STORE_new, (), ())
KIT_FORWARD(crypto, void, X509_STORE_free, (X509_STORE * store), (store))
KIT_FORWARD(crypto, int, X509_STORE_up_ref, (X509_STORE * store), (store))
KIT_FORWARD(crypto, int, X509_STORE_load_file, (X509_STORE * store, const char* file),
            (store, file))
KIT_FORWARD(crypto, int, X509_STORE_load_path, (X509_STORE * store, const char* path),
            (store, path))
KIT_FORWARD(crypto, int, X509_STORE_set_flags, (X509_STORE * store, unsigned long flags),
            (store, flags))
KIT_FORWARD(crypto, STACK_OF(X509) *, X509_STORE_get1_all_certs, (X509_STORE * store), (store))
KIT_FORWARD(crypto, int, OPENSSL_sk_num, (const OPENSSL_STACK* stack), (stack))
KIT_FORWARD(crypto, void*, OPENSSL_sk_value, (const OPENSSL_STACK* stack, int index),
            (stack, index))
KIT_FORWARD(crypto, void, OPENSSL_sk_pop_free, (OPENSSL_STACK * stack, void (*release)(void*)),
            (stack, release))
KIT_FORWARD(crypto, X509*, X509_STORE_CTX_get0_cert, (const X509_STORE_CTX* verification),
            (verification))
KIT_FORWARD(crypto, void*, X509_STORE_CTX_get_ex_data,
            (const X509_STORE_CTX* verification, int index), (verification, index))
KIT_FORWARD(crypto, X509_NAME*, X509_get_subject_name, (const X509* certificate), (certificate))
KIT_FORWARD(crypto, X509_NAME*, X509_get_issuer_name, (const X509* certificate), (certificate))
KIT_FORWARD(crypto, int, X509_NAME_print_ex,
            (BIO * bio, const X509_NAME* name, int indent, unsigned long flags),
            (bio, name, indent, flags))

KIT_FORWARD(ssl, X509_STORE*, SSL_CTX_get_cert_store, (const SSL_CTX* context), (context))
KIT_FORWARD(ssl, void, SSL_CTX_set1_cert_store, (SSL_CTX * context, X509_STORE* store),
            (context, store))
KIT_FORWARD(ssl, int, SSL_CTX_set_ex_data, (SSL_CTX * context, int index, void* data),
            (context, index, data))
KIT_FORWARD(ssl, void*, SSL_CTX_get_ex_data, (const SSL_CTX* context, int index), (context, index))
KIT_FORWARD(ssl, int, SSL_CTX_get_verify_mode, (const SSL_CTX* context), (context))
KIT_FORWARD(ssl, void, SSL_CTX_set_verify, (SSL_CTX * context, int mode, SSL_verify_cb callback),
            (context, mode, callback))
KIT_FORWARD(ssl, SSL_CTX*, SSL_get_SSL_CTX, (const SSL* connection), (connection))
KIT_FORWARD(ssl, int, SSL_get_ex_data_X509_STORE_CTX_idx, (), ())

} // extern "C"
