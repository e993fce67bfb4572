/*
 * Keeps, for each curl easy handle, the list of ways the ProxyChoice gives for its URL and the
 * index of the one in use. route() fetches that list and applies its first way before the
 * transfer. After a failed transfer, moveOn() may advance to the next way when the proxy could not
 * be reached. finish() then drops the entry and either logs the way that carried the request or
 * turns the curl result into a ProxyFailure through inspect(). A handle without an entry keeps
 * curl's own proxy handling.
 */
#include "kit/http/ProxyRoutes.h"

namespace kit {

namespace {

// The proxy could not be reached at all: nothing came back from the server.
bool proxyUnreachable(CURL* easy, CURLcode result) {
    long connectCode = 0;
    long responseCode = 0;
    curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connectCode);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
    // Any HTTP status, from the proxy's CONNECT or from the server, shows that something answered,
    // so the proxy counts as reached whatever the curl code.
    if (connectCode != 0 || responseCode != 0) {
        return false;
    }
    // Only transport failures count: CURLE_COULDNT_CONNECT with both codes at 0 returns true,
    // while a 407 already read returns false before this switch.
    switch (result) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return true;
    case CURLE_PROXY: {
        long proxyError = CURLPX_OK;
        curl_easy_getinfo(easy, CURLINFO_PROXY_ERROR, &proxyError);
        // The SOCKS proxy answered but would not sign in or connect: another
        // proxy is not tried for that.
        return proxyError != CURLPX_USER_REJECTED && proxyError != CURLPX_NO_AUTH &&
               proxyError != CURLPX_REQUEST_FAILED && proxyError != CURLPX_RESOLVE_HOST &&
               proxyError != CURLPX_REPLY_NOT_ALLOWED &&
               proxyError != CURLPX_REPLY_CONNECTION_REFUSED &&
               proxyError != CURLPX_REPLY_HOST_UNREACHABLE &&
               proxyError != CURLPX_REPLY_NETWORK_UNREACHABLE &&
               proxyError != CURLPX_REPLY_GENERAL_SERVER_FAILURE &&
               proxyError != CURLPX_REPLY_TTL_EXPIRED;
    }
    // Any other curl code is not taken for an unreachable proxy, so moveOn keeps the current way.
    default:
        return false;
    }
}

} // namespace

ProxyRoutes::ProxyRoutes(std::shared_ptr<ProxyChoice> choice) : choice_(std::move(choice)) {}

void ProxyRoutes::route(CURL* easy, const std::string& url) {
    // A proxy from the environment signs in with whatever scheme it offers.
    curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
    // A route with no ways is handled like no answer, so moveOn, finish and currentProxy find no
    // entry for the handle.
    if (auto ways = choice_->routeFor(url); ways && !ways->empty()) {
        // Assigning over the entry resets current to 0 and replaces any route a reused handle
        // still had.
        Route& route = routes_[easy];
        route = Route{url, std::move(*ways)};
        apply(easy, route);
    } else {
        // An address reused from a handle that was never added.
        routes_.erase(easy);
    }
}

// Sets the handle's options for the way at route.current. signedIn is reset first so that it
// describes only the way now applied, which lets inspect tell a refused sign-in from a missing
// one.
void ProxyRoutes::apply(CURL* easy, Route& route) {
    const auto& way = route.ways[route.current];
    route.signedIn = false;
    if (!way) {
        // Straight to the server, whatever the environment says.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        return;
    }
    // The address without credentials: they go as options of their own.
    curl_easy_setopt(easy, CURLOPT_PROXY, way->displayName().c_str());
    // Credentials come from the choice: a remembered sign-in for the endpoint, then the address's
    // own user, then the default ones.
    if (const auto credentials = choice_->credentialsFor(*way)) {
        curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, credentials->user.c_str());
        curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, credentials->password.c_str());
        curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
        route.signedIn = true;
    } else {
        // Without a user name only Kerberos can sign in, with the ticket the
        // person already holds.
        curl_easy_setopt(easy, CURLOPT_PROXYUSERPWD, ":");
        curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_NEGOTIATE));
    }
}

// Returns false, leaving the failure to finish, when the handle has no route, the current way is
// direct, it is the last way, or the proxy was reached. For example, with ways {A, B, direct} and
// A not listening, current goes from 0 to 1 and B is applied.
bool ProxyRoutes::moveOn(CURL* easy, CURLcode result) {
    const auto found = routes_.find(easy);
    if (found == routes_.end()) {
        return false;
    }
    Route& route = found->second;
    const auto& way = route.ways[route.current];
    if (!way || route.current + 1 >= route.ways.size() || !proxyUnreachable(easy, result)) {
        return false;
    }
    const auto& next = route.ways[route.current + 1];
    choice_->log("Could not reach the proxy " + way->displayName() + " (" +
                 curl_easy_strerror(result) + "); trying " +
                 (next ? "the proxy " + next->displayName() : std::string("without a proxy")));
    // The index moves before apply so that the options match the new way; the caller must add the
    // handle again for it to run.
    ++route.current;
    apply(easy, route);
    return true;
}

std::string ProxyRoutes::currentProxy(CURL* easy) const {
    const auto found = routes_.find(easy);
    // Empty both for a handle without a route and for a direct way at the current index.
    if (found == routes_.end() || !found->second.ways[found->second.current]) {
        return {};
    }
    return found->second.ways[found->second.current]->displayName();
}

std::optional<ProxyFailure> ProxyRoutes::finish(CURL* easy, CURLcode result) {
    // extract removes the entry whatever the result; a handle that was never routed yields no
    // failure.
    const auto found = routes_.extract(easy);
    if (!found) {
        return std::nullopt;
    }
    const Route& route = found.mapped();
    if (result == CURLE_OK) {
        // Logs the way that was actually used, which after moveOn may not be the first one.
        choice_->noteCarried(route.url, route.ways[route.current]);
        return std::nullopt;
    }
    return inspect(easy, result, route);
}

void ProxyRoutes::forget(CURL* easy) {
    routes_.erase(easy);
}

void ProxyRoutes::clear() {
    routes_.clear();
}

// Classifies a failed transfer at the current way, in this order: the CONNECT status, SOCKS
// sign-in errors, an unreachable proxy, then any other proxy error. A direct way, or a failure
// none of these explains, gives nullopt.
std::optional<ProxyFailure> ProxyRoutes::inspect(CURL* easy, CURLcode result, const Route& route) {
    if (!route.ways[route.current]) {
        return std::nullopt;
    }
    const ProxyAddress& proxy = *route.ways[route.current];
    ProxyFailure failure;
    failure.proxy = proxy.displayName();
    failure.endpoint = proxy.endpoint();
    long connectCode = 0;
    curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connectCode);
    long proxyError = CURLPX_OK;
    if (result == CURLE_PROXY) {
        curl_easy_getinfo(easy, CURLINFO_PROXY_ERROR, &proxyError);
    }
    const auto signIn = [&] {
        return route.signedIn ? ProxyFailure::Kind::signInRefused
                              : ProxyFailure::Kind::signInRequired;
    };
    // A 407 after credentials were sent is signInRefused with status 407; without credentials it
    // is signInRequired.
    if (connectCode == 407 || connectCode == 401) {
        // Some proxies (tinyproxy) refuse a wrong password with 401.
        failure.kind = signIn();
        failure.status = static_cast<int>(connectCode);
    } else if (connectCode >= 300) {
        failure.kind = ProxyFailure::Kind::connectionRefused;
        failure.status = static_cast<int>(connectCode);
    } else if (proxyError == CURLPX_USER_REJECTED || proxyError == CURLPX_NO_AUTH) {
        failure.kind = signIn();
    } else if (proxyUnreachable(easy, result)) {
        failure.kind = ProxyFailure::Kind::unreachable;
    } else if (result == CURLE_PROXY) {
        failure.kind = ProxyFailure::Kind::connectionRefused;
    } else {
        return std::nullopt;
    }
    return failure;
}

} // namespace kit
