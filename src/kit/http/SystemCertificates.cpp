#include "kit/http/SystemCertificates.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace kit {

namespace {

struct Locations {
    const char* bundle = nullptr;
    const char* folder = nullptr;
};

Locations curlDefaults() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info != nullptr ? Locations{info->cainfo, info->capath} : Locations{};
}

// As libcurl sets up a store it verifies peers against: the chain is built from
// the trusted authorities first, and an intermediate certificate in the store
// counts as trusted.
void verifyAsCurlDoes(X509_STORE* store) {
    X509_STORE_set_flags(store, X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
}

// The folder is looked in by name as certificates are needed, as libcurl does.
void addFolder(X509_STORE* store, const char* folder) {
    if (folder != nullptr && *folder != '\0') {
        X509_STORE_load_path(store, folder);
    }
}

X509_STORE* readSystemStore() {
    const Locations locations = curlDefaults();
    if (locations.bundle == nullptr || *locations.bundle == '\0') {
        return nullptr;
    }
    X509_STORE* store = X509_STORE_new();
    if (store == nullptr) {
        return nullptr;
    }
    if (X509_STORE_load_file(store, locations.bundle) != 1) {
        X509_STORE_free(store);
        ERR_clear_error();
        return nullptr;
    }
    addFolder(store, locations.folder);
    verifyAsCurlDoes(store);
    // Certificates the bundle names twice, and a folder that is missing, are
    // no failure: OpenSSL's queue is left empty for the next caller.
    ERR_clear_error();
    return store;
}

} // namespace

X509_STORE* SystemCertificates::shared() {
    static X509_STORE* const store = readSystemStore();
    return store;
}

X509_STORE* SystemCertificates::withExtra(const std::vector<X509*>& extra) {
    X509_STORE* system = shared();
    if (system == nullptr) {
        return nullptr;
    }
    X509_STORE* store = X509_STORE_new();
    if (store == nullptr) {
        return nullptr;
    }
    STACK_OF(X509)* certificates = X509_STORE_get1_all_certs(system);
    for (int i = 0; certificates != nullptr && i < sk_X509_num(certificates); ++i) {
        X509_STORE_add_cert(store, sk_X509_value(certificates, i));
    }
    sk_X509_pop_free(certificates, X509_free);
    for (X509* certificate : extra) {
        X509_STORE_add_cert(store, certificate);
    }
    addFolder(store, curlDefaults().folder);
    verifyAsCurlDoes(store);
    ERR_clear_error();
    return store;
}

} // namespace kit
