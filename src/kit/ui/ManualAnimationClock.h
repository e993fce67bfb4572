#pragma once

#include "kit/ui/AnimationClock.h"

namespace kit {

// A clock that moves only when told to, for tests and benchmarks that need
// animations at exact times. While it lives it is the current clock of the
// thread that made it; it puts the previous one back when it goes.
class ManualAnimationClock : public AnimationClock {
public:
    explicit ManualAnimationClock(double start = 1000.0);
    ~ManualAnimationClock() override;
    ManualAnimationClock(const ManualAnimationClock&) = delete;
    ManualAnimationClock& operator=(const ManualAnimationClock&) = delete;

    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }
    void set(double seconds) { now_ = seconds; }

private:
    double now_;
    const AnimationClock* previous_;
};

} // namespace kit
