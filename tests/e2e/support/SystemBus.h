#pragma once

#include "e2e/support/BusMock.h"
#include "e2e/support/PrivateBus.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// A D-Bus system bus of the tests' own, with NetworkManager and
// systemd-logind on it (python-dbusmock, from networkmanager_mock.py and
// logind_mock.py beside this file). A program given address() as
// DBUS_SYSTEM_BUS_ADDRESS finds them there; nothing of it reaches the
// machine's own system bus. Every call below returns once the service has
// done it and sent its signals.
class SystemBus {
public:
    // NetworkManager's NMState.
    enum class NetworkState : std::uint32_t {
        asleep = 10,
        disconnected = 20,
        disconnecting = 30,
        connecting = 40,
        connectedLocal = 50,
        connectedSite = 60,
        connectedGlobal = 70,
    };
    // NetworkManager's NMConnectivityState.
    enum class Connectivity : std::uint32_t {
        unknown = 0,
        none = 1,
        portal = 2,
        limited = 3,
        full = 4,
    };
    enum class ConnectionType { none, ethernet, wifi };

    // An inhibitor as logind lists it.
    struct Inhibitor {
        std::string what;
        std::string who;
        std::string why;
        std::string mode;
        std::uint32_t uid = 0;
        std::uint32_t pid = 0;
        // Whether its file descriptor is still open somewhere.
        bool held = true;
    };

    // Starts the bus and both services; the network is connected (70) with
    // full connectivity on Ethernet. Throws when a part does not start.
    SystemBus();
    ~SystemBus();

    SystemBus(const SystemBus&) = delete;
    SystemBus& operator=(const SystemBus&) = delete;

    const std::string& address() const { return bus_.address(); }
    // An address where no bus listens, for a program that must find no
    // system bus at all (and not the machine's).
    static std::string unreachableAddress();

    // NetworkManager. Sets State and Connectivity: one PropertiesChanged with
    // those that changed, then StateChanged if the state did.
    void setNetwork(NetworkState state, Connectivity connectivity);
    NetworkState networkState() const;
    Connectivity connectivity() const;
    // Makes a new active connection of the type the primary one (none: no
    // primary connection); the old primary one goes away. PrimaryConnection,
    // PrimaryConnectionType and ActiveConnections change in one
    // PropertiesChanged. Returns the new path ("/" for none).
    std::string switchPrimaryConnection(ConnectionType type);
    std::string primaryConnection() const;
    // NetworkManager quits (its name leaves the bus), or starts again as it
    // starts (connected, on Ethernet).
    void stopNetworkManager();
    void startNetworkManager();

    // logind. Sends PrepareForSleep(goingToSleep).
    void prepareForSleep(bool goingToSleep);
    // The inhibitors held now, as ListInhibitors gives them.
    std::vector<Inhibitor> inhibitors() const;
    // Every inhibitor handed out, in order, held or released since.
    std::vector<Inhibitor> inhibitorsTaken() const;
    // Waits until the inhibitors held satisfy the condition; whether they did.
    bool waitForInhibitors(const std::function<bool(const std::vector<Inhibitor>&)>& condition,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // What each service answered and sent, for messages of failed tests.
    std::string networkManagerLog();
    std::string logindLog();

private:
    const BusMock& networkManager() const;

    PrivateBus bus_;
    std::unique_ptr<BusMock> networkManager_;
    // What NetworkManagers that were stopped logged.
    std::string pastNetworkManagerLog_;
    std::unique_ptr<BusMock> logind_;
};

} // namespace e2e
