#include "kit/http/ProxyAddress.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace kit {

namespace {

struct SchemeName {
    std::string_view name;
    ProxyAddress::Scheme scheme;
};

constexpr std::array schemeNames{
    SchemeName{"http", ProxyAddress::Scheme::http},
    SchemeName{"https", ProxyAddress::Scheme::https},
    SchemeName{"socks4", ProxyAddress::Scheme::socks4},
    SchemeName{"socks4a", ProxyAddress::Scheme::socks4a},
    SchemeName{"socks5", ProxyAddress::Scheme::socks5},
    SchemeName{"socks5h", ProxyAddress::Scheme::socks5h},
    SchemeName{"socks", ProxyAddress::Scheme::socks5},
};

std::string_view nameOf(ProxyAddress::Scheme scheme) {
    for (const auto& entry : schemeNames) {
        if (entry.scheme == scheme) {
            return entry.name;
        }
    }
    return "http";
}

std::string lowered(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return result;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// User names and passwords may carry percent-escapes ("%40" for "@").
std::expected<std::string, std::string> percentDecoded(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            return std::unexpected(std::string("a broken percent-escape in the credentials"));
        }
        result += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return result;
}

bool validHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

std::uint16_t defaultPort(ProxyAddress::Scheme scheme) {
    return scheme == ProxyAddress::Scheme::https ? 443 : 1080;
}

} // namespace

std::expected<std::optional<ProxyAddress>, std::string> ProxyAddress::parse(std::string_view text) {
    const auto fail = [](std::string why) {
        return std::unexpected("Not a proxy address: " + std::move(why));
    };
    if (std::ranges::any_of(text, [](unsigned char c) { return c <= ' ' || c == 0x7f; })) {
        return fail("it holds spaces or control characters");
    }
    const std::size_t separator = text.find("://");
    if (separator == std::string_view::npos) {
        return fail("it has no scheme");
    }
    const std::string scheme = lowered(text.substr(0, separator));
    std::string_view rest = text.substr(separator + 3);
    if (scheme == "direct") {
        return std::optional<ProxyAddress>();
    }
    const auto known = std::ranges::find(schemeNames, scheme, &SchemeName::name);
    if (known == schemeNames.end()) {
        return fail("the scheme " + scheme + " is not one of a proxy");
    }
    ProxyAddress address;
    address.scheme = known->scheme;

    // A trailing slash (and nothing after it) is how some settings write it.
    if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
        if (slash + 1 != rest.size()) {
            return fail("it has a path");
        }
        rest = rest.substr(0, slash);
    }
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
        const std::string_view credentials = rest.substr(0, at);
        rest = rest.substr(at + 1);
        const std::size_t colon = credentials.find(':');
        auto user = percentDecoded(credentials.substr(0, colon));
        auto password = colon == std::string_view::npos
                            ? std::expected<std::string, std::string>()
                            : percentDecoded(credentials.substr(colon + 1));
        if (!user || !password) {
            return fail(!user ? user.error() : password.error());
        }
        address.user = std::move(*user);
        address.password = std::move(*password);
    }

    std::string_view portText;
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) {
            return fail("an IPv6 address without its closing bracket");
        }
        address.host = rest.substr(1, close - 1);
        if (address.host.empty() || !std::ranges::all_of(address.host, [](char c) {
                return hexValue(c) >= 0 || c == ':' || c == '.';
            })) {
            return fail("a broken IPv6 address");
        }
        const std::string_view after = rest.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) {
            return fail("text after the IPv6 address");
        }
        portText = after.empty() ? after : after.substr(1);
        if (!after.empty() && portText.empty()) {
            return fail("an empty port");
        }
    } else {
        const std::size_t colon = rest.rfind(':');
        address.host = rest.substr(0, colon);
        if (colon != std::string_view::npos) {
            portText = rest.substr(colon + 1);
            if (portText.empty()) {
                return fail("an empty port");
            }
        }
        if (address.host.empty() || !std::ranges::all_of(address.host, validHostCharacter)) {
            return fail("no host name");
        }
    }
    if (portText.empty()) {
        address.port = defaultPort(address.scheme);
    } else {
        unsigned port = 0;
        const auto [end, error] =
            std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (error != std::errc() || end != portText.data() + portText.size() || port == 0 ||
            port > 65535) {
            return fail("the port is not a number from 1 to 65535");
        }
        address.port = static_cast<std::uint16_t>(port);
    }
    return std::optional(std::move(address));
}

std::string ProxyAddress::endpoint() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string ProxyAddress::displayName() const {
    return std::string(nameOf(scheme)) + "://" + endpoint();
}

std::string describeRoute(const ProxyRoute& route) {
    std::string text;
    for (const auto& step : route) {
        if (!text.empty()) {
            text += "; ";
        }
        text += step ? step->displayName() : std::string("DIRECT");
    }
    return text;
}

} // namespace kit
