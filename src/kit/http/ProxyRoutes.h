#pragma once

#include "kit/http/ProxyChoice.h"
#include "kit/http/ProxyFailure.h"

#include <curl/curl.h>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kit {

// The ways a worker's transfers take to their servers: straight, or through
// the proxies the choice names for the URL, tried in their order within one
// attempt, as a browser does. Worker thread only.
class ProxyRoutes {
public:
    explicit ProxyRoutes(std::shared_ptr<ProxyChoice> choice);

    // Sets a handle's proxy options for its URL: the first way of its route.
    // Without a route, curl's own reading of the proxy variables holds.
    void route(CURL* easy, const std::string& url);
    // A transfer whose proxy could not be reached moves on to the next way of
    // its route: true when it did, and the handle is to be added again.
    bool moveOn(CURL* easy, CURLcode result);
    // Why a request to url must not be sent at all: the system's proxy
    // settings could not be followed. Asked once its handle has a route.
    std::optional<ProxyFailure> refusal(const std::string& url) const {
        return choice_->failureFor(url);
    }
    // The proxy the handle goes through now ("https://proxy.example:3129"),
    // empty when it goes straight or has no route.
    std::string currentProxy(CURL* easy) const;
    // The transfer has ended: logs the way that carried it, or says how its
    // proxy failed. The handle's route is forgotten.
    std::optional<ProxyFailure> finish(CURL* easy, CURLcode result);
    void forget(CURL* easy);
    void clear();

private:
    struct Route {
        std::string url;
        ProxyRoute ways;
        std::size_t current = 0;
        // Credentials went with the request to the current proxy.
        bool signedIn = false;
    };

    void apply(CURL* easy, Route& route);
    static std::optional<ProxyFailure> inspect(CURL* easy, CURLcode result, const Route& route);

    const std::shared_ptr<ProxyChoice> choice_;
    std::map<CURL*, Route> routes_;
};

} // namespace kit
