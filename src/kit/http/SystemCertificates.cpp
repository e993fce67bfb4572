#include "kit/http/SystemCertificates.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

namespace kit {

namespace {

// Where libcurl finds its authorities as it was built.
struct Locations {
    const char* bundle = nullptr;
    const char* folder = nullptr;
};

// As libcurl sets up a store it verifies peers against: the chain is built from
// the trusted authorities first, an intermediate certificate in the store counts
// as trusted, and the folder is looked in by name as certificates are needed.
void verifyAsCurlDoes(X509_STORE* store, const char* folder) {
    X509_STORE_set_flags(store, X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
    if (folder != nullptr && *folder != '\0') {
        X509_STORE_load_path(store, folder);
    }
    // Certificates named twice, and a folder that is missing, are no failure:
    // OpenSSL's queue is left empty for the next caller.
    ERR_clear_error();
}

// The bundle read, with where it was found; no store when it could not be read.
struct SystemStore {
    Locations locations;
    X509_STORE* store = nullptr;
};

SystemStore readSystemStore() {
    SystemStore system;
    if (const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW)) {
        system.locations = Locations{info->cainfo, info->capath};
    }
    const char* bundle = system.locations.bundle;
    if (bundle == nullptr || *bundle == '\0') {
        return system;
    }
    X509_STORE* store = X509_STORE_new();
    if (store == nullptr) {
        return system;
    }
    if (X509_STORE_load_file(store, bundle) != 1) {
        X509_STORE_free(store);
        ERR_clear_error();
        return system;
    }
    verifyAsCurlDoes(store, system.locations.folder);
    system.store = store;
    return system;
}

const SystemStore& systemStore() {
    static const SystemStore system = readSystemStore();
    return system;
}

} // namespace

X509_STORE* SystemCertificates::shared() {
    return systemStore().store;
}

X509_STORE* SystemCertificates::withExtra(const std::vector<X509*>& extra) {
    const SystemStore& system = systemStore();
    if (system.store == nullptr) {
        return nullptr;
    }
    X509_STORE* store = X509_STORE_new();
    if (store == nullptr) {
        return nullptr;
    }
    STACK_OF(X509)* certificates = X509_STORE_get1_all_certs(system.store);
    for (int i = 0; certificates != nullptr && i < sk_X509_num(certificates); ++i) {
        X509_STORE_add_cert(store, sk_X509_value(certificates, i));
    }
    sk_X509_pop_free(certificates, X509_free);
    for (X509* certificate : extra) {
        X509_STORE_add_cert(store, certificate);
    }
    verifyAsCurlDoes(store, system.locations.folder);
    return store;
}

} // namespace kit
