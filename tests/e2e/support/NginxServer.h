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
    };

    // One served request, from the access log.
    struct Request {
        std::string target;
        int status = 0;
        std::uint64_t bodyBytes = 0;
        // The Range header, empty when none was sent.
        std::string range;
    };

    // Listens once the constructor returns. Throws when nginx cannot start.
    NginxServer(const TestAuthority& authority, std::filesystem::path folder, Options options);
    ~NginxServer();

    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "https://127.0.0.1:<port>" followed by target; host may be "localhost".
    std::string url(std::string_view target, std::string_view host = "127.0.0.1") const;
    // Every request that has been answered, in order.
    std::vector<Request> requests() const;

    void stop();

private:
    bool tryStart(const TestAuthority::Issued& certificate);

    std::filesystem::path folder_;
    Options options_;
    std::uint16_t port_ = 0;
    QProcess process_;
};

} // namespace e2e
