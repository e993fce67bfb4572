#pragma once

#include "kit/http/ProxyFailure.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace kit {

// libproxy 0.4 answers "direct" when it cannot fetch the PAC file the desktop
// names, so that a typo in the settings or a server that is down would send
// every download past the proxy without a word. When the system's settings
// send a request straight to its server, this looks at the PAC file itself.
class PacFileCheck {
public:
    // Why the file at url cannot be read; nullopt when it can.
    using Reader = std::function<std::optional<std::string>(const std::string& url)>;

    // The desktop's PAC setting and the reader of the file; by default the
    // desktop's settings and readPacFile with a short timeout.
    PacFileCheck();
    PacFileCheck(std::function<std::optional<std::string>()> desktopPacUrl, Reader reader);

    // The failure to report instead of going straight to the server: the PAC
    // file the desktop names could not be read. Any thread but the main one.
    std::optional<ProxyFailure> operator()() const;

private:
    std::function<std::optional<std::string>()> desktopPacUrl_;
    Reader reader_;
};

// Reads a PAC file as libproxy would: a file:// path that opens, or an
// http(s):// address, fetched without a proxy, that answers 2xx within the
// timeout. Why it cannot be read, or nullopt.
std::optional<std::string> readPacFile(const std::string& url, std::chrono::milliseconds timeout);

// An address fit to show: without the user name and password it may carry.
std::string withoutCredentials(const std::string& url);

} // namespace kit
