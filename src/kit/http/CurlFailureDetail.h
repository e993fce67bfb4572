#pragma once

#include "kit/http/ProxyFailure.h"

#include <curl/curl.h>
#include <optional>
#include <string>

namespace kit {

// The names on the certificate a peer presented, as one line each.
struct PresentedCertificate {
    std::string subject;
    std::string issuer;
};

// What the worker learnt of a failed transfer before handing it its result.
struct CurlFailureDetail {
    // The failure was the proxy's.
    std::optional<ProxyFailure> proxy;
    // A certificate was not trusted: the one presented, so that a person behind
    // a proxy that re-signs connections can say what to trust.
    std::optional<PresentedCertificate> untrustedCertificate;
    // The untrusted certificate was a proxy's, not the server's: the proxy's
    // address ("https://proxy.example:3129"), or empty for a proxy that curl
    // took from the environment itself, whose address it does not tell.
    std::optional<std::string> untrustedProxy;
    // The untrusted certificate came through a proxy's tunnel: a proxy that
    // inspects encrypted connections re-signs every server's certificate with
    // its own issuer's. Its address, or empty when curl took it from the
    // environment.
    std::optional<std::string> tunnellingProxy;

    // The message for a failed transfer: what failed and where, then curl's words.
    std::string describe(CURLcode result, const char* errorBuffer) const;
};

} // namespace kit
