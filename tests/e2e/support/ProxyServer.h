#pragma once

#include <QProcess>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace e2e {

// A real proxy from Debian on 127.0.0.1 with a free port, as a child process
// with its configuration and logs in a folder of its own, ended with the
// object: tinyproxy (HTTP, Basic sign-in), squid (HTTP with NTLM or Basic
// sign-in through its fake helpers, which take any password; or inspecting
// encrypted connections as company proxies do) or microsocks (SOCKS5 with a
// user name and password).
class ProxyServer {
public:
    // squidInspecting: squid with ssl-bump, no sign-in. It answers CONNECT,
    // ends the client's TLS itself with a certificate for the server that its
    // own inspection authority signs (mimicking the server's), and talks TLS
    // to the server on its own, trusting only serverCaFile.
    enum class Kind { tinyproxy, squidNtlm, microsocks, squidInspecting };

    struct Options {
        Kind kind = Kind::tinyproxy;
        // The sign-in it asks for (tinyproxy, microsocks); none when unset.
        std::optional<std::string> user = std::nullopt;
        std::string password = {};
        // tinyproxy: the only server port it connects to, others get 403.
        std::optional<std::uint16_t> onlyConnectPort = std::nullopt;
        // squidInspecting: the authority of the servers it connects to.
        std::filesystem::path serverCaFile = {};
    };

    // The subject of the inspection authority, as openssl's -subj takes it.
    static constexpr const char* inspectionAuthoritySubject =
        "/C=US/O=Example Corp, Inc./OU=Network Security/CN=Example Corp Inspection CA";

    // Why this computer's squid cannot inspect encrypted connections, or
    // nothing when it can: Debian's squid package is built with GnuTLS and
    // cannot, squid-openssl can.
    static std::optional<std::string> missingInspection();

    // Listens once the constructor returns. Throws when the proxy cannot start.
    ProxyServer(std::filesystem::path folder, Options options);
    ~ProxyServer();

    ProxyServer(const ProxyServer&) = delete;
    ProxyServer& operator=(const ProxyServer&) = delete;

    // Ends the proxy and starts it again on the same port with other options,
    // as when its keeper turns on a sign-in. Throws when it cannot start.
    void restart(Options options);

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>", "socks5h://…"
    std::string address() const;
    // Everything it logged about the connections it made.
    std::string log();
    // squidInspecting: the certificate of the authority it re-signs with, to
    // be trusted by a client that accepts the inspection.
    std::filesystem::path inspectionCaFile() const { return folder_ / "inspection-ca.pem"; }

    // A port on 127.0.0.1 where nothing listens.
    static std::uint16_t deadPort();

private:
    bool tryStart(std::uint16_t port);
    void stop();
    void writeConfiguration() const;
    // squidInspecting: the inspection authority and the database of the
    // certificates squid makes, once for the object.
    void prepareInspection();

    std::filesystem::path folder_;
    bool ownsFolder_ = false;
    Options options_;
    std::uint16_t port_ = 0;
    QProcess process_;
    std::string output_;
};

} // namespace e2e
