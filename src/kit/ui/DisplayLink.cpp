/*
 * Delivers timed frames from one precise repeating timer to registered clients. add starts the
 * timer and remove stops it once no clients remain. tick reads the animation clock once, hands
 * that time to every client, drops clients that decline further frames, and stops the timer when
 * all remaining clients are unseen, which is also true for an empty list.
 */
#include "kit/ui/DisplayLink.h"

#include "kit/ui/AnimationClock.h"
#include "kit/ui/DisplayLinkClient.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

namespace kit {

namespace {

constexpr int frameInterval = 16; // milliseconds, about sixty frames a second

} // namespace

DisplayLink::DisplayLink(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(frameInterval);
    connect(&timer_, &QTimer::timeout, this, &DisplayLink::tick);
}

DisplayLink::~DisplayLink() = default;

DisplayLink& DisplayLink::shared() {
    // QPointer becomes null if the application object deletes the link, so a later call builds a
    // new one.
    static QPointer<DisplayLink> link;
    if (!link) {
        link = new DisplayLink(QCoreApplication::instance());
    }
    return *link;
}

bool DisplayLink::contains(const DisplayLinkClient* client) const {
    return std::ranges::find(clients_, client) != clients_.end();
}

void DisplayLink::add(DisplayLinkClient* client) {
    if (client == nullptr) {
        return;
    }
    if (!contains(client)) {
        clients_.push_back(client);
    }
    if (!timer_.isActive()) {
        timer_.start();
    }
}

void DisplayLink::remove(DisplayLinkClient* client) {
    std::erase(clients_, client);
    if (clients_.empty()) {
        timer_.stop();
    }
}

void DisplayLink::tick() {
    ++frames_;
    const double now = AnimationClock::current().now();
    // A client may add or remove clients during its frame.
    const auto clients = clients_;
    for (DisplayLinkClient* client : clients) {
        // The contains check skips clients that an earlier client removed during this same frame.
        if (contains(client) && !client->displayLinkFrame(now)) {
            remove(client);
        }
    }
    if (std::ranges::all_of(clients_,
                            [](const DisplayLinkClient* client) { return client->isUnseen(); })) {
        timer_.stop();
    }
}

} // namespace kit
