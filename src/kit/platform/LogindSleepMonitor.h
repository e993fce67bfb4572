#pragma once

#include "kit/platform/SleepMonitor.h"

#include <QDBusConnection>
#include <QObject>

namespace kit {

// logind's PrepareForSleep signal on the system bus. Main thread only.
class LogindSleepMonitor final : public QObject, public SleepMonitor {
    Q_OBJECT

public:
    explicit LogindSleepMonitor(QDBusConnection bus = QDBusConnection::systemBus());

    void setHandler(std::function<void(bool goingToSleep)> handler) override;

private slots:
    void prepareForSleep(bool goingToSleep);

private:
    QDBusConnection bus_;
    std::function<void(bool)> handler_;
};

} // namespace kit
