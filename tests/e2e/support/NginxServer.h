#pragma once

#include "e2e/support/TestAuthority.h"

#include <QProcess>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// The real nginx, serving a folder over HTTPS on 127.0.0.1 with a free port (or
// fixed ones), as a child process with its configuration, logs and temporary files in a folder of
// its own. It runs as one process (no master, no workers switching users) and
// dies with the process that started it.
class NginxServer {
public:
    struct Options {
        std::filesystem::path documentRoot;
        // Per response; 0 sends as fast as the client takes it.
        std::size_t bytesPerSecond = 0;
        // Ports to listen on, for programs whose server addresses are built in;
        // the first is port(). A free port when empty.
        std::vector<std::uint16_t> ports;
        // When set, every request is answered with this status and no file.
        int answerStatus = 0;
        // Requests in progress at once from one client address (all of
        // loopback is one); those beyond are answered 503, as servers that
        // limit a client's connections do. 0: no limit.
        std::size_t connectionsPerClient = 0;
        // Answers a request with a Range header with the whole file (200), as
        // servers without range support do.
        bool ignoreRanges = false;
    };

    // One served request, from the access log.
    struct Request {
        std::string target;
        int status = 0;
        std::uint64_t bodyBytes = 0;
        // The Range header, empty when none was sent.
        std::string range;
        // nginx's serial number of the connection that carried the request:
        // requests with the same number came over one connection.
        std::uint64_t connection = 0;
    };

    // Listens once the constructor returns. Throws when nginx cannot start.
    NginxServer(const TestAuthority& authority, std::filesystem::path folder, Options options);
    ~NginxServer();

    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "https://127.0.0.1:<port>" followed by target; host may be "localhost".
    std::string url(std::string_view target, std::string_view host = "127.0.0.1") const;
    // Every request that has been answered, in order. nginx logs a request
    // when its answer ends, so one still being sent is not among them.
    std::vector<Request> requests() const;
    // The client connections nginx holds open now: those being answered, idle
    // ones kept for another request, and those the client has closed or reset
    // but nginx has not noticed yet (whose requests are not logged yet).
    std::size_t openConnections() const;

    void stop();

private:
    bool tryStart(const TestAuthority::Issued& certificate);

    std::filesystem::path folder_;
    Options options_;
    std::uint16_t port_ = 0;
    QProcess process_;
};

} // namespace e2e
