#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace e2e {

// The network link between a program and a server, played by a TCP relay on
// 127.0.0.1: a program is given the relay's port in place of the server's, and
// the test makes the link come and go under it.
//
//   pass        new and open connections pass (the start)
//   refuseNew   new connections are refused (the port stops listening, so a
//               client's connect fails as towards an unreachable host); open
//               ones go on
//   freeze      new connections refused, and open ones carry no byte either
//               way and are not closed: a link that died under them. What
//               was written to a client before stays in its socket's buffer
//               and is still read
//   strand      open connections carry no byte either way and are not
//               closed, new ones pass: the route they took is gone (the
//               computer moved to another network), a new one works
//   divert(p)   new connections go to port p, as a captive portal diverts
//               them; open ones go on to where they went
//
// Each call returns once the relay works in the new mode. The relay runs on a
// thread of its own; the object's end closes every connection, frozen or not.
class LinkRelay {
public:
    struct Connection {
        // 1 for the first connection accepted, and so on.
        std::uint64_t number = 0;
        // The server port it was relayed to.
        std::uint16_t target = 0;
        std::uint64_t bytesToClient = 0;
        std::uint64_t bytesFromClient = 0;
        bool open = true;
    };

    // Relays 127.0.0.1:port (a free port when 0) to 127.0.0.1:target.
    // Throws when it cannot listen.
    explicit LinkRelay(std::uint16_t target, std::uint16_t port = 0);
    ~LinkRelay();

    LinkRelay(const LinkRelay&) = delete;
    LinkRelay& operator=(const LinkRelay&) = delete;

    std::uint16_t port() const { return port_; }

    // Back to passing, to the first target: frozen connections go on.
    void pass();
    void refuseNew();
    void freeze();
    void strand();
    void divert(std::uint16_t target);
    // Resets every open connection (a TCP reset to both ends), as a router
    // that lost their state does; the mode stays.
    void resetOpen();

    // Bytes written to clients, and read from them, over all connections.
    // Counted just after each write, which a client may already have read.
    std::uint64_t bytesToClient() const;
    std::uint64_t bytesFromClient() const;
    std::size_t acceptedConnections() const;
    // Every connection accepted so far, in order.
    std::vector<Connection> connections() const;

    // Waits until the condition on the connections holds (checked whenever
    // bytes pass or a connection opens or closes); whether it did in time.
    bool waitFor(const std::function<bool(const std::vector<Connection>&)>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    bool waitForBytesToClient(std::uint64_t atLeast,
                              std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    bool waitForConnections(std::size_t atLeast,
                            std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

private:
    enum class Mode { pass, refuseNew, freeze, strand, divert };
    struct Link;

    void command(Mode mode, std::uint16_t divertTarget, bool reset);
    void run();
    void applyCommand(std::vector<Link>& links, bool& listening);
    void accept(std::vector<Link>& links);
    void serve(Link& link, short clientEvents, short serverEvents);

    std::uint16_t target_ = 0;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    int wake_ = -1;

    // Between the test's thread and the relay's.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    Mode mode_ = Mode::pass;
    std::uint16_t divertTarget_ = 0;
    std::uint64_t resets_ = 0;
    bool stop_ = false;
    std::uint64_t requested_ = 0;
    std::uint64_t applied_ = 0;
    std::vector<Connection> connections_;

    // The relay thread's own.
    Mode appliedMode_ = Mode::pass;
    // Where new connections go.
    std::uint16_t appliedTarget_ = 0;
    std::uint64_t appliedResets_ = 0;

    std::thread thread_;
};

} // namespace e2e
