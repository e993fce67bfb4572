#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QVariant>
#include <filesystem>
#include <string>

namespace e2e {

// A service played by python-dbusmock on a bus of the tests (a PrivateBus),
// from a template: one of ours beside this file (networkmanager_mock.py and
// the like) or one of dbusmock's by name. It owns the template's name once the
// constructor returns and ends with the object. The test reaches it through a
// connection of its own to the same bus.
class BusMock {
public:
    // Throws when the mock does not start, with what it said.
    BusMock(const std::string& busAddress, bool systemBus, const std::string& templateName,
            const std::string& serviceName);
    ~BusMock();

    BusMock(const BusMock&) = delete;
    BusMock& operator=(const BusMock&) = delete;

    // Calls a method of the service and waits for its answer; throws when the
    // answer is an error.
    QDBusMessage call(const std::string& path, const std::string& interface,
                      const std::string& method, const QVariantList& arguments = {}) const;
    // A property of the service, read through org.freedesktop.DBus.Properties.
    QVariant property(const std::string& path, const std::string& interface,
                      const std::string& name) const;

    // Every call it answered and every signal it sent, one a line, and what
    // the program printed besides (its errors).
    std::string log();

    // The path of one of our templates.
    static std::string ourTemplate(const std::string& fileName);

private:
    std::string serviceName_;
    QString connectionName_;
    QDBusConnection connection_;
    QProcess process_;
    std::string output_;
};

} // namespace e2e
