#pragma once

#include "kit/http/CurlFailureDetail.h"

#include <curl/curl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// OpenSSL's types, without OpenSSL's headers.
struct x509_st;
struct x509_store_st;
struct x509_store_ctx_st;

namespace kit {

// The TLS side of a worker's transfers: the certificates trusted (the
// system's, read once for the process, and any extra ones), and the leaf
// certificate each peer presented in its handshake. Apart from construction,
// worker thread only.
class TlsTrust {
public:
    // An empty path trusts the system's certificates alone.
    explicit TlsTrust(const std::filesystem::path& extraCaFile);
    ~TlsTrust();

    TlsTrust(const TlsTrust&) = delete;
    TlsTrust& operator=(const TlsTrust&) = delete;

    // Why the extra CA file could not be used, when one was given.
    const std::optional<std::string>& extraCaFileError() const { return extraCaFileError_; }

    // Sets a handle's TLS connections up to trust the system's and the extra
    // certificates and to note what their peers present.
    void prepare(CURL* easy);
    // Presented certificates are noted for watched handles only: a handle that
    // is gone may share its address with a later one.
    void watch(CURL* easy);
    // The last certificate presented on the handle's connections; the handle is
    // no longer watched.
    std::optional<PresentedCertificate> forget(CURL* easy);

private:
    static CURLcode prepareContext(CURL* easy, void* sslContext, void* trust);
    static int notePresented(int verified, x509_store_ctx_st* verification);

    // The store every connection verifies against, made at the first
    // connection; nullptr when the system's certificates could not be read.
    x509_store_st* store();

    std::vector<x509_st*> extraCertificates_;
    // Unset until the first connection.
    std::optional<x509_store_st*> store_;
    std::optional<std::string> extraCaFileError_;
    std::map<CURL*, std::optional<PresentedCertificate>> watched_;
};

} // namespace kit
