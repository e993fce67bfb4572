/*
 * Builds the log text of an installer failure: its failed type, the attempt count, then its
 * message with any known disk shortfall added.
 */
#include "engine/FailureLogLine.h"

namespace engine {

std::string failureDescription(const InstallerState& failure) {
    const auto needed = failure.diskSpaceNeeded();
    // A missing or zero shortfall leaves the message unchanged.
    if (!needed || *needed == 0) {
        return failure.message();
    }
    return failure.message() + ": " + std::to_string(*needed) + " more bytes are needed";
}

std::string failureLogLine(const InstallerState& failure, int attemptsMade) {
    return "[" + std::string(toString(failure.failedType())) + "] [" +
           std::to_string(attemptsMade) + " times] " + failureDescription(failure);
}

} // namespace engine
