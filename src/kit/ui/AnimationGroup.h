#pragma once

#include "kit/ui/TimingFunction.h"

#include <functional>

namespace kit {

// Runs a body of view changes as one animation: every animation the body
// starts takes the group's duration and pace, and the completion runs once
// they have all stopped. Views animate their own frame and alpha only when
// the group allows implicit animation, or when changed through their
// animator; plain layers without a delegate animate either way.
class AnimationGroup {
public:
    struct Settings {
        double duration = 0.25;
        TimingFunction timing = TimingFunction::defaultCurve();
        bool allowsImplicitAnimation = false;
    };

    // The completion runs on the main queue, at the earliest after run()
    // has returned.
    static void run(const Settings& settings, const std::function<void()>& body,
                    std::function<void()> completion = {});

    // Whether the innermost group running now lets views animate changes
    // made directly; false outside any group.
    static bool allowsImplicitAnimation();
};

} // namespace kit
