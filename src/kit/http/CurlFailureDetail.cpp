/*
 * Turns a failed curl result into a message: curl's error text, with what is known about the proxy
 * and any certificate that failed verification put in front.
 */
#include "kit/http/CurlFailureDetail.h"

namespace kit {

std::string CurlFailureDetail::describe(CURLcode result, const char* errorBuffer) const {
    // An empty error buffer (first byte zero) falls back to curl_easy_strerror for the result
    // code.
    std::string text =
        errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(result);
    if (proxy) {
        // The proxy's description goes on first, so any certificate wording below ends up ahead of
        // it.
        text = proxy->description() + ": " + text;
    }
    if (untrustedCertificate && !untrustedProxy && tunnellingProxy) {
        // What the person can act on: the issuer to have trusted, and who can.
        const std::string proxyName = tunnellingProxy->empty() ? std::string("The proxy on the way")
                                                               : "The proxy " + *tunnellingProxy;
        // Taken when the unverified certificate is not the proxy's own but a tunnelling proxy is
        // known; an empty name gives the generic wording.
        text = proxyName + " re-signs encrypted connections with the certificate of the issuer " +
               untrustedCertificate->issuer +
               ", which this computer does not trust: the network's administrator can have that "
               "certificate trusted (subject " +
               untrustedCertificate->subject + "): " + text;
    } else if (untrustedCertificate) {
        // First, so that a message cut short still says whose certificate it was.
        const std::string whose = !untrustedProxy ? std::string("The server's certificate")
                                  : untrustedProxy->empty()
                                      ? std::string("The proxy's certificate")
                                      : "The certificate of the proxy " + *untrustedProxy;
        text = whose + " could not be verified (subject " + untrustedCertificate->subject +
               ", issuer " + untrustedCertificate->issuer + "): " + text;
    }
    return text;
}

} // namespace kit
