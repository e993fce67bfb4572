#pragma once

namespace kit {

// Where animations read the time: seconds on a clock that only moves forward,
// from an origin of the clock's own choosing. Every animation of the thread
// begins, runs and ends on the one current clock, so a test can swap in a
// clock it moves by hand and ask what a layer shows at an exact moment.
class AnimationClock {
public:
    virtual ~AnimationClock() = default;
    virtual double now() const = 0;

    // The clock of the calling thread: a steady clock unless one was set.
    static const AnimationClock& current();
    // Makes clock the current one of the calling thread (null restores the
    // steady clock) and returns the one it replaces. The clock must outlive
    // its use.
    static const AnimationClock* setCurrent(const AnimationClock* clock);
};

} // namespace kit
