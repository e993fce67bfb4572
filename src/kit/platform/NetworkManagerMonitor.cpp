/*
 * Follows NetworkManager's state, connectivity and primary connection on the system bus and turns
 * them into a NetworkStatus. Values come from a blocking read at construction, from asynchronous
 * GetAll reads whenever the service appears, and from change signals. take merges each partial map
 * into the last known values, and update recomputes the status from them. The handler runs only
 * when the recomputed status differs from the previous one. When the service disappears,
 * everything falls back to the default status.
 */
#include "kit/platform/NetworkManagerMonitor.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace kit {

namespace {

const QString service = QStringLiteral("org.freedesktop.NetworkManager");
const QString path = QStringLiteral("/org/freedesktop/NetworkManager");
const QString managerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// NMState.
constexpr std::uint32_t stateAsleep = 10;
constexpr std::uint32_t stateDisconnected = 20;
constexpr std::uint32_t stateConnecting = 40;
constexpr std::uint32_t stateConnectedLocal = 50;
// NMConnectivityState.
constexpr std::uint32_t connectivityPortal = 2;

// PrimaryConnection normally arrives as an object path; any other value falls back to its string
// form.
QString objectPath(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

} // namespace

NetworkManagerMonitor::NetworkManagerMonitor(QDBusConnection bus) : bus_(std::move(bus)) {
    // Without a bus nothing is watched or read, and the status stays default.
    if (!bus_.isConnected()) {
        return;
    }
    // NetworkManager may start after the installer, restart, or stop.
    watcher_ = new QDBusServiceWatcher(service, bus_,
                                       QDBusServiceWatcher::WatchForRegistration |
                                           QDBusServiceWatcher::WatchForUnregistration,
                                       this);
    // A service that registers or re-registers is read afresh without blocking.
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { readAll(); });
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] { serviceGone(); });
    // The standard signal, and the one of NetworkManager's own interface that
    // older versions send instead.
    bus_.connect(service, path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                 SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    bus_.connect(service, path, managerInterface, QStringLiteral("PropertiesChanged"), this,
                 SLOT(ownPropertiesChanged(QVariantMap)));
    bus_.connect(service, path, managerInterface, QStringLiteral("StateChanged"), this,
                 SLOT(stateChanged(std::uint32_t)));
    // Only this first read blocks; every later full read goes through readAll.
    readNow();
}

NetworkManagerMonitor::~NetworkManagerMonitor() = default;

void NetworkManagerMonitor::setChangeHandler(std::function<void(const NetworkStatus&)> handler) {
    handler_ = std::move(handler);
}

NetworkStatus NetworkManagerMonitor::statusFrom(std::uint32_t state, std::uint32_t connectivity,
                                                const QString& primaryConnection) {
    NetworkStatus status;
    // detail keeps the raw numbers; for example, state 50 and connectivity 2 give "state 50,
    // connectivity 2".
    status.detail =
        "state " + std::to_string(state) + ", connectivity " + std::to_string(connectivity);
    // The root path "/" is taken as no primary connection, so the field stays unset.
    if (primaryConnection != QLatin1String("/")) {
        status.primaryConnection = primaryConnection.toStdString();
    }
    if (state == stateAsleep || state == stateDisconnected || state == stateConnecting) {
        status.reachability = NetworkStatus::Reachability::offline;
    } else if (state >= stateConnectedLocal) {
        status.reachability = connectivity == connectivityPortal
                                  ? NetworkStatus::Reachability::portal
                                  : NetworkStatus::Reachability::online;
    }
    // Unknown and disconnecting say nothing for sure: nothing is held back.
    return status;
}

QDBusMessage NetworkManagerMonitor::getAll() {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, propertiesInterface,
                                                       QStringLiteral("GetAll"));
    call << managerInterface;
    return call;
}

void NetworkManagerMonitor::readNow() {
    // The first attempt must know whether to wait: asked at once, for a short
    // while at most (NetworkManager answers in a few milliseconds; one that
    // does not is no report).
    const QDBusReply<QVariantMap> reply = bus_.call(getAll(), QDBus::Block, firstAnswerTimeoutMs);
    if (reply.isValid()) {
        take(reply.value());
    }
}

void NetworkManagerMonitor::readAll() {
    // Asked without waiting: the window stays responsive whatever the bus does.
    delete pendingRead_;
    pendingRead_ = new QDBusPendingCallWatcher(bus_.asyncCall(getAll()), this);
    connect(pendingRead_, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* watcher) {
                const QDBusPendingReply<QVariantMap> reply = *watcher;
                watcher->deleteLater();
                // Clearing the pointer stops the next readAll from deleting a watcher that
                // deleteLater has already scheduled.
                if (watcher == pendingRead_) {
                    pendingRead_ = nullptr;
                }
                if (!reply.isError()) {
                    take(reply.value());
                }
            });
}

void NetworkManagerMonitor::take(const QVariantMap& properties) {
    // Only keys that are present are overwritten, so a change map naming one property keeps the
    // others' last values.
    if (const auto state = properties.find(QStringLiteral("State")); state != properties.end()) {
        state_ = state->toUInt();
    }
    if (const auto connectivity = properties.find(QStringLiteral("Connectivity"));
        connectivity != properties.end()) {
        connectivity_ = connectivity->toUInt();
    }
    if (const auto primary = properties.find(QStringLiteral("PrimaryConnection"));
        primary != properties.end()) {
        primaryConnection_ = objectPath(*primary);
    }
    update();
}

void NetworkManagerMonitor::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                              const QStringList&) {
    // The standard signal reports every interface on this path; only the manager's own properties
    // are taken.
    if (interface == managerInterface) {
        take(changed);
    }
}

void NetworkManagerMonitor::ownPropertiesChanged(const QVariantMap& changed) {
    take(changed);
}

void NetworkManagerMonitor::stateChanged(std::uint32_t state) {
    // Connectivity and the primary connection keep their last values.
    state_ = state;
    update();
}

void NetworkManagerMonitor::serviceGone() {
    // With the state unset, update falls back to a default-constructed status, and the handler
    // hears of it if that differs from the last one.
    state_.reset();
    connectivity_.reset();
    primaryConnection_.clear();
    update();
}

void NetworkManagerMonitor::update() {
    NetworkStatus status;
    if (state_) {
        // A connectivity never reported counts as 0, which is never connectivityPortal.
        status = statusFrom(*state_, connectivity_.value_or(0), primaryConnection_);
    }
    // Repeated signals with the same outcome never reach the handler.
    if (status == status_) {
        return;
    }
    status_ = std::move(status);
    if (handler_) {
        handler_(status_);
    }
}

namespace {

// Where nothing reports the network: nothing is ever held back.
class SilentNetworkMonitor final : public NetworkMonitor {
public:
    NetworkStatus status() const override { return {}; }
    void setChangeHandler(std::function<void(const NetworkStatus&)>) override {}
};

} // namespace

// Without a system bus, the silent monitor reports the default status and never calls its handler.
std::shared_ptr<NetworkMonitor> makeSystemNetworkMonitor() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        return std::make_shared<SilentNetworkMonitor>();
    }
    return std::make_shared<NetworkManagerMonitor>(bus);
}

} // namespace kit
