#pragma once

#include "engine/InstallerState.h"
#include "kit/platform/NetworkMonitor.h"

namespace engine {

// What a download does when the system's report of the network changes.
enum class NetworkAction {
    // Carry on.
    none,
    // Stop the transfer, keeping its bytes, and wait (or go on waiting, with
    // another reason).
    wait,
    // The network is back: start the transfer from the bytes on disk.
    resume,
    // The route changed under the transfer (a new primary connection): its
    // connection is dead or going the old way; start it again from its bytes.
    restart,
};

// Why the system's report holds a download back, if it does.
NetworkWait networkWaitFor(const kit::NetworkStatus& status);

// waiting: why the download waits now (none while it runs).
NetworkAction networkAction(const kit::NetworkStatus& before, const kit::NetworkStatus& now,
                            NetworkWait waiting);

} // namespace engine
