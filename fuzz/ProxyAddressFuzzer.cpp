// A proxy's address as the environment, the desktop's settings, a PAC file or
// tavo-install's --proxy give it.

#include "FuzzCheck.h"
#include "kit/http/ProxyAddress.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = kit::ProxyAddress::parse(text);
    // The parse result is nested: the proxy is checked only when both the outer and the inner
    // value are present.
    if (!parsed || !*parsed) {
        return 0;
    }
    const kit::ProxyAddress& address = **parsed;
    fuzz::require(!address.host.empty() && address.port != 0, "a proxy has a host and a port");
    // The display name must parse again, into a value that is itself a proxy.
    const auto again = kit::ProxyAddress::parse(address.displayName());
    fuzz::require(again && *again, "the name of a proxy reads back as a proxy");
    // The display name leaves the user and password out, so the address read back is compared with
    // a copy that has them cleared.
    kit::ProxyAddress withoutCredentials = address;
    withoutCredentials.user.reset();
    withoutCredentials.password.clear();
    fuzz::require(**again == withoutCredentials,
                  "the name of a proxy is the same proxy, without its credentials");
    return 0;
}
