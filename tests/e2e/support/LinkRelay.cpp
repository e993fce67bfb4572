#include "e2e/support/LinkRelay.h"

#include "support/LoopbackPorts.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace e2e {

namespace {

constexpr std::size_t bufferSize = 64 * 1024;

void setNoDelay(int fd) {
    // Without it, the small records of a TLS handshake wait on each other's
    // acknowledgements at every hop the relay adds.
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Closes with a TCP reset instead of an orderly end.
void closeWithReset(int fd) {
    if (fd < 0) {
        return;
    }
    const linger abortive{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    close(fd);
}

// Bytes on their way in one direction.
struct Pending {
    std::array<char, bufferSize> data{};
    std::size_t begin = 0;
    std::size_t end = 0;

    bool empty() const { return begin == end; }
    bool full() const { return end == data.size(); }
};

} // namespace

struct LinkRelay::Link {
    int client = -1;
    int server = -1;
    // Index into connections_.
    std::size_t index = 0;
    bool connecting = true;
    bool frozen = false;
    bool clientEnded = false;
    bool serverEnded = false;
    bool clientShut = false;
    bool serverShut = false;
    bool clientHungUp = false;
    bool serverHungUp = false;
    // Set when one end failed: both are closed with a reset.
    bool broken = false;
    bool closed = false;
    std::unique_ptr<Pending> toServer = std::make_unique<Pending>();
    std::unique_ptr<Pending> toClient = std::make_unique<Pending>();

    short clientEvents() const {
        short events = 0;
        if (!clientEnded && !toServer->full()) {
            events |= POLLIN;
        }
        if (!toClient->empty()) {
            events |= POLLOUT;
        }
        return events;
    }
    short serverEvents() const {
        if (connecting) {
            return POLLOUT;
        }
        short events = 0;
        if (!serverEnded && !toClient->full()) {
            events |= POLLIN;
        }
        if (!toServer->empty()) {
            events |= POLLOUT;
        }
        return events;
    }
};

LinkRelay::LinkRelay(std::uint16_t target, std::uint16_t port)
    : target_(target), appliedTarget_(target) {
    // A port given by number stays bound while the relay stops listening on
    // it, so that no other program takes it between refusing and passing; a
    // port the system chose would be let go. So a free one is bound by number.
    const int attempts = port == 0 ? 5 : 1;
    for (int attempt = 0; attempt < attempts && listener_ < 0; ++attempt) {
        const std::uint16_t candidate = port == 0 ? testing_support::freeLoopbackPort() : port;
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        const auto address = testing_support::loopbackAddress(candidate);
        if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            listen(fd, 64) == 0) {
            listener_ = fd;
            port_ = candidate;
        } else if (fd >= 0) {
            close(fd);
        }
    }
    if (listener_ < 0) {
        throw std::runtime_error("the relay cannot listen on 127.0.0.1:" +
                                 (port == 0 ? std::string("any port") : std::to_string(port)));
    }
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0) {
        close(listener_);
        throw std::runtime_error("the relay cannot make an eventfd");
    }
    thread_ = std::thread([this] { run(); });
}

LinkRelay::~LinkRelay() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    const std::uint64_t one = 1;
    (void)write(wake_, &one, sizeof one);
    thread_.join();
    close(wake_);
    close(listener_);
}

void LinkRelay::pass() {
    command(Mode::pass, 0, false);
}

void LinkRelay::refuseNew() {
    command(Mode::refuseNew, 0, false);
}

void LinkRelay::freeze() {
    command(Mode::freeze, 0, false);
}

void LinkRelay::strand() {
    command(Mode::strand, 0, false);
}

void LinkRelay::divert(std::uint16_t target) {
    command(Mode::divert, target, false);
}

void LinkRelay::resetOpen() {
    std::unique_lock lock(mutex_);
    const Mode mode = mode_;
    const std::uint16_t divertTarget = divertTarget_;
    lock.unlock();
    command(mode, divertTarget, true);
}

void LinkRelay::command(Mode mode, std::uint16_t divertTarget, bool reset) {
    std::unique_lock lock(mutex_);
    mode_ = mode;
    divertTarget_ = divertTarget;
    if (reset) {
        ++resets_;
    }
    const std::uint64_t request = ++requested_;
    const std::uint64_t one = 1;
    (void)write(wake_, &one, sizeof one);
    changed_.wait(lock, [&] { return applied_ >= request; });
}

std::uint64_t LinkRelay::bytesToClient() const {
    std::lock_guard lock(mutex_);
    std::uint64_t total = 0;
    for (const auto& connection : connections_) {
        total += connection.bytesToClient;
    }
    return total;
}

std::uint64_t LinkRelay::bytesFromClient() const {
    std::lock_guard lock(mutex_);
    std::uint64_t total = 0;
    for (const auto& connection : connections_) {
        total += connection.bytesFromClient;
    }
    return total;
}

std::size_t LinkRelay::acceptedConnections() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

std::vector<LinkRelay::Connection> LinkRelay::connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

bool LinkRelay::waitFor(const std::function<bool(const std::vector<Connection>&)>& condition,
                        std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return condition(connections_); });
}

bool LinkRelay::waitForBytesToClient(std::uint64_t atLeast,
                                     std::chrono::milliseconds timeout) const {
    return waitFor(
        [atLeast](const std::vector<Connection>& connections) {
            std::uint64_t total = 0;
            for (const auto& connection : connections) {
                total += connection.bytesToClient;
            }
            return total >= atLeast;
        },
        timeout);
}

bool LinkRelay::waitForConnections(std::size_t atLeast, std::chrono::milliseconds timeout) const {
    return waitFor(
        [atLeast](const std::vector<Connection>& connections) {
            return connections.size() >= atLeast;
        },
        timeout);
}

void LinkRelay::run() {
    std::vector<Link> links;
    bool listening = true;
    std::vector<pollfd> polled;
    for (;;) {
        polled.clear();
        polled.push_back({wake_, POLLIN, 0});
        polled.push_back({listening ? listener_ : -1, POLLIN, 0});
        // A frozen link is not polled at all: not even a reset or an end from
        // either side reaches the relay until it thaws. A side that hung up
        // is reported by every poll, so it is polled only while its end is
        // still to be read.
        for (const auto& link : links) {
            const short clientEvents = link.clientEvents();
            const short serverEvents = link.serverEvents();
            const bool pollClient = !link.frozen && (!link.clientHungUp || (clientEvents & POLLIN));
            const bool pollServer = !link.frozen && (!link.serverHungUp || (serverEvents & POLLIN));
            polled.push_back({pollClient ? link.client : -1, clientEvents, 0});
            polled.push_back({pollServer ? link.server : -1, serverEvents, 0});
        }
        if (poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Links accepted below, by a command or from the listener, are not in
        // polled yet.
        const std::size_t polledLinks = links.size();
        if (polled[0].revents != 0) {
            std::uint64_t count = 0;
            (void)read(wake_, &count, sizeof count);
            bool stop = false;
            {
                std::lock_guard lock(mutex_);
                stop = stop_;
            }
            if (stop) {
                break;
            }
            applyCommand(links, listening);
        }
        if (listening && polled[1].revents != 0) {
            accept(links);
        }
        for (std::size_t i = 0; i < polledLinks; ++i) {
            auto& link = links[i];
            if (!link.frozen && !link.closed) {
                serve(link, polled[2 + 2 * i].revents, polled[3 + 2 * i].revents);
            }
        }
        std::erase_if(links, [](const Link& link) { return link.closed; });
        changed_.notify_all();
    }
    // The end of the relay: every connection ends, frozen ones too, so that
    // no client waits on a link that is gone.
    std::lock_guard lock(mutex_);
    for (auto& link : links) {
        close(link.client);
        close(link.server);
        connections_[link.index].open = false;
    }
}

void LinkRelay::applyCommand(std::vector<Link>& links, bool& listening) {
    std::unique_lock lock(mutex_);
    const Mode mode = mode_;
    const std::uint16_t divertTarget = divertTarget_;
    const std::uint64_t resets = resets_;
    const std::uint64_t request = requested_;
    lock.unlock();

    const bool listen = mode == Mode::pass || mode == Mode::divert || mode == Mode::strand;
    if (listen && !listening) {
        listening = ::listen(listener_, 64) == 0;
    } else if (!listen && listening) {
        // Connections the system completed a moment ago belong to the mode
        // that was: taken in first, not reset by the port's closing.
        accept(links);
        // On a listening socket, shutdown stops the listening and keeps the
        // port, and listen() starts it again.
        shutdown(listener_, SHUT_RD);
        listening = false;
    }
    for (auto& link : links) {
        link.frozen = mode == Mode::freeze || mode == Mode::strand;
    }
    if (resets != appliedResets_) {
        appliedResets_ = resets;
        std::lock_guard statsLock(mutex_);
        for (auto& link : links) {
            closeWithReset(link.client);
            closeWithReset(link.server);
            link.closed = true;
            connections_[link.index].open = false;
        }
    }
    appliedMode_ = mode;
    if (mode == Mode::divert) {
        appliedTarget_ = divertTarget;
    } else if (mode == Mode::pass || mode == Mode::strand) {
        appliedTarget_ = target_;
    }
    lock.lock();
    applied_ = std::max(applied_, request);
}

void LinkRelay::accept(std::vector<Link>& links) {
    for (;;) {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0) {
            return;
        }
        const std::uint16_t target = appliedTarget_;
        setNoDelay(client);
        Link link;
        link.client = client;
        link.server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        link.frozen = appliedMode_ == Mode::freeze;
        {
            std::lock_guard lock(mutex_);
            link.index = connections_.size();
            connections_.push_back({connections_.size() + 1, target, 0, 0, true});
        }
        const auto address = testing_support::loopbackAddress(target);
        if (link.server >= 0) {
            setNoDelay(link.server);
        }
        if (link.server < 0 || (connect(link.server, reinterpret_cast<const sockaddr*>(&address),
                                        sizeof address) != 0 &&
                                errno != EINPROGRESS)) {
            // The server refused: so does the relay, as far as a client that
            // already connected can be told.
            closeWithReset(link.client);
            if (link.server >= 0) {
                close(link.server);
            }
            std::lock_guard lock(mutex_);
            connections_[link.index].open = false;
            continue;
        }
        links.push_back(std::move(link));
    }
}

void LinkRelay::serve(Link& link, short clientEvents, short serverEvents) {
    std::uint64_t toClient = 0;
    std::uint64_t fromClient = 0;
    const auto fail = [&link] {
        link.broken = true;
    };

    if (!link.broken && link.connecting && serverEvents != 0) {
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(link.server, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) {
            fail();
        } else {
            link.connecting = false;
            serverEvents = 0;
        }
    }
    // A failed side fails the link at once, whether or not there is room to
    // read; a side that hung up is read to learn how it ended.
    for (const auto& [fd, events] :
         {std::pair{link.client, clientEvents}, std::pair{link.server, serverEvents}}) {
        if (events & POLLERR) {
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) {
                fail();
            }
        }
    }
    link.clientHungUp = link.clientHungUp || (clientEvents & POLLHUP);
    link.serverHungUp = link.serverHungUp || (serverEvents & POLLHUP);
    constexpr short readable = POLLIN | POLLHUP | POLLERR;
    if (!link.broken && (clientEvents & readable) && !link.clientEnded && !link.toServer->full()) {
        auto& pending = *link.toServer;
        const ssize_t n = recv(link.client, pending.data.data() + pending.end,
                               pending.data.size() - pending.end, 0);
        if (n > 0) {
            pending.end += static_cast<std::size_t>(n);
            fromClient += static_cast<std::uint64_t>(n);
        } else if (n == 0) {
            link.clientEnded = true;
        } else if (errno != EAGAIN && errno != EINTR) {
            fail();
        }
    }
    if (!link.broken && !link.connecting && (serverEvents & readable) && !link.serverEnded &&
        !link.toClient->full()) {
        auto& pending = *link.toClient;
        const ssize_t n = recv(link.server, pending.data.data() + pending.end,
                               pending.data.size() - pending.end, 0);
        if (n > 0) {
            pending.end += static_cast<std::size_t>(n);
        } else if (n == 0) {
            link.serverEnded = true;
        } else if (errno != EAGAIN && errno != EINTR) {
            fail();
        }
    }
    // Written at once rather than on the next round: the socket is usually
    // ready, and this spares a poll per chunk.
    if (!link.broken && !link.toClient->empty()) {
        auto& pending = *link.toClient;
        const ssize_t n = send(link.client, pending.data.data() + pending.begin,
                               pending.end - pending.begin, MSG_NOSIGNAL);
        if (n > 0) {
            pending.begin += static_cast<std::size_t>(n);
            toClient += static_cast<std::uint64_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            fail();
        }
    }
    if (!link.broken && !link.connecting && !link.toServer->empty()) {
        auto& pending = *link.toServer;
        const ssize_t n = send(link.server, pending.data.data() + pending.begin,
                               pending.end - pending.begin, MSG_NOSIGNAL);
        if (n > 0) {
            pending.begin += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            fail();
        }
    }
    for (auto* pending : {link.toClient.get(), link.toServer.get()}) {
        if (pending->empty()) {
            pending->begin = pending->end = 0;
        }
    }
    // An end passes on once what came before it has.
    if (link.clientEnded && link.toServer->empty() && !link.serverShut && !link.connecting) {
        shutdown(link.server, SHUT_WR);
        link.serverShut = true;
    }
    if (link.serverEnded && link.toClient->empty() && !link.clientShut) {
        shutdown(link.client, SHUT_WR);
        link.clientShut = true;
    }

    std::lock_guard lock(mutex_);
    auto& connection = connections_[link.index];
    connection.bytesToClient += toClient;
    connection.bytesFromClient += fromClient;
    if (link.broken) {
        // A reset on one side is passed on as one to the other.
        closeWithReset(link.client);
        closeWithReset(link.server);
        link.closed = true;
    } else if (link.clientShut && link.serverShut) {
        close(link.client);
        close(link.server);
        link.closed = true;
    }
    connection.open = !link.closed;
}

} // namespace e2e
