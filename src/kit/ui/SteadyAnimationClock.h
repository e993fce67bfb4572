#pragma once

#include "kit/ui/AnimationClock.h"

namespace kit {

// The machine's monotonic clock, in seconds: what animations run on in the
// program.
class SteadyAnimationClock : public AnimationClock {
public:
    double now() const override;
};

} // namespace kit
