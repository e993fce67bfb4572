#include "kit/ui/BasicAnimation.h"

#include <cmath>

namespace kit {

BasicAnimation::BasicAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}

void BasicAnimation::setDuration(double seconds) {
    // A zero duration would divide the time by zero; the default is what an
    // owner that does not care gets.
    duration_ = std::isfinite(seconds) && seconds > 0.0 ? seconds : defaultDuration;
}

void BasicAnimation::setRepeatCount(double count) {
    repeatCount_ = std::isnan(count) || count < 0.0 ? 0.0 : count;
}

double BasicAnimation::activeDuration() const {
    const double runs = repeatCount_ > 0.0 ? repeatCount_ : 1.0;
    return duration_ * runs;
}

std::optional<double> BasicAnimation::progress(double begin, double time) const {
    if (hasEnded(begin, time)) {
        if (fillMode_ != FillMode::Forwards) {
            return std::nullopt;
        }
        // A count of 2.5 ends half way through a run.
        const double runs = repeatCount_ > 0.0 ? repeatCount_ : 1.0;
        const double part = runs - std::floor(runs);
        return timing_.valueAt(part > 0.0 ? part : 1.0);
    }
    const double within = std::fmod(std::max(time - begin, 0.0), duration_);
    return timing_.valueAt(within / duration_);
}

} // namespace kit
