#pragma once

#include <QProcess>
#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace e2e {

// A D-Bus session bus of the tests' own for the session's user (see
// SessionUser), as a desktop session has one: programs given its address as
// DBUS_SESSION_BUS_ADDRESS find there the services a desktop offers, started
// on their first call. The accessibility bus is one of them: the first program
// that asks for it starts the AT-SPI bus launcher, which starts the
// accessibility bus and its registry. Everything ends with the bus.
class SessionBus {
public:
    // Why a session bus with the accessibility services cannot be had on this
    // machine (a part that is not installed); none when it can.
    static std::optional<std::string> missingPart();

    // Starts the bus; what went wrong when it did not start.
    static std::expected<std::unique_ptr<SessionBus>, std::string>
    start(const QProcessEnvironment& environment);

    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // The value of DBUS_SESSION_BUS_ADDRESS for the bus's clients.
    const std::string& address() const { return address_; }

private:
    SessionBus() = default;

    QProcess process_;
    std::string address_;
};

} // namespace e2e
