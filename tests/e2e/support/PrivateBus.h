#pragma once

#include <QProcess>
#include <filesystem>
#include <string>

namespace e2e {

// A dbus-daemon of the tests' own, with a configuration that lets any user
// connect, own any name and call anything, and that starts no service on
// demand: a name nobody owns is unknown at once, as on a machine without that
// service. A system bus authenticates as the machine's does. It listens on a
// socket in a folder of its own that every user can reach (the programs under
// test may run as another user, see SessionUser), and ends with the object.
class PrivateBus {
public:
    enum class Kind { system, session };

    // Takes clients once the constructor returns. Throws when it cannot start.
    explicit PrivateBus(Kind kind);
    ~PrivateBus();

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // The value of DBUS_SYSTEM_BUS_ADDRESS or DBUS_SESSION_BUS_ADDRESS for
    // the bus's clients.
    const std::string& address() const { return address_; }

private:
    std::filesystem::path folder_;
    QProcess process_;
    std::string address_;
};

} // namespace e2e
