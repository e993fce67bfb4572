#pragma once

#include <string>

namespace kit {

// Why a transfer through a proxy failed at the proxy, with the proxy named
// (never with its credentials).
struct ProxyFailure {
    enum class Kind {
        // Not found, not listening, or not speaking its protocol.
        unreachable,
        // It asks for a sign-in and none was given.
        signInRequired,
        // It refused the user name and password given.
        signInRefused,
        // It would not connect to the server (403 and the like).
        connectionRefused,
    };

    Kind kind = Kind::unreachable;
    // "http://proxy.example:3128"
    std::string proxy;
    // "proxy.example:3128": what a sign-in is for.
    std::string endpoint;
    // The proxy's answer to the request for a connection, when it gave one.
    int status = 0;

    bool needsSignIn() const { return kind == Kind::signInRequired || kind == Kind::signInRefused; }
    // One sentence for the log and the command line.
    std::string description() const;

    friend bool operator==(const ProxyFailure&, const ProxyFailure&) = default;
};

} // namespace kit
