// A refused certificate is described by whose it was, so that the person (or
// their network's administrator) knows what to trust.

#include "kit/http/CurlFailureDetail.h"

#include <gtest/gtest.h>

namespace {

// The same presented certificate is used in every case, so only the two proxy fields decide which
// wording describe chooses.
TEST(CurlFailureDetail, ARefusedCertificateSaysWhoseItWasAndWhatToDo) {
    const kit::PresentedCertificate presented{"CN=localhost", "CN=Example Corp Inspection CA"};
    const char* const curlWords = "SSL certificate problem: unable to get local issuer certificate";
    // untrustedProxy holds the address of a proxy whose own certificate was refused.
    // tunnellingProxy holds the proxy the connection went through. An empty tunnellingProxy gives
    // "The proxy on the way", with no address named.
    const struct {
        const char* name;
        std::optional<std::string> untrustedProxy;
        std::optional<std::string> tunnellingProxy;
        std::string expectedStart;
    } cases[] = {
        {"straight to the server", std::nullopt, std::nullopt,
         "The server's certificate could not be verified (subject CN=localhost, issuer "
         "CN=Example Corp Inspection CA): "},
        {"the HTTPS proxy's own", "https://proxy.example:3129", std::nullopt,
         "The certificate of the proxy https://proxy.example:3129 could not be verified"},
        {"through a proxy that re-signs", std::nullopt, "http://proxy.example:3128",
         "The proxy http://proxy.example:3128 re-signs encrypted connections with the "
         "certificate of the issuer CN=Example Corp Inspection CA, which this computer does not "
         "trust: the network's administrator can have that certificate trusted (subject "
         "CN=localhost): "},
        {"through a proxy from the environment", std::nullopt, "",
         "The proxy on the way re-signs encrypted connections with the certificate of the "
         "issuer CN=Example Corp Inspection CA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh CurlFailureDetail, so no field carries over from the case
        // before.
        kit::CurlFailureDetail detail;
        detail.untrustedCertificate = presented;
        detail.untrustedProxy = c.untrustedProxy;
        detail.tunnellingProxy = c.tunnellingProxy;
        // describe puts its own explanation first and the curl text it is given last. The two
        // checks below test these as a prefix and a suffix.
        const std::string text = detail.describe(CURLE_PEER_FAILED_VERIFICATION, curlWords);
        EXPECT_TRUE(text.starts_with(c.expectedStart)) << text;
        EXPECT_TRUE(text.ends_with(curlWords)) << "curl's own words come whole: " << text;
    }
}

} // namespace
