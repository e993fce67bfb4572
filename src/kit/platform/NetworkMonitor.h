#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kit {

// What the system reports of the network. Only a positive report counts: a
// machine without a network service on its bus is "unknown", and requests run
// there as they always have.
struct NetworkStatus {
    enum class Reachability {
        // No report: nothing is held back.
        unknown,
        // No connection at all: disconnected, asleep, or still connecting.
        offline,
        // Connected, but a captive portal (a hotel's or an airport's sign-in
        // page) answers every request until the person signs in.
        portal,
        // Some connection: to the internet, or only to the local network or
        // site (a mirror may sit there).
        online,
    };

    Reachability reachability = Reachability::unknown;
    // The connection that carries the default route, as an opaque name; empty
    // when there is none or nothing is known. A new one (Wi-Fi taking over from
    // Ethernet, a VPN coming up) means new routes and maybe a new proxy.
    std::string primaryConnection;
    // How the system put it, for the log ("state 70, connectivity 4").
    std::string detail;

    // Requests cannot reach a server now, by the system's own word.
    bool holdsBack() const {
        return reachability == Reachability::offline || reachability == Reachability::portal;
    }
    // For the log: "offline (state 20, connectivity 1)".
    std::string description() const;

    friend bool operator==(const NetworkStatus&, const NetworkStatus&) = default;
};

const char* toString(NetworkStatus::Reachability reachability);

// Follows the system's view of the network.
//
// Linux: NetworkManager on the system bus (NetworkManagerMonitor). On macOS the
// same would come from Network.framework's path monitor: nw_path_monitor's
// status (satisfied, unsatisfied, requiresConnection) for the reachability, a
// captive portal from the system's own probe, and a change of the path's
// interfaces or gateways for a new primary connection.
class NetworkMonitor {
public:
    virtual ~NetworkMonitor() = default;

    // Main thread.
    virtual NetworkStatus status() const = 0;
    // Called on the main thread after each change of the status.
    virtual void setChangeHandler(std::function<void(const NetworkStatus&)> handler) = 0;
};

// The system's monitor: NetworkManager's where it is on the system bus, else
// one that always says "unknown". Made on the main thread.
std::shared_ptr<NetworkMonitor> makeSystemNetworkMonitor();

} // namespace kit
