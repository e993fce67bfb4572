#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// OpenSSL's own types, so that users of the server need not include OpenSSL.
struct ssl_st;
struct ssl_ctx_st;

namespace testing_support {

// An HTTPS/1.1 server on 127.0.0.1 with an ephemeral port, for tests that need a
// real peer: real TLS, real sockets, real timing. At start it makes a throwaway
// certificate authority and a certificate for "localhost" and "127.0.0.1" issued
// by it; a client trusts the server by trusting caFile().
//
// Every request goes to the handler the test sets, whose answer describes both
// the response and how to misbehave while sending it. Handlers run on the
// server's connection threads, one per connection, so a handler that touches
// test state must guard it.
class TestHttpsServer {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Request {
        std::string method;
        // Path and query, as sent.
        std::string target;
        Headers headers;
        std::string body;

        // The first header of that name, compared without regard to case.
        std::optional<std::string> header(std::string_view name) const;
    };

    struct Response {
        int status = 200;
        // Sent as given. Content-Length is added unless given here; giving a wrong
        // one makes the server close the connection after the body.
        Headers headers;
        std::string body;

        // Answer "Range: bytes=N-" (and "N-M") with 206 and that part of the body,
        // unless an If-Range names a different ETag or Last-Modified than the
        // headers above; a start past the end gets 416. Otherwise Range is ignored.
        bool honourRange = false;

        // Faults, counted in body bytes of this response (after any range):
        // close the connection cleanly after this many bytes,
        std::optional<std::size_t> closeAfter;
        // reset it (TCP RST, no TLS goodbye) after this many bytes,
        std::optional<std::size_t> resetAfter;
        // or send nothing more after this many bytes until the server stops.
        std::optional<std::size_t> stallAfter;
        // Body bytes per second; 0 sends as fast as the client reads.
        std::size_t bytesPerSecond = 0;
    };

    using Handler = std::function<Response(const Request&)>;

    struct Options {
        // Where the certificates go; a fresh temporary folder when empty.
        std::filesystem::path folder;
        // A server whose authority issues this one's certificate too, so that one
        // CA file trusts both (for example a primary and an alternative download
        // host). When absent the server makes an authority of its own, which no
        // other server shares.
        const TestHttpsServer* sameAuthorityAs = nullptr;
        // A fixed port for programs whose server address is built in; 0 picks a
        // free one.
        std::uint16_t port = 0;
    };
    static Options sharingAuthorityOf(const TestHttpsServer& other) {
        Options options;
        options.sameAuthorityAs = &other;
        return options;
    }

    // Listens at once. Throws when the server cannot start.
    TestHttpsServer();
    explicit TestHttpsServer(Options options);
    ~TestHttpsServer();

    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    // Until a handler is set, every request gets 404.
    void setHandler(Handler handler);

    std::uint16_t port() const { return port_; }
    // "https://127.0.0.1:<port>" followed by target; host may be "localhost".
    std::string url(std::string_view target, std::string_view host = "127.0.0.1") const;
    // The PEM certificate of the authority that issued this server's certificate.
    const std::filesystem::path& caFile() const { return caFile_; }

    // Every request received so far, in the order their headers arrived.
    std::vector<Request> requests() const;

    // Stops listening, ends every connection (stalled ones too) and joins the
    // threads. Called by the destructor; calling it again does nothing.
    void stop();

private:
    struct Authority;
    struct Connection;
    enum class Ending { keepOpen, close, reset };

    void acceptLoop();
    void serve(Connection& connection);
    Response answer(const Request& request);
    Ending respond(ssl_st* ssl, const Request& request, Response response);
    bool sendBody(ssl_st* ssl, std::string_view body, std::size_t bytesPerSecond);
    // Sleeps until the time given; false when the server stops first.
    bool waitUntil(std::chrono::steady_clock::time_point time);
    void reapFinishedConnections();

    std::shared_ptr<const Authority> authority_;
    std::filesystem::path caFile_;
    ssl_ctx_st* context_ = nullptr;
    int listener_ = -1;
    int wakeup_ = -1;
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    Handler handler_;
    std::vector<Request> requests_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::thread acceptor_;
};

} // namespace testing_support
