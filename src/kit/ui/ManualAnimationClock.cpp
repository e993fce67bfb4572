/*
 * Installs itself as the current clock while it lives and restores the clock it replaced when
 * destroyed.
 */
#include "kit/ui/ManualAnimationClock.h"

namespace kit {

ManualAnimationClock::ManualAnimationClock(double start)
    : now_(start), previous_(AnimationClock::setCurrent(this)) {}

ManualAnimationClock::~ManualAnimationClock() {
    AnimationClock::setCurrent(previous_);
}

} // namespace kit
