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
        // The PAC file the desktop's settings name could not be read, so no
        // proxy could be chosen.
        pacUnreadable,
    };

    Kind kind = Kind::unreachable;
    // "http://proxy.example:3128"; of an unreadable PAC file, its address.
    std::string proxy;
    // "proxy.example:3128": what a sign-in is for.
    std::string endpoint;
    // The proxy's answer to the request for a connection, when it gave one.
    int status = 0;
    // Why, in a few words, when there is more to say (an unreadable PAC file).
    std::string reason = {};

    bool needsSignIn() const { return kind == Kind::signInRequired || kind == Kind::signInRefused; }
    // Whether another attempt in the same run may go otherwise: not after a
    // sign-in was refused or missing (the same credentials would only be
    // refused again, and may lock the person's account), nor after a PAC file
    // could not be read (it is read once for the run).
    bool worthRetrying() const { return !needsSignIn() && kind != Kind::pacUnreadable; }
    // One sentence for the log and the command line.
    std::string description() const;

    friend bool operator==(const ProxyFailure&, const ProxyFailure&) = default;
};

} // namespace kit
