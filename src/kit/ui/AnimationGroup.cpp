/*
 * Wraps the body in a transaction carrying the group's duration, pace and completion, and keeps
 * per thread a stack of the nested groups' implicit-animation flags.
 */
#include "kit/ui/AnimationGroup.h"

#include "kit/ui/Transaction.h"

#include <vector>

namespace kit {

namespace {

thread_local std::vector<bool> runningGroups;

} // namespace

void AnimationGroup::run(const Settings& settings, const std::function<void()>& body,
                         std::function<void()> completion) {
    Transaction transaction;
    transaction.setAnimationDuration(settings.duration);
    transaction.setTimingFunction(settings.timing);
    transaction.setCompletion(std::move(completion));
    // The flag is popped after the body, so a nested group's setting holds only inside its own
    // body.
    runningGroups.push_back(settings.allowsImplicitAnimation);
    if (body) {
        body();
    }
    runningGroups.pop_back();
}

bool AnimationGroup::allowsImplicitAnimation() {
    return !runningGroups.empty() && runningGroups.back();
}

} // namespace kit
