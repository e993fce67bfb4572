#pragma once

#include "kit/platform/NetworkMonitor.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <optional>

class QDBusMessage;
class QDBusServiceWatcher;
class QDBusPendingCallWatcher;

namespace kit {

// NetworkManager's global state, connectivity and primary connection, read from
// the system bus when made (waiting a moment for the answer) and followed
// through its signals. Without an answer, and whenever it is not on the bus,
// the status is "unknown".
//
// Main thread only.
class NetworkManagerMonitor final : public QObject, public NetworkMonitor {
    Q_OBJECT

public:
    explicit NetworkManagerMonitor(QDBusConnection bus = QDBusConnection::systemBus());
    ~NetworkManagerMonitor() override;

    NetworkStatus status() const override { return status_; }
    void setChangeHandler(std::function<void(const NetworkStatus&)> handler) override;

    // NetworkManager's NMState and NMConnectivityState as a status.
    static NetworkStatus statusFrom(std::uint32_t state, std::uint32_t connectivity,
                                    const QString& primaryConnection);

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);
    void ownPropertiesChanged(const QVariantMap& changed);
    void stateChanged(std::uint32_t state);

private:
    static constexpr int firstAnswerTimeoutMs = 500;

    static QDBusMessage getAll();
    void readNow();
    void readAll();
    void take(const QVariantMap& properties);
    void serviceGone();
    void update();

    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_ = nullptr;
    QDBusPendingCallWatcher* pendingRead_ = nullptr;
    // What NetworkManager said last; nothing before its first answer.
    std::optional<std::uint32_t> state_;
    std::optional<std::uint32_t> connectivity_;
    QString primaryConnection_;
    NetworkStatus status_;
    std::function<void(const NetworkStatus&)> handler_;
};

} // namespace kit
