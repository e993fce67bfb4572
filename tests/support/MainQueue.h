#pragma once

#include <chrono>
#include <functional>

namespace testing_support {

// Runs the main event loop until the condition holds or the timeout passes;
// returns whether it held.
bool runMainQueueUntil(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs everything that is queued on the main event loop now.
void drainMainQueue();

} // namespace testing_support
