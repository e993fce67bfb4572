/*
 * Keeps one current clock per thread as a borrowed pointer, falling back to a steady clock shared
 * by the whole process and built on first use.
 */
#include "kit/ui/AnimationClock.h"

#include "kit/ui/SteadyAnimationClock.h"

namespace kit {

namespace {

const AnimationClock& steadyClock() {
    static const SteadyAnimationClock clock;
    return clock;
}

thread_local const AnimationClock* currentClock = nullptr;

} // namespace

const AnimationClock& AnimationClock::current() {
    return currentClock != nullptr ? *currentClock : steadyClock();
}

// Returning the previous clock lets the caller put it back afterwards.
const AnimationClock* AnimationClock::setCurrent(const AnimationClock* clock) {
    const AnimationClock* previous = currentClock;
    currentClock = clock;
    return previous;
}

} // namespace kit
