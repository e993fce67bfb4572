#pragma once

#include <string>
#include <string_view>

namespace kit {

// The server an address names: its scheme, host and port, in lower case, without
// a user name or password and without the scheme's default port;
// "https://mirror.test:8443" for "https://ana@Mirror.test:8443/tavo.dmg". Empty
// for what is not an absolute address.
std::string originOf(std::string_view url);

} // namespace kit
