#pragma once

#include <functional>
#include <memory>

namespace kit {

// Tells when the machine is about to sleep and when it has woken up.
//
// Linux: systemd-logind's PrepareForSleep signal (LogindSleepMonitor). On macOS
// the same comes from NSWorkspace's willSleepNotification and
// didWakeNotification.
class SleepMonitor {
public:
    virtual ~SleepMonitor() = default;

    // Called on the main thread: true just before the machine sleeps, false
    // once it has woken up.
    virtual void setHandler(std::function<void(bool goingToSleep)> handler) = 0;
};

// logind's where it is on the system bus, else one that never calls. Made on
// the main thread.
std::shared_ptr<SleepMonitor> makeSystemSleepMonitor();

} // namespace kit
