#pragma once

#include "engine/InstallerState.h"

#include <string>

namespace engine {

// The log line of a failure, the same in every front end, retried or not:
// "[download] [2 times] Failed to download Tavo", with ": N more bytes are
// needed" after the message when the disk is full and the room missing is
// known. attemptsMade counts the attempts of the run, the failed one included.
std::string failureLogLine(const InstallerState& failure, int attemptsMade);

// The failure's message with the room the disk is missing, when that is known.
std::string failureDescription(const InstallerState& failure);

} // namespace engine
