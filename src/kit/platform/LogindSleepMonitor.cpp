/*
 * Forwards logind's PrepareForSleep signal from the system bus to one handler, or ignores it when
 * there is no system bus.
 */
#include "kit/platform/LogindSleepMonitor.h"

namespace kit {

LogindSleepMonitor::LogindSleepMonitor(QDBusConnection bus) : bus_(std::move(bus)) {
    // The signal's boolean reaches prepareForSleep unchanged: true before sleeping, false after
    // waking.
    bus_.connect(QStringLiteral("org.freedesktop.login1"),
                 QStringLiteral("/org/freedesktop/login1"),
                 QStringLiteral("org.freedesktop.login1.Manager"),
                 QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void LogindSleepMonitor::setHandler(std::function<void(bool goingToSleep)> handler) {
    handler_ = std::move(handler);
}

void LogindSleepMonitor::prepareForSleep(bool goingToSleep) {
    // A signal that arrives before setHandler is dropped, not replayed later.
    if (handler_) {
        handler_(goingToSleep);
    }
}

namespace {

class SilentSleepMonitor final : public SleepMonitor {
public:
    void setHandler(std::function<void(bool)>) override {}
};

} // namespace

// Without a system bus the monitor never calls its handler.
std::shared_ptr<SleepMonitor> makeSystemSleepMonitor() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        return std::make_shared<SilentSleepMonitor>();
    }
    return std::make_shared<LogindSleepMonitor>(bus);
}

} // namespace kit
