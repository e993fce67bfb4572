/*
 * Turns a curl result code into a DownloadError, grouping the codes by kind: proxy resolution and
 * proxy failures count as proxy, the certificate and TLS codes as tls, and every other code as
 * network.
 */
#include "kit/http/CurlTransferError.h"

namespace kit {

namespace {

DownloadError::Kind kindOf(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY:
        return DownloadError::Kind::proxy;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CLIENTCERT:
        return DownloadError::Kind::tls;
    // CURLE_OPERATION_TIMEDOUT from a stalled piece and CURLE_PARTIAL_FILE from a body cut short
    // both fall here, as network.
    default:
        return DownloadError::Kind::network;
    }
}

} // namespace

DownloadError curlDownloadError(CURLcode code, std::string message) {
    return DownloadError(kindOf(code), code, std::move(message));
}

} // namespace kit
