// The fixtures of a network that comes and goes do what the end-to-end tests
// rely on: the relay passes, refuses, freezes and diverts connections and
// counts their bytes truly; NetworkManager, logind and the desktop portal on
// the tests' own buses answer and signal as the real ones do, to a client
// written with QtDBus and to Qt's own NetworkManager reader.

#include "e2e/support/DesktopPortal.h"
#include "e2e/support/LinkRelay.h"
#include "e2e/support/SessionUser.h"
#include "e2e/support/SystemBus.h"
#include "support/LoopbackPorts.h"
#include "support/MainQueue.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QNetworkInformation>
#include <QObject>
#include <QProcess>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using e2e::LinkRelay;
using e2e::SystemBus;

// A server for the relay to reach: it greets each connection with its name and
// a newline, then echoes what it reads, or sends bytes without end.
class TestServer {
public:
    enum class Kind { echo, stream };

    // The constructor binds to loopback port 0 so the kernel picks a free port, then reads that
    // port back with getsockname. The acceptor thread starts last, after port_ is set, so port()
    // can be used as soon as construction returns; if bind, listen or getsockname fails, it throws
    // and no thread is started.
    TestServer(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname needs length to hold the size of address on entry, or it may not write the
        // port back.
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("the test server cannot listen");
        }
        // sin_port is in network byte order, so ntohs turns it into the number that clients pass
        // to htons.
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptAll(); });
    }

    // The order matters. Joining the acceptor first means connections_ and handlers_ stop growing
    // before they are walked. The handlers are joined before any descriptor is closed, so no
    // handler can still be using a descriptor number that close has freed and the system has
    // reused.
    ~TestServer() {
        // Wakes the acceptor and every handler from their blocking calls.
        shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (const int fd : connections_) {
                shutdown(fd, SHUT_RDWR);
            }
        }
        for (auto& handler : handlers_) {
            handler.join();
        }
        // No lock is taken here because the acceptor, the only writer, has been joined.
        for (const int fd : connections_) {
            close(fd);
        }
        close(listener_);
    }

    std::uint16_t port() const { return port_; }

private:
    // The loop ends on the first accept4 failure, which the destructor causes by shutting down the
    // listener. Each descriptor and its handler thread are recorded under the mutex, because the
    // destructor reads both lists.
    void acceptAll() {
        for (;;) {
            const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                return;
            }
            std::lock_guard lock(mutex_);
            connections_.push_back(fd);
            handlers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd) const {
        serveUntilEnd(fd);
        // As a server ends its side once the client ended its own; the
        // descriptor is closed with the server.
        shutdown(fd, SHUT_RDWR);
    }

    // For a one-letter name the greeting is two bytes, such as "A\n", which is what
    // Client::greeting reads. In stream mode, sending stops only when a send fails, for example
    // after a shutdown. MSG_NOSIGNAL makes a send to a closed peer return an error instead of
    // raising SIGPIPE, so the test process is not killed.
    void serveUntilEnd(int fd) const {
        const std::string greeting = name_ + "\n";
        send(fd, greeting.data(), greeting.size(), MSG_NOSIGNAL);
        // The same buffer is the stream payload of 's' bytes and the echo receive buffer.
        std::vector<char> buffer(64 * 1024, 's');
        if (kind_ == Kind::stream) {
            while (send(fd, buffer.data(), buffer.size(), MSG_NOSIGNAL) > 0) {
            }
            return;
        }
        for (;;) {
            const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
            // recv returns 0 when the client has ended its side and a negative value on an error.
            // A short send is treated as the end too, so an echo is either complete or the
            // connection stops.
            if (n <= 0 || send(fd, buffer.data(), static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) {
                return;
            }
        }
    }

    std::string name_;
    Kind kind_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread acceptor_;
    // The mutex guards connections_ and handlers_, which acceptAll fills while the destructor may
    // be shutting the server down.
    std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::thread> handlers_;
};

// A client's end of a connection through the relay.
class Client {
public:
    // Connects to 127.0.0.1:port; refused() tells whether it was refused.
    explicit Client(std::uint16_t port) {
        // connect blocks until the connection is made or fails. The errno it leaves is kept
        // because later calls would overwrite it.
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            connectError_ = errno;
        }
    }
    ~Client() { close(fd_); }

    // Only ECONNREFUSED counts, so any other connect failure gives false here as well.
    bool refused() const { return connectError_ == ECONNREFUSED; }
    int fd() const { return fd_; }

    // gtest's ASSERT macros need a void function. A fatal failure returns from write only, not
    // from the calling test, and write is also called from a writer thread.
    void write(const std::string& bytes) const {
        ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }

    // What arrives until count bytes have, the connection ends, or nothing
    // arrived for quiet.
    struct Received {
        std::string bytes;
        bool ended = false;
        int error = 0;
    };
    // Each poll waits up to quiet. A timeout or a poll failure ends the loop with ended still
    // false and whatever has arrived. recv never asks for more than is still missing, so later
    // bytes stay queued for the next read. For example, with count 4, "pi" and then "ng" take two
    // passes. A return of 0 means the peer closed (ended, error 0); a negative one records errno,
    // such as ECONNRESET.
    Received read(std::size_t count, std::chrono::milliseconds quiet = 5s) const {
        Received received;
        std::vector<char> buffer(64 * 1024);
        while (received.bytes.size() < count) {
            pollfd polled{fd_, POLLIN, 0};
            if (poll(&polled, 1, static_cast<int>(quiet.count())) <= 0) {
                break;
            }
            const ssize_t n =
                recv(fd_, buffer.data(), std::min(buffer.size(), count - received.bytes.size()), 0);
            if (n <= 0) {
                received.ended = true;
                received.error = n < 0 ? errno : 0;
                break;
            }
            received.bytes.append(buffer.data(), static_cast<std::size_t>(n));
        }
        return received;
    }

    // Two bytes are a one-letter server name and its newline.
    std::string greeting() const { return read(2).bytes; }

private:
    int fd_ = -1;
    int connectError_ = 0;
};

// --- The relay -------------------------------------------------------------

TEST(LinkRelay, NewConnectionsMeetTheModeTheLinkIsIn) {
    // All cases share one relay and run in order, so each mode is entered from the one before. The
    // last two rows check that pass and refuseNew work after a diversion. Rows with an empty
    // greeting expect refusal; their target of 0 is never read.
    TestServer server("A", TestServer::Kind::echo);
    TestServer portal("B", TestServer::Kind::echo);
    LinkRelay relay(server.port());
    struct Case {
        const char* mode;
        std::function<void()> enter;
        // Empty when the connection is refused.
        std::string greeting;
        std::uint16_t target;
    };
    const Case cases[] = {
        {"pass", [&] { relay.pass(); }, "A\n", server.port()},
        {"refuseNew", [&] { relay.refuseNew(); }, "", 0},
        {"freeze", [&] { relay.freeze(); }, "", 0},
        {"strand", [&] { relay.strand(); }, "A\n", server.port()},
        {"divert", [&] { relay.divert(portal.port()); }, "B\n", portal.port()},
        {"pass after divert", [&] { relay.pass(); }, "A\n", server.port()},
        {"refuseNew after divert", [&] { relay.refuseNew(); }, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // This is taken before the mode changes, so a refused connection must leave the count
        // unchanged.
        const auto accepted = relay.acceptedConnections();
        c.enter();
        Client client(relay.port());
        if (c.greeting.empty()) {
            EXPECT_TRUE(client.refused());
            EXPECT_EQ(relay.acceptedConnections(), accepted);
            continue;
        }
        ASSERT_FALSE(client.refused());
        EXPECT_EQ(client.greeting(), c.greeting);
        // The newest record is last, and its target is the port the relay connected this client
        // to.
        EXPECT_EQ(relay.connections().back().target, c.target);
    }
}

TEST(LinkRelay, OpenConnectionsGoOnUnlessTheLinkFreezes) {
    TestServer server("A", TestServer::Kind::echo);
    TestServer portal("B", TestServer::Kind::echo);
    struct Case {
        const char* mode;
        std::function<void(LinkRelay&)> enter;
        bool passes;
    };
    const Case cases[] = {
        {"pass", [](LinkRelay& relay) { relay.pass(); }, true},
        {"refuseNew", [](LinkRelay& relay) { relay.refuseNew(); }, true},
        {"divert", [&](LinkRelay& relay) { relay.divert(portal.port()); }, true},
        {"freeze", [](LinkRelay& relay) { relay.freeze(); }, false},
        {"strand", [](LinkRelay& relay) { relay.strand(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // There is a fresh relay per case, so connections().front() is this client's connection.
        LinkRelay relay(server.port());
        Client client(relay.port());
        ASSERT_EQ(client.greeting(), "A\n");
        c.enter(relay);
        client.write("ping");
        // When no echo is expected, only 500 ms of silence is awaited, which keeps frozen cases
        // short.
        const auto echoed = client.read(4, c.passes ? 5s : 500ms);
        EXPECT_EQ(echoed.bytes, c.passes ? "ping" : "");
        // Even when nothing arrives, the connection must not have ended.
        EXPECT_FALSE(echoed.ended);
        if (!c.passes) {
            // The link comes back: what waited goes through, the connection
            // was never closed.
            relay.pass();
            EXPECT_EQ(client.read(4).bytes, "ping");
        }
        // Still to the server it first went to.
        EXPECT_EQ(relay.connections().front().target, server.port());
    }
}

TEST(LinkRelay, CountsTheBytesOfEachConnectionAndTheirSum) {
    TestServer server("A", TestServer::Kind::echo);
    LinkRelay relay(server.port());
    // The sizes are 1 MiB, 100 KiB and a single byte, one connection each, made one after another.
    const std::size_t sizes[] = {1024 * 1024, 100 * 1024, 1};
    for (const auto size : sizes) {
        // The client goes out of scope at the end of each pass, which closes its side. The echo
        // server then ends its own side, so every connection should end up closed.
        Client client(relay.port());
        ASSERT_EQ(client.greeting(), "A\n");
        // Sent while the echo is read, or both ends would wait on full buffers.
        const std::string payload(size, 'x');
        std::thread writer([&] { client.write(payload); });
        const auto echoed = client.read(size);
        writer.join();
        EXPECT_EQ(echoed.bytes.size(), size);
    }
    // waitFor evaluates the predicate on the relay's connection records until it holds or gives
    // up; the closes reach the relay asynchronously.
    ASSERT_TRUE(relay.waitFor([](const auto& connections) {
        return std::ranges::none_of(connections, [](const auto& c) { return c.open; });
    })) << "the relay keeps connections open that both ends closed";
    const auto connections = relay.connections();
    ASSERT_EQ(connections.size(), std::size(sizes));
    EXPECT_EQ(relay.acceptedConnections(), std::size(sizes));
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < connections.size(); ++i) {
        // Connection numbers start at 1 and follow the order of acceptance.
        EXPECT_EQ(connections[i].number, i + 1);
        EXPECT_EQ(connections[i].bytesFromClient, sizes[i]);
        EXPECT_EQ(connections[i].bytesToClient, sizes[i] + 2) << "the greeting and the echo";
        total += connections[i].bytesToClient;
    }
    // For example, with the three sizes the relay sends 1048578 + 102402 + 3 bytes to clients.
    EXPECT_EQ(relay.bytesToClient(), total);
    // Each connection sends its payload and receives payload plus the 2-byte greeting, so what
    // came from clients is the total minus 2 per connection.
    EXPECT_EQ(relay.bytesFromClient(), total - 2 * std::size(sizes));
}

TEST(LinkRelay, AFrozenStreamStopsAtWhatTheRelayHadSent) {
    TestServer server("A", TestServer::Kind::stream);
    LinkRelay relay(server.port());
    Client client(relay.port());
    // The first mebibyte includes the greeting; the stream server keeps the relay busy while it is
    // read.
    std::uint64_t received = client.read(1024 * 1024).bytes.size();
    ASSERT_EQ(received, 1024u * 1024u);

    relay.freeze();
    // This snapshot comes after freeze returned, so any later growth would mean the relay kept
    // forwarding.
    const auto sent = relay.bytesToClient();
    // What was already in the client's socket still comes, then nothing.
    for (;;) {
        const auto more = client.read(1024 * 1024, 500ms);
        EXPECT_FALSE(more.ended);
        if (more.bytes.empty()) {
            break;
        }
        received += more.bytes.size();
    }
    // Equality shows that bytesToClient counts exactly what reached the client's socket, no more
    // and no less.
    EXPECT_EQ(received, sent) << "the client got bytes the relay did not count";
    // The pause gives a relay that was still forwarding time to show it in its counter.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(relay.bytesToClient(), sent);

    relay.pass();
    // After pass the stream resumes on the same connection.
    EXPECT_EQ(client.read(64 * 1024).bytes.size(), 64u * 1024u);
    // Counted just after the relay wrote them, which the client may see first.
    EXPECT_TRUE(relay.waitForBytesToClient(sent + 64 * 1024));
}

TEST(LinkRelay, ResetOpenResetsTheClientAndKeepsTheMode) {
    TestServer server("A", TestServer::Kind::echo);
    LinkRelay relay(server.port());
    Client open(relay.port());
    ASSERT_EQ(open.greeting(), "A\n");
    // Only the open connection is reset. The mode stays as it was, so the next client still
    // reaches the server.
    relay.resetOpen();
    const auto after = open.read(1);
    EXPECT_TRUE(after.ended);
    // ECONNRESET, not an orderly end (error 0), is what tells a reset apart from a close.
    EXPECT_EQ(after.error, ECONNRESET);
    EXPECT_FALSE(relay.connections().front().open);

    Client next(relay.port());
    EXPECT_EQ(next.greeting(), "A\n");
}

TEST(LinkRelay, AServerThatRefusesResetsTheClient) {
    // freeLoopbackPort supplies the target port, and no TestServer is started on it. The relay
    // still accepts the client, and its failure to reach the target shows up as a reset rather
    // than a refusal.
    LinkRelay relay(testing_support::freeLoopbackPort());
    Client client(relay.port());
    ASSERT_FALSE(client.refused()) << "the relay itself listens";
    const auto received = client.read(1);
    EXPECT_TRUE(received.ended);
    EXPECT_EQ(received.error, ECONNRESET);
}

TEST(LinkRelay, ItsEndEndsEvenFrozenConnections) {
    TestServer server("A", TestServer::Kind::stream);
    // The optional lets the test destroy the relay in the middle of the test and time how long
    // that takes.
    std::optional<LinkRelay> relay(std::in_place, server.port());
    Client client(relay->port());
    ASSERT_EQ(client.greeting(), "A\n");
    relay->freeze();
    const auto start = std::chrono::steady_clock::now();
    // This destroys the relay while the connection is frozen; it must finish in under 2 s.
    relay.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // The client reads what was buffered, then the end.
    Client::Received received;
    // Each read may return buffered stream bytes. The loop stops at the end, or when 2 s pass with
    // nothing.
    do {
        received = client.read(1024 * 1024, 2s);
    } while (!received.ended && !received.bytes.empty());
    EXPECT_TRUE(received.ended);
}

TEST(LinkRelay, AFixedPortIsKeptWhileItRefuses) {
    TestServer server("A", TestServer::Kind::echo);
    const auto port = testing_support::freeLoopbackPort();
    // The second argument fixes the listening port instead of letting the relay choose one.
    LinkRelay relay(server.port(), port);
    EXPECT_EQ(relay.port(), port);
    relay.refuseNew();
    // The temporary Client is closed at the end of each statement.
    EXPECT_TRUE(Client(port).refused());
    relay.pass();
    EXPECT_EQ(Client(port).greeting(), "A\n");
}

// --- The buses -------------------------------------------------------------

// Signals a QtDBus client receives.
class SignalRecorder : public QObject {
    Q_OBJECT
public:
    // Each vector keeps the arguments of one signal in order of arrival, and tests clear them
    // between steps.
    std::vector<QVariantMap> changes;
    std::vector<uint> states;
    std::vector<bool> sleeps;

public slots:
    // The interface name and the list of invalidated properties are not kept; only the changed
    // values are.
    void propertiesChanged(const QString&, const QVariantMap& changed, const QStringList&) {
        changes.push_back(changed);
    }
    void stateChanged(uint state) { states.push_back(state); }
    void prepareForSleep(bool goingToSleep) { sleeps.push_back(goingToSleep); }
};

// A program's connection to one of the fixtures' buses.
class BusClient {
public:
    // Each instance gets its own connection name from the counter, because connectToBus with a
    // name already in use returns that existing connection. The name is also what
    // disconnectFromBus uses to drop this connection when the client is destroyed.
    explicit BusClient(const std::string& address)
        : name_(QStringLiteral("network-fixtures-client-%1").arg(++count_)),
          connection_(QDBusConnection::connectToBus(QString::fromStdString(address), name_)) {}
    ~BusClient() { QDBusConnection::disconnectFromBus(name_); }

    // These operators give direct access to the QDBusConnection, for example
    // client->isConnected().
    QDBusConnection& operator*() { return connection_; }
    QDBusConnection* operator->() { return &connection_; }

    // Subscribes, and makes sure the bus applies the subscription before the
    // test makes a service send anything: the bus handles a connection's
    // messages in order, so a round trip after it is enough.
    void subscribe(const char* service, const char* path, const char* interface, const char* name,
                   QObject* receiver, const char* slot) {
        // A failed connect ends only this function; the round trip that follows is still made.
        ASSERT_TRUE(connection_.connect(service, path, interface, name, receiver, slot));
        connection_.interface()->isServiceRegistered(service);
    }

    // The call blocks until a reply or an error arrives, and both come back as a QDBusMessage, so
    // callers check type().
    QDBusMessage call(const char* service, const char* path, const char* interface,
                      const char* method, const QVariantList& arguments = {}) {
        auto message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return connection_.call(message);
    }

private:
    // The counter makes every name in the process different, across tests as well.
    static inline int count_ = 0;
    QString name_;
    QDBusConnection connection_;
};

constexpr auto networkManager = "org.freedesktop.NetworkManager";
constexpr auto networkManagerPath = "/org/freedesktop/NetworkManager";
constexpr auto properties = "org.freedesktop.DBus.Properties";

TEST(SystemBusFixture, NetworkManagerChangesReachAQtClientAsTheyHappen) {
    SystemBus bus;
    BusClient client(bus.address());
    ASSERT_TRUE(client->isConnected());
    SignalRecorder recorder;
    client.subscribe(networkManager, networkManagerPath, properties, "PropertiesChanged", &recorder,
                     SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    client.subscribe(networkManager, networkManagerPath, networkManager, "StateChanged", &recorder,
                     SLOT(stateChanged(uint)));
    EXPECT_EQ(bus.networkState(), SystemBus::NetworkState::connectedGlobal);
    EXPECT_EQ(bus.connectivity(), SystemBus::Connectivity::full);

    using State = SystemBus::NetworkState;
    using Connectivity = SystemBus::Connectivity;
    // In order: each step changes what the one before left.
    struct Step {
        const char* name;
        State state;
        Connectivity connectivity;
    };
    const Step steps[] = {
        {"cable out", State::disconnected, Connectivity::none},
        {"connecting", State::connecting, Connectivity::none},
        {"captive portal", State::connectedSite, Connectivity::portal},
        {"signed in, still checking", State::connectedSite, Connectivity::limited},
        {"online", State::connectedGlobal, Connectivity::full},
        {"asleep", State::asleep, Connectivity::none},
        {"awake", State::connectedGlobal, Connectivity::full},
    };
    // These track what the previous step left, so each step's expected changes can be worked out
    // against them.
    State state = State::connectedGlobal;
    Connectivity connectivity = Connectivity::full;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        recorder.changes.clear();
        recorder.states.clear();
        bus.setNetwork(step.state, step.connectivity);
        // For example, "signed in, still checking" keeps connectedSite. No StateChanged is then
        // expected, and PropertiesChanged should hold only Connectivity.
        const bool stateChanges = step.state != state;
        // A bool compared with a size means waiting for exactly one StateChanged, or none.
        ASSERT_TRUE(testing_support::runMainQueueUntil(
            [&] { return !recorder.changes.empty() && recorder.states.size() == stateChanges; }));
        // One PropertiesChanged with exactly what changed.
        testing_support::drainMainQueue();
        ASSERT_EQ(recorder.changes.size(), 1u);
        const auto& changed = recorder.changes.front();
        EXPECT_EQ(changed.contains("State"), stateChanges);
        EXPECT_EQ(changed.contains("Connectivity"), step.connectivity != connectivity);
        if (stateChanges) {
            EXPECT_EQ(changed.value("State").toUInt(), static_cast<uint>(step.state));
            EXPECT_EQ(recorder.states, std::vector<uint>{static_cast<uint>(step.state)});
        }
        EXPECT_EQ(bus.networkState(), step.state);
        EXPECT_EQ(bus.connectivity(), step.connectivity);
        state = step.state;
        connectivity = step.connectivity;
    }
}

TEST(SystemBusFixture, WifiTakesOverFromEthernetAsANewPrimaryConnection) {
    SystemBus bus;
    BusClient client(bus.address());
    SignalRecorder recorder;
    client.subscribe(networkManager, networkManagerPath, properties, "PropertiesChanged", &recorder,
                     SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    const auto ethernet = bus.primaryConnection();
    ASSERT_NE(ethernet, "/");

    // This reads the active connection's Devices property, a variant holding an array of object
    // paths that is taken apart with QDBusArgument. It returns 0 when the list is empty, otherwise
    // the DeviceType of the first device. Both branches yield an unsigned value.
    const auto deviceTypeOf = [&](const std::string& connection) {
        const auto devices =
            client.call(networkManager, connection.c_str(), properties, "Get",
                        {"org.freedesktop.NetworkManager.Connection.Active", "Devices"});
        const auto list =
            devices.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
        QList<QDBusObjectPath> paths;
        list >> paths;
        if (paths.isEmpty()) {
            return 0u;
        }
        return client
            .call(networkManager, paths.front().path().toUtf8().constData(), properties, "Get",
                  {"org.freedesktop.NetworkManager.Device", "DeviceType"})
            .arguments()
            .value(0)
            .value<QDBusVariant>()
            .variant()
            .toUInt();
    };
    EXPECT_EQ(deviceTypeOf(ethernet), 1u) << "NM_DEVICE_TYPE_ETHERNET";

    struct Case {
        SystemBus::ConnectionType type;
        const char* typeName;
        // NMDeviceType of the device behind it.
        uint deviceType;
    };
    const Case cases[] = {
        {SystemBus::ConnectionType::wifi, "802-11-wireless", 2},
        {SystemBus::ConnectionType::ethernet, "802-3-ethernet", 1},
        {SystemBus::ConnectionType::none, "", 0},
    };
    // The cases run in order: Wi-Fi takes over from the starting Ethernet, Ethernet comes back,
    // then there is no connection at all.
    auto previous = ethernet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeName);
        recorder.changes.clear();
        const auto primary = bus.switchPrimaryConnection(c.type);
        EXPECT_NE(primary, previous) << "a new connection is a new path";
        EXPECT_EQ(bus.primaryConnection(), primary);
        ASSERT_TRUE(testing_support::runMainQueueUntil([&] {
            return std::ranges::any_of(
                recorder.changes, [](const auto& c) { return c.contains("PrimaryConnection"); });
        }));
        // Dereferencing is only reached after the wait above found such a change.
        const auto changed = *std::ranges::find_if(
            recorder.changes, [](const auto& c) { return c.contains("PrimaryConnection"); });
        EXPECT_EQ(changed.value("PrimaryConnection").value<QDBusObjectPath>().path().toStdString(),
                  primary);
        EXPECT_EQ(changed.value("PrimaryConnectionType").toString().toStdString(), c.typeName);
        if (c.deviceType != 0) {
            EXPECT_EQ(deviceTypeOf(primary), c.deviceType);
        } else {
            // With no primary connection, its path is "/" and its type name is empty.
            EXPECT_EQ(primary, "/");
        }
        // The connection that was primary is gone from the bus.
        const auto gone = client.call(networkManager, previous.c_str(), properties, "GetAll",
                                      {"org.freedesktop.NetworkManager.Connection.Active"});
        // Asking for the old path's properties must fail, since its object is no longer exported.
        EXPECT_EQ(gone.type(), QDBusMessage::ErrorMessage) << previous;
        previous = primary;
    }
}

TEST(SystemBusFixture, NetworkManagerCanLeaveTheBusAndComeBack) {
    SystemBus bus;
    BusClient client(bus.address());
    bus.stopNetworkManager();
    // isServiceRegistered returns a reply, so value() waits for the bus's answer.
    EXPECT_FALSE(client->interface()->isServiceRegistered(networkManager).value());
    bus.startNetworkManager();
    EXPECT_TRUE(client->interface()->isServiceRegistered(networkManager).value());
    // After a restart, the state matches what a fresh bus reports.
    EXPECT_EQ(bus.networkState(), SystemBus::NetworkState::connectedGlobal);
}

// Qt's own reader of NetworkManager, which a program may use instead of
// talking to it: it finds the system bus through DBUS_SYSTEM_BUS_ADDRESS when it
// first needs it, once per process (ctest runs each test in its own).
TEST(SystemBusFixture, QtsNetworkInformationFollowsTheMock) {
    SystemBus bus;
    // This must be set before the backend is loaded, since Qt reads it only once per process.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", QByteArray::fromStdString(bus.address()));
    ASSERT_TRUE(QNetworkInformation::loadBackendByName(u"networkmanager"));
    auto* information = QNetworkInformation::instance();
    EXPECT_EQ(information->reachability(), QNetworkInformation::Reachability::Online);
    // The medium reported at first comes from the Ethernet primary connection the bus starts with.
    EXPECT_EQ(information->transportMedium(), QNetworkInformation::TransportMedium::Ethernet);

    bus.setNetwork(SystemBus::NetworkState::disconnected, SystemBus::Connectivity::none);
    EXPECT_TRUE(testing_support::runMainQueueUntil([&] {
        return information->reachability() == QNetworkInformation::Reachability::Disconnected;
    }));
    bus.setNetwork(SystemBus::NetworkState::connectedSite, SystemBus::Connectivity::portal);
    EXPECT_TRUE(
        testing_support::runMainQueueUntil([&] { return information->isBehindCaptivePortal(); }));
    // Switching to Wi-Fi must change the reported medium without any reload.
    bus.switchPrimaryConnection(SystemBus::ConnectionType::wifi);
    EXPECT_TRUE(testing_support::runMainQueueUntil([&] {
        return information->transportMedium() == QNetworkInformation::TransportMedium::WiFi;
    }));
    // Unsetting the variable keeps it from leaking into anything else run later in this process.
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

constexpr auto logind = "org.freedesktop.login1";
constexpr auto logindPath = "/org/freedesktop/login1";
constexpr auto logindManager = "org.freedesktop.login1.Manager";

// logind's Inhibit as a program calls it: the lock is the descriptor.
std::optional<QDBusUnixFileDescriptor> inhibit(BusClient& client, const char* what,
                                               const char* mode, QString* error = nullptr) {
    // The arguments are, in order, what, who, why and mode. The who and why values here are what
    // the inhibitor test compares.
    const auto reply = client.call(logind, logindPath, logindManager, "Inhibit",
                                   {what, "tavo-test", "Downloading Tavo", mode});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        if (error != nullptr) {
            *error = reply.errorName();
        }
        return std::nullopt;
    }
    // The descriptor is the lock. Dropping the last copy of it closes it, which releases the
    // inhibitor.
    return reply.arguments().value(0).value<QDBusUnixFileDescriptor>();
}

TEST(SystemBusFixture, AnInhibitorIsHeldWhileItsDescriptorIsOpen) {
    SystemBus bus;
    BusClient client(bus.address());
    EXPECT_TRUE(bus.inhibitors().empty());

    // The colon joins the two kinds of inhibition into one request.
    auto lock = inhibit(client, "sleep:idle", "block");
    ASSERT_TRUE(lock && lock->isValid());
    const auto held = bus.inhibitors();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].what, "sleep:idle");
    EXPECT_EQ(held[0].mode, "block");
    EXPECT_EQ(held[0].who, "tavo-test");
    EXPECT_EQ(held[0].why, "Downloading Tavo");
    // uid and pid are those of the test process that made the call.
    EXPECT_EQ(held[0].uid, geteuid());
    EXPECT_EQ(held[0].pid, static_cast<std::uint32_t>(getpid()));

    lock.reset();
    // The release is seen after the call returns, so this waits. The logind log is printed if the
    // wait fails.
    EXPECT_TRUE(bus.waitForInhibitors([](const auto& held) { return held.empty(); }))
        << bus.logindLog();
    // inhibitorsTaken keeps released inhibitors too, with held set to false.
    const auto taken = bus.inhibitorsTaken();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_FALSE(taken[0].held);
    EXPECT_EQ(taken[0].what, "sleep:idle");
}

TEST(SystemBusFixture, InhibitRefusesWhatLogindRefuses) {
    SystemBus bus;
    BusClient client(bus.address());
    struct Case {
        const char* what;
        const char* mode;
        bool accepted;
    };
    // Only the first two rows are expected to succeed. The rest change one thing each: a comma as
    // separator, an empty what, an unknown kind, idle with delay, or an unknown mode.
    const Case cases[] = {
        {"sleep:idle", "block", true},  {"sleep", "delay", true},
        {"sleep,idle", "block", false}, {"", "block", false},
        {"sleep:nap", "block", false},  {"idle", "delay", false},
        {"sleep", "forever", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.mode);
        QString error;
        // An accepted lock is dropped again at the end of the pass, so the inhibitors do not pile
        // up.
        const auto lock = inhibit(client, c.what, c.mode, &error);
        EXPECT_EQ(lock.has_value(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(error, "org.freedesktop.DBus.Error.InvalidArgs");
        }
    }
}

TEST(SystemBusFixture, PrepareForSleepReachesASubscriber) {
    SystemBus bus;
    BusClient client(bus.address());
    SignalRecorder recorder;
    client.subscribe(logind, logindPath, logindManager, "PrepareForSleep", &recorder,
                     SLOT(prepareForSleep(bool)));
    bus.prepareForSleep(true);
    // Each wait checks the count, so a lost or duplicated signal shows up here.
    ASSERT_TRUE(testing_support::runMainQueueUntil([&] { return recorder.sleeps.size() == 1; }));
    bus.prepareForSleep(false);
    ASSERT_TRUE(testing_support::runMainQueueUntil([&] { return recorder.sleeps.size() == 2; }));
    // The order must be kept: going to sleep first, then waking.
    EXPECT_EQ(recorder.sleeps, (std::vector<bool>{true, false}));
}

// The programs under test may run as another user than the tests (see
// SessionUser), and find the system bus through DBUS_SYSTEM_BUS_ADDRESS.
TEST(SystemBusFixture, AProgramOfTheSessionUserFindsItThroughTheEnvironment) {
    SystemBus bus;
    QProcess gdbus;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SYSTEM_BUS_ADDRESS", QString::fromStdString(bus.address()));
    gdbus.setProcessEnvironment(environment);
    // The process's environment must be set before adopt and start, since QProcess uses it only
    // when the process starts.
    e2e::SessionUser::adopt(gdbus);
    gdbus.start("gdbus",
                {"call", "--system", "--dest", networkManager, "--object-path", networkManagerPath,
                 "--method", "org.freedesktop.DBus.Properties.Get", networkManager, "State"});
    // The wait is capped at 20 s, after which the assertion fails.
    ASSERT_TRUE(gdbus.waitForFinished(20000));
    // gdbus prints the reply in GVariant text form with a trailing newline, which trimmed()
    // removes. stderr is shown if they differ.
    EXPECT_EQ(gdbus.readAllStandardOutput().trimmed(), "(<uint32 70>,)")
        << gdbus.readAllStandardError().toStdString();
}

TEST(SystemBusFixture, AnAddressWithoutABusFindsNone) {
    BusClient client(SystemBus::unreachableAddress());
    // Connecting fails without an exception; isConnected is the only sign of it.
    EXPECT_FALSE(client->isConnected());
}

// --- The desktop portal ----------------------------------------------------

TEST(DesktopPortalFixture, AnInhibitionLastsUntilClosedOrItsCallerLeaves) {
    e2e::DesktopPortal portal;
    // The lambda sends an empty parent window, the suspend and idle flags, and the reason in the
    // options. It returns the handle path from the reply, or an empty string if there is no reply.
    const auto inhibitFrom = [](BusClient& client, const char* reason) {
        const auto reply =
            client.call("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                        "org.freedesktop.portal.Inhibit", "Inhibit",
                        {"", uint(e2e::DesktopPortal::suspend | e2e::DesktopPortal::idle),
                         QVariantMap{{"reason", reason}}});
        return reply.arguments().value(0).value<QDBusObjectPath>().path().toStdString();
    };
    {
        BusClient closing(portal.address());
        const auto handle = inhibitFrom(closing, "Downloading Tavo");
        const auto held = portal.inhibitions();
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held[0].handle, handle);
        // 12 is the value of the suspend|idle flags sent above, read back as a plain number.
        EXPECT_EQ(held[0].flags, 12u);
        EXPECT_EQ(held[0].reason, "Downloading Tavo");
        // The sender is recorded as the caller's unique bus name.
        EXPECT_EQ(held[0].sender, closing->baseService().toStdString());

        const auto closed = closing.call("org.freedesktop.portal.Desktop", handle.c_str(),
                                         "org.freedesktop.portal.Request", "Close");
        EXPECT_EQ(closed.type(), QDBusMessage::ReplyMessage);
        // This is checked right after the reply, with no wait, so Close must have taken effect
        // before the portal answered.
        EXPECT_TRUE(portal.inhibitions().empty());
    }
    {
        // This client never closes its handle. Leaving the scope disconnects it from the bus, and
        // only that can end its inhibition.
        BusClient leaving(portal.address());
        inhibitFrom(leaving, "Unpacking Tavo");
        EXPECT_EQ(portal.inhibitions().size(), 1u);
    }
    // The portal learns of the caller's departure asynchronously, so this waits. The log is
    // printed if the wait fails.
    EXPECT_TRUE(portal.waitForInhibitions([](const auto& held) { return held.empty(); }))
        << portal.log();
}

} // namespace

#include "NetworkFixturesTest.moc"
