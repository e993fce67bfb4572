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

// The desktop portal's Inhibit on a session bus (python-dbusmock, from
// portal_mock.py beside this file): on a session bus of its own, or on one
// the test already runs (a SessionBus's address). A program given address() as
// DBUS_SESSION_BUS_ADDRESS finds org.freedesktop.portal.Desktop there.
class DesktopPortal {
public:
    // The portal's Inhibit flags.
    static constexpr std::uint32_t logout = 1;
    static constexpr std::uint32_t userSwitch = 2;
    static constexpr std::uint32_t suspend = 4;
    static constexpr std::uint32_t idle = 8;

    struct Inhibition {
        // The Request object the caller closes to end it.
        std::string handle;
        // The caller's unique name on the bus.
        std::string sender;
        std::string window;
        std::uint32_t flags = 0;
        std::string reason;
    };

    // Throws when the bus or the portal does not start.
    explicit DesktopPortal(const std::string& sessionBusAddress = {});
    ~DesktopPortal();

    DesktopPortal(const DesktopPortal&) = delete;
    DesktopPortal& operator=(const DesktopPortal&) = delete;

    const std::string& address() const { return address_; }

    // The inhibitions held now: until their caller closes them or leaves.
    std::vector<Inhibition> inhibitions() const;
    bool waitForInhibitions(const std::function<bool(const std::vector<Inhibition>&)>& condition,
                            std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    std::string log();

private:
    std::unique_ptr<PrivateBus> bus_;
    std::string address_;
    std::unique_ptr<BusMock> portal_;
};

} // namespace e2e
