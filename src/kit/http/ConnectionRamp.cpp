/*
 * Doubles the target while each measured step gains at least a tenth, and settles once a step
 * fails, the maximum is reached, or a refusal or hold comes in.
 */
#include "kit/http/ConnectionRamp.h"

#include <algorithm>

namespace kit {

ConnectionRamp::ConnectionRamp(int maximum) : maximum_(std::max(1, maximum)) {
    // With a maximum of 1 there is nothing to try, so the ramp starts settled.
    settled_ = maximum_ == 1;
}

ConnectionRamp::Step ConnectionRamp::measured(int count, double bytesPerSecond) {
    if (settled_ || count != target_) {
        return Step::hold;
    }
    // The first measurement is always taken as the best. Example: 1 connection at 10 MB/s moves to
    // 2, then 2 at 10.5 MB/s (under 11) goes back to 1 and settles.
    if (bestCount_ == 0 || bytesPerSecond >= bestRate_ * gainWorthAStep) {
        bestCount_ = count;
        bestRate_ = bytesPerSecond;
        if (count >= maximum_) {
            settled_ = true;
            return Step::hold;
        }
        target_ = std::min(count * 2, maximum_);
        return Step::up;
    }
    target_ = bestCount_;
    settled_ = true;
    return Step::back;
}

void ConnectionRamp::refused(int working) {
    target_ = std::clamp(working, 1, target_);
    bestCount_ = std::min(std::max(bestCount_, 1), target_);
    settled_ = true;
}

void ConnectionRamp::hold() {
    target_ = std::max(bestCount_, 1);
    settled_ = true;
}

} // namespace kit
