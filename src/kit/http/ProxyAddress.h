#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// A proxy as the environment, the desktop's settings, a PAC file or the person
// name it: "http://user:secret@proxy.example:3128", "socks://10.0.0.1:1080".
// The credentials never leave this object through displayName() or
// curlAddress(): they go to curl as options of their own.
struct ProxyAddress {
    enum class Scheme { http, https, socks4, socks4a, socks5, socks5h };

    Scheme scheme = Scheme::http;
    // A name or an address; an IPv6 address without its brackets.
    std::string host;
    std::uint16_t port = 0;
    // Present when the address carries a user name ("user@host" or "user:pass@host").
    std::optional<std::string> user;
    std::string password;

    // nullopt for "direct://" (no proxy); an error for anything that is not a
    // proxy address. "socks://" means SOCKS5, as the desktops write it; a
    // missing port is 443 for https, 1080 for the others, as curl takes it.
    static std::expected<std::optional<ProxyAddress>, std::string> parse(std::string_view text);

    // "http://proxy.example:3128": the address without credentials, for curl,
    // the log and messages.
    std::string displayName() const;
    // "proxy.example:3128", "[::1]:3128": what a sign-in is remembered for.
    std::string endpoint() const;

    friend bool operator==(const ProxyAddress&, const ProxyAddress&) = default;
};

// The ways to the server in the order to try them; nullopt is the direct way.
using ProxyRoute = std::vector<std::optional<ProxyAddress>>;

// "PROXY a:1; SOCKS5 b:2; DIRECT" style descriptions of a route for the log.
std::string describeRoute(const ProxyRoute& route);

} // namespace kit
