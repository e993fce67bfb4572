#pragma once

#include <memory>
#include <string>

namespace kit {

// Keeps the machine from going to sleep by itself (idleness) while long work
// runs. A sleep the person asks for, or a closed lid, still goes ahead.
//
// Linux: the desktop portal's Inhibit where one runs, else systemd-logind's
// (DesktopSleepInhibitor). On macOS the same is a power assertion:
// IOPMAssertionCreateWithName(kIOPMAssertionTypePreventUserIdleSystemSleep, …,
// reason) while held, IOPMAssertionRelease when released.
class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;

    // Main thread. Holding while held keeps the first hold; releasing while not
    // held does nothing.
    virtual void hold(const std::string& reason) = 0;
    virtual void release() = 0;
    virtual bool isHeld() const = 0;
};

// The system's inhibitor, for the application named who; one that does
// nothing where neither bus can be reached. Made on the main thread.
std::shared_ptr<SleepInhibitor> makeSystemSleepInhibitor(const std::string& who);

} // namespace kit
