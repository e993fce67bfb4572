/*
 * Provides the desktop portal as a dbusmock service, either on a private session bus that it
 * starts itself or on a bus whose address the caller gives. inhibitions() asks the mock, through
 * its Inhibitions method, for the current list and decodes it. waitForInhibitions() polls that
 * list until a condition holds. The portal must stop before the bus it runs on does.
 */
#include "e2e/support/DesktopPortal.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <thread>

namespace e2e {

DesktopPortal::DesktopPortal(const std::string& sessionBusAddress) {
    // An empty address means no bus was given, so the portal gets a private session bus that this
    // object owns.
    if (sessionBusAddress.empty()) {
        bus_ = std::make_unique<PrivateBus>(PrivateBus::Kind::session);
        address_ = bus_->address();
    } else {
        address_ = sessionBusAddress;
    }
    portal_ = std::make_unique<BusMock>(address_, false, BusMock::ourTemplate("portal_mock.py"),
                                        "org.freedesktop.portal.Desktop");
}

DesktopPortal::~DesktopPortal() {
    // The portal leaves before its bus ends.
    portal_.reset();
}

std::vector<DesktopPortal::Inhibition> DesktopPortal::inhibitions() const {
    const auto reply = portal_->call("/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Mock",
                                     "Inhibitions");
    std::vector<Inhibition> inhibitions;
    // The reply holds an array of structures, each an object path followed by a sender, a window,
    // a uint flags and a reason; they are read in that order.
    const auto list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QDBusObjectPath handle;
        QString sender, window, reason;
        uint flags = 0;
        list.beginStructure();
        list >> handle >> sender >> window >> flags >> reason;
        list.endStructure();
        inhibitions.push_back({handle.path().toStdString(), sender.toStdString(),
                               window.toStdString(), flags, reason.toStdString()});
    }
    list.endArray();
    return inhibitions;
}

bool DesktopPortal::waitForInhibitions(
    const std::function<bool(const std::vector<Inhibition>&)>& condition,
    std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The condition is checked before the deadline, so it is always tried at least once; a
        // test might wait for a list where any flags & idle is nonzero.
        if (condition(inhibitions())) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

std::string DesktopPortal::log() {
    return portal_->log();
}

} // namespace e2e
