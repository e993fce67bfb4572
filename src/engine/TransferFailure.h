#pragma once

#include "engine/InstallerState.h"
#include "kit/http/DownloadError.h"

#include <optional>

namespace engine {

// What a transfer that ended with an error leads to: the engine's one decision
// about it, before any front end hears of it.
struct TransferFailure {
    enum class Kind {
        // The system reports no network (or a captive portal answering in the
        // server's place): no attempt is spent; the download waits.
        waitForNetwork,
        // The machine went to sleep under the transfer: the wake-up starts it
        // again.
        waitForWake,
        // The bytes on disk cannot be continued: the same attempt starts from
        // the first byte instead of spending a retry on a certain failure.
        startFromFirstByte,
        // A failure of the attempt, as the front ends are told of it.
        fail,
    };

    Kind kind = Kind::fail;
    // When waiting for the network: why.
    NetworkWait wait = NetworkWait::none;
    // When failed: the state that says so.
    std::optional<InstallerState> failure;

    // The failure's message for the window, when failed.
    static constexpr const char* downloadFailedMessage = "Failed to download Tavo";
};

// resumed: the transfer continued bytes on disk. network: why the system's
// report holds downloads back now (none when it does not).
TransferFailure judgeTransferFailure(const kit::DownloadError& error, bool resumed,
                                     NetworkWait network, bool asleep);

} // namespace engine
