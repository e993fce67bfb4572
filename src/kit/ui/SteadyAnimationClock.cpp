/*
 * Reads std::chrono::steady_clock as seconds, in a double, for animation time.
 */
#include "kit/ui/SteadyAnimationClock.h"

#include <chrono>

namespace kit {

double SteadyAnimationClock::now() const {
    // The epoch is unspecified, so only differences between readings mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace kit
