#pragma once

#include "kit/ui/AnimatableValue.h"
#include "kit/ui/TimingFunction.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace kit {

// What happens to an animation's effect once it has run its course.
enum class FillMode {
    // The layer shows its model value again.
    Removed,
    // The layer keeps showing the end value for as long as the animation stays
    // on it (it must then not be removed on completion).
    Forwards,
};

// A change of one layer property over time, named by its key path: from a
// value to a value, over a duration, repeated, at a pace. Added to a layer,
// it begins at once; the layer's model value stays as it was, only what is
// shown moves.
//
// A missing from-value means the value shown when the animation is added; a
// missing to-value means the model value, whatever it is at each moment.
class BasicAnimation {
public:
    // Repeats until removed.
    static constexpr double endless = std::numeric_limits<double>::infinity();
    // The duration used when none (zero or less) is given.
    static constexpr double defaultDuration = 0.25;

    explicit BasicAnimation(std::string keyPath);

    const std::string& keyPath() const { return keyPath_; }

    const std::optional<AnimatableValue>& fromValue() const { return from_; }
    void setFromValue(std::optional<AnimatableValue> value) { from_ = std::move(value); }
    const std::optional<AnimatableValue>& toValue() const { return to_; }
    void setToValue(std::optional<AnimatableValue> value) { to_ = std::move(value); }

    double duration() const { return duration_; }
    void setDuration(double seconds);
    // How many times the animation runs; 0 means once, fractions stop part of
    // the way through a run, and endless never stops. A huge finite count
    // (the largest float) lasts longer than any program runs.
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double count);
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode) { fillMode_ = mode; }
    const TimingFunction& timingFunction() const { return timing_; }
    void setTimingFunction(const TimingFunction& timing) { timing_ = timing; }

    // Runs on the main queue when the animation stops: true when it ran its
    // course, false when it was removed or replaced before.
    const std::function<void(bool finished)>& completion() const { return completion_; }
    void setCompletion(std::function<void(bool finished)> completion) {
        completion_ = std::move(completion);
    }

    // Seconds from begin to end over all repetitions; infinite when endless.
    double activeDuration() const;
    // Whether an animation that began at `begin` has ended by `time`. The end
    // is begin + activeDuration, so that a frame at exactly that time counts
    // as the end whatever the rounding of the difference.
    bool hasEnded(double begin, double time) const { return time >= begin + activeDuration(); }
    // How far the change has got at `time`, timing applied, for an animation
    // that began at `begin`: 0 at the start of each run, 1 at its end. None
    // once it has ended, unless it fills forwards.
    std::optional<double> progress(double begin, double time) const;

private:
    std::string keyPath_;
    std::optional<AnimatableValue> from_;
    std::optional<AnimatableValue> to_;
    double duration_ = defaultDuration;
    double repeatCount_ = 0.0;
    bool removedOnCompletion_ = true;
    FillMode fillMode_ = FillMode::Removed;
    TimingFunction timing_ = TimingFunction::linear();
    std::function<void(bool)> completion_;
};

} // namespace kit
