#pragma once

#include "kit/platform/SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

namespace kit {

// Asks the desktop portal (session bus) to keep the machine from suspending and
// going idle; where no portal answers, asks systemd-logind (system bus) for a
// "sleep:idle" lock in "block" mode. Both are asked without waiting: a hold
// takes effect when the answer comes, and a release before then lets the
// answer's lock go at once.
//
// Main thread only.
class DesktopSleepInhibitor final : public QObject, public SleepInhibitor {
    Q_OBJECT

public:
    // The application's name, as logind lists who holds a lock.
    DesktopSleepInhibitor(QString who, QDBusConnection sessionBus, QDBusConnection systemBus);
    ~DesktopSleepInhibitor() override;

    void hold(const std::string& reason) override;
    void release() override;
    bool isHeld() const override;

private:
    void askPortal(const QString& reason, int hold);
    void askLogind(const QString& reason, int hold);
    bool isCurrent(int hold) const { return wanted_ && hold == holds_; }
    void closePortalRequest(const QString& handle);

    const QString who_;
    QDBusConnection sessionBus_;
    QDBusConnection systemBus_;
    bool wanted_ = false;
    // Counts the holds, so that the answer to an earlier one is told apart.
    int holds_ = 0;
    // The portal's request object while the portal holds the lock.
    QString portalRequest_;
    // logind's lock while it holds one: closing it releases the lock.
    QDBusUnixFileDescriptor logindLock_;
};

} // namespace kit
