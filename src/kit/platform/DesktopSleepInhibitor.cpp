/*
 * Keeps the machine awake on request. It asks the desktop portal over the session bus, or asks
 * logind over the system bus when there is no session bus or the portal answers with an error.
 * Each hold bumps a counter and sends one asynchronous request, and each reply carries the counter
 * value of the hold that sent it. isCurrent drops any reply whose hold was since released or
 * replaced. The lock itself is either a portal request handle or a logind file descriptor, and
 * release gives up whichever is present.
 */
#include "kit/platform/DesktopSleepInhibitor.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace kit {

namespace {

// The portal's Inhibit flags: suspend and idle.
constexpr std::uint32_t inhibitSuspend = 4;
constexpr std::uint32_t inhibitIdle = 8;

} // namespace

DesktopSleepInhibitor::DesktopSleepInhibitor(QString who, QDBusConnection sessionBus,
                                             QDBusConnection systemBus)
    : who_(std::move(who)), sessionBus_(std::move(sessionBus)), systemBus_(std::move(systemBus)) {}

// Gives up a lock still held when the object goes; the pending-call watchers are children of this
// object and are destroyed with it.
DesktopSleepInhibitor::~DesktopSleepInhibitor() {
    release();
}

void DesktopSleepInhibitor::hold(const std::string& reason) {
    // A second hold before release is ignored: it neither bumps the counter nor sends a request.
    if (wanted_) {
        return;
    }
    wanted_ = true;
    // The new count tags this hold's replies: hold, release, hold leaves it at 2, so a late reply
    // tagged 1 fails isCurrent and is let go.
    ++holds_;
    const QString why = QString::fromStdString(reason);
    if (sessionBus_.isConnected()) {
        askPortal(why, holds_);
    } else {
        askLogind(why, holds_);
    }
}

void DesktopSleepInhibitor::release() {
    // With wanted_ false, every reply still in flight is stale; with nothing held, this is all
    // that changes.
    wanted_ = false;
    if (!portalRequest_.isEmpty()) {
        closePortalRequest(portalRequest_);
        portalRequest_.clear();
    }
    // Closing the descriptor ends logind's lock.
    logindLock_ = QDBusUnixFileDescriptor();
}

// Stays false while a request is still waiting for its answer.
bool DesktopSleepInhibitor::isHeld() const {
    return !portalRequest_.isEmpty() || logindLock_.isValid();
}

void DesktopSleepInhibitor::askPortal(const QString& reason, int hold) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    // The arguments are an empty first argument, both flags ORed into one mask, and an options map
    // carrying the reason.
    call << QString() << (inhibitSuspend | inhibitIdle)
         << QVariantMap{{QStringLiteral("reason"), reason}};
    auto* watcher = new QDBusPendingCallWatcher(sessionBus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, reason, hold](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                finished->deleteLater();
                if (reply.isError()) {
                    // No portal on this desktop (or it refused): logind holds
                    // the lock instead.
                    if (isCurrent(hold)) {
                        askLogind(reason, hold);
                    }
                    return;
                }
                const QString request = reply.value().path();
                // The hold was released or replaced while the portal answered, so the request it
                // created is closed at once.
                if (!isCurrent(hold)) {
                    closePortalRequest(request);
                    return;
                }
                portalRequest_ = request;
            });
}

void DesktopSleepInhibitor::askLogind(const QString& reason, int hold) {
    // Without a system bus the hold stays wanted, but nothing keeps the machine awake.
    if (!systemBus_.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // The arguments are what to inhibit, who asks, why, and the mode; the reply is a file
    // descriptor that keeps the lock while it stays open.
    call << QStringLiteral("sleep:idle") << who_ << reason << QStringLiteral("block");
    auto* watcher = new QDBusPendingCallWatcher(systemBus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, hold](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *finished;
                finished->deleteLater();
                // A lock that came too late goes with the reply.
                if (!reply.isError() && isCurrent(hold)) {
                    logindLock_ = reply.value();
                }
            });
}

// The reply to Close is neither awaited nor checked.
void DesktopSleepInhibitor::closePortalRequest(const QString& handle) {
    sessionBus_.asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), handle,
        QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close")));
}

namespace {

class NoSleepInhibitor final : public SleepInhibitor {
public:
    void hold(const std::string&) override {}
    void release() override {}
    bool isHeld() const override { return false; }
};

} // namespace

// The no-op inhibitor is used only when neither bus is connected; with just a system bus, hold
// goes straight to logind.
std::shared_ptr<SleepInhibitor> makeSystemSleepInhibitor(const std::string& who) {
    QDBusConnection session = QDBusConnection::sessionBus();
    QDBusConnection system = QDBusConnection::systemBus();
    if (!session.isConnected() && !system.isConnected()) {
        return std::make_shared<NoSleepInhibitor>();
    }
    return std::make_shared<DesktopSleepInhibitor>(QString::fromStdString(who), session, system);
}

} // namespace kit
