#pragma once

#include "kit/http/ProxyAddress.h"

#include <optional>
#include <string>

namespace kit {

// Asks libproxy which proxies to use for a URL: it reads the proxy variables
// of the environment, the desktop's settings (GNOME, KDE) with their list of
// hosts to reach directly, runs PAC files and finds one through WPAD.
// libproxy is loaded at the first question, not when the program starts, and
// stays for the run (its PAC runner cannot be unloaded safely). The answer is
// nullopt when libproxy is not installed or says only "direct": then the proxy
// variables hold as curl reads them. Any thread;
// questions are answered one at a time.
std::optional<ProxyRoute> askLibproxy(const std::string& url);

// libproxy's answer ("http://a:3128", "socks://b:1080", "direct://") as a
// route; entries that are not proxy addresses are left out.
ProxyRoute routeFromAnswers(const std::vector<std::string>& answers);

} // namespace kit
