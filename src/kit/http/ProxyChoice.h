#pragma once

#include "kit/http/ProxyAddress.h"
#include "kit/http/ProxyFailure.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct ProxyCredentials {
    std::string user;
    std::string password;
};

// Which proxies a request goes through, and the sign-ins for them: one for the
// whole process, shared by every HTTP client (downloads, requests, analytics).
//
// The route of a URL comes from a fixed proxy when one is set, else from the
// resolver (libproxy: the environment, the desktop's settings, PAC, WPAD),
// asked once per scheme, host and port for the run. Credentials stay in memory.
class ProxyChoice {
public:
    // The route for a URL; nullopt when there is no answer, so that curl's own
    // reading of the proxy variables holds. May take a while (a PAC script).
    using Resolver = std::function<std::optional<ProxyRoute>(const std::string& url)>;
    // When the resolver sends a request straight to its server: why that is
    // not what the system's settings mean (a PAC file that cannot be read).
    // Asked once for the run.
    using DirectCheck = std::function<std::optional<ProxyFailure>()>;

    explicit ProxyChoice(Resolver resolver, DirectCheck directCheck = {});

    // The process's choice, resolving through libproxy when it is installed.
    static const std::shared_ptr<ProxyChoice>& shared();

    // Every request goes this way (tavo-install's --proxy); nullopt is direct.
    void setFixedProxy(std::optional<ProxyAddress> proxy);
    // Used for any proxy that has no credentials of its own (--proxy-user).
    void setDefaultCredentials(ProxyCredentials credentials);
    // A sign-in for one proxy ("host:port"); it wins over the address's own.
    void remember(const std::string& endpoint, ProxyCredentials credentials);
    std::optional<ProxyCredentials> credentialsFor(const ProxyAddress& proxy) const;

    // Where the choice tells what it does (the application's log); what it
    // said before it had one comes first.
    void setLog(std::function<void(const std::string&)> log);
    void log(const std::string& message) const;

    // Any thread but the main one: the first request to a host may wait for
    // the resolver.
    std::optional<ProxyRoute> routeFor(const std::string& url);
    // Why a request to url, whose route is known, must not be sent: the
    // system's settings could not be followed. Any thread.
    std::optional<ProxyFailure> failureFor(const std::string& url) const;
    // Forgets the routes found so far: the next request to each host asks the
    // resolver again (the network changed, and with it maybe the PAC file or
    // the WPAD answer). Any thread.
    void forgetRoutes();
    // Logs which way carried a request to url, once for each host and way.
    void noteCarried(const std::string& url, const std::optional<ProxyAddress>& way);

private:
    Resolver resolver_;
    DirectCheck directCheck_;
    mutable std::mutex mutex_;
    // Held while the resolver runs, so that one host is asked about once.
    std::mutex resolving_;
    std::optional<std::optional<ProxyAddress>> fixed_;
    std::optional<ProxyCredentials> defaultCredentials_;
    std::map<std::string, ProxyCredentials> signIns_;
    std::map<std::string, std::optional<ProxyRoute>> routes_;
    // What the direct check found, once it has run.
    std::optional<std::optional<ProxyFailure>> directFailure_;
    std::map<std::string, std::string> carried_;
    std::function<void(const std::string&)> log_;
    // What was said before there was a log.
    mutable std::vector<std::string> unlogged_;
};

// The host part of a URL that routes are kept for: "https://host:443".
std::string routeKey(const std::string& url);

} // namespace kit
