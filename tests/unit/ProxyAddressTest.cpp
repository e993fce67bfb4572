#include "kit/http/ProxyAddress.h"

#include <gtest/gtest.h>

using kit::ProxyAddress;
using Scheme = kit::ProxyAddress::Scheme;

namespace {

ProxyAddress address(Scheme scheme, std::string host, std::uint16_t port,
                     std::optional<std::string> user = std::nullopt, std::string password = {}) {
    return ProxyAddress{scheme, std::move(host), port, std::move(user), std::move(password)};
}

} // namespace

TEST(ProxyAddress, ReadsTheSchemesHostsPortsAndCredentialsTheSettingsWrite) {
    const std::pair<std::string_view, ProxyAddress> cases[] = {
        {"http://proxy.example:3128", address(Scheme::http, "proxy.example", 3128)},
        {"HTTP://Proxy.Example:3128/", address(Scheme::http, "Proxy.Example", 3128)},
        {"https://proxy.example", address(Scheme::https, "proxy.example", 443)},
        {"http://10.0.0.1", address(Scheme::http, "10.0.0.1", 1080)},
        {"socks://10.0.0.1:1080", address(Scheme::socks5, "10.0.0.1", 1080)},
        {"socks4://h:1", address(Scheme::socks4, "h", 1)},
        {"socks4a://h:2", address(Scheme::socks4a, "h", 2)},
        {"socks5://h:3", address(Scheme::socks5, "h", 3)},
        {"socks5h://h:65535", address(Scheme::socks5h, "h", 65535)},
        {"http://[::1]:8080", address(Scheme::http, "::1", 8080)},
        {"http://[fe80::1]", address(Scheme::http, "fe80::1", 1080)},
        {"http://ann@h:1", address(Scheme::http, "h", 1, "ann")},
        {"http://ann:@h:1", address(Scheme::http, "h", 1, "ann", "")},
        {"http://ann:s3cret@h:1", address(Scheme::http, "h", 1, "ann", "s3cret")},
        // The last "@" ends the credentials; escapes are undone.
        {"http://DOMAIN%5Cann:p%40ss:w@rd@h:1",
         address(Scheme::http, "h", 1, "DOMAIN\\ann", "p@ss:w@rd")},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = ProxyAddress::parse(text);
        ASSERT_TRUE(parsed && *parsed) << text << ": " << (parsed ? "direct" : parsed.error());
        EXPECT_EQ(**parsed, expected) << text;
    }
}

TEST(ProxyAddress, DirectIsNoProxy) {
    for (const std::string_view text : {"direct://", "DIRECT://"}) {
        const auto parsed = ProxyAddress::parse(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, std::nullopt) << text;
    }
}

TEST(ProxyAddress, RefusesWhatIsNotAProxyAndNeverRepeatsTheCredentials) {
    const std::string_view cases[] = {
        "",
        "proxy.example:3128",       // no scheme
        "ftp://proxy.example:21",   // not a proxy's scheme
        "pac+http://wpad/wpad.dat", // a PAC file libproxy could not run
        "http://",                  // no host
        "http://:3128",             // no host
        "http://h:",                // empty port
        "http://h:0",               // port out of range
        "http://h:65536",           //
        "http://h:31x",             //
        "http://h:-1",              //
        "http://h/path",            // a path
        "http://h h:1",             // a space
        "http://h\n:1",             // a control character
        "http://[::1:1",            // IPv6 without its bracket
        "http://[::1]x:1",          //
        "http://[zz]:1",            //
        "http://u:p%4@h:1",         // broken escape
        "http://user:s3cret@h/x:1", // a path after the credentials
        "http://user:s3cret@:1",    // credentials without a host
    };
    for (const std::string_view text : cases) {
        const auto parsed = ProxyAddress::parse(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error().find("s3cret"), std::string::npos) << parsed.error();
    }
}

TEST(ProxyAddress, NamesItselfWithoutCredentials) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"http://ann:s3cret@proxy.example:3128", "http://proxy.example:3128"},
        {"socks://ann:s3cret@10.0.0.1", "socks5://10.0.0.1:1080"},
        {"https://[::1]:8443", "https://[::1]:8443"},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = ProxyAddress::parse(text);
        ASSERT_TRUE(parsed && *parsed) << text;
        EXPECT_EQ((*parsed)->displayName(), expected);
    }
    const kit::ProxyRoute route{*ProxyAddress::parse("http://a:s3cret@h:1").value(), std::nullopt};
    EXPECT_EQ(kit::describeRoute(route), "http://h:1; DIRECT");
}
