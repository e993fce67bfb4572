/*
 * Reduces an address to its server. It cuts the part after "://" at the first '/', '?' or '#',
 * drops everything up to the last '@', and lowercases the scheme and host. It then strips ":443"
 * from https or ":80" from http.
 */
#include "kit/http/UrlOrigin.h"

#include <algorithm>
#include <cctype>

namespace kit {

std::string originOf(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) {
        return {};
    }
    std::string scheme(url.substr(0, schemeEnd));
    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (authority.empty()) {
        return {};
    }
    std::string host(authority);
    const auto lower = [](std::string& text) {
        std::ranges::transform(text, text.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(scheme);
    lower(host);
    // Only the exact default port is cut: "host:8443" does not end with ":443", so it stays.
    const std::string defaultPort = scheme == "https" ? ":443" : scheme == "http" ? ":80" : "";
    if (!defaultPort.empty() && host.ends_with(defaultPort)) {
        host.resize(host.size() - defaultPort.size());
    }
    return scheme + "://" + host;
}

} // namespace kit
