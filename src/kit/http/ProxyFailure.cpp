/*
 * Turns a ProxyFailure into one sentence for the log and the command line, naming the proxy by its
 * stored address and adding the status or reason only when one was set.
 */
#include "kit/http/ProxyFailure.h"

namespace kit {

std::string ProxyFailure::description() const {
    switch (kind) {
    case Kind::unreachable:
        return "Could not reach the proxy " + proxy;
    case Kind::signInRequired:
        return "The proxy " + proxy + " asks for a sign-in";
    case Kind::signInRefused:
        return "The proxy " + proxy + " refused the sign-in";
    case Kind::connectionRefused:
        return "The proxy " + proxy + " refused the connection to the server" +
               (status != 0 ? " (status " + std::to_string(status) + ")" : std::string());
    case Kind::pacUnreadable:
        return "The PAC file at " + proxy + " could not be read" +
               (reason.empty() ? std::string() : " (" + reason + ")");
    }
    // Reached only for a kind value outside the enumerators listed above.
    return "The proxy " + proxy + " failed";
}

} // namespace kit
