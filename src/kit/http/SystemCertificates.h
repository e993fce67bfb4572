#pragma once

#include <vector>

// OpenSSL's types, without OpenSSL's headers.
struct x509_st;
struct x509_store_st;

namespace kit {

// The certificate authorities libcurl trusts when told nothing else: its CA
// bundle and CA folder as it was built (/etc/ssl/certs/ca-certificates.crt and
// /etc/ssl/certs on Debian). OpenSSL takes some tens of milliseconds to read
// the bundle's hundred and more certificates, and libcurl reads it again for
// every connection when it is given a folder as well, as it is by default; the
// process reads it once, and every connection is verified against that one
// reading.
class SystemCertificates {
public:
    // The process's store of them, read at the first call from any thread
    // (another thread's call meanwhile waits for that reading). nullptr when
    // the bundle could not be read: connections then leave it to libcurl, as
    // they would without this store. The store stays for the run; a holder
    // takes a reference of its own with X509_STORE_up_ref.
    static x509_store_st* shared();

    // A new store that trusts the shared store's authorities and the extra
    // ones, for the caller to free; nullptr as for shared().
    static x509_store_st* withExtra(const std::vector<x509_st*>& extra);
};

} // namespace kit
