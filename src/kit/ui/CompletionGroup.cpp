/*
 * Counts started against stopped animations and runs the completion once it is sealed and none are
 * pending.
 */
#include "kit/ui/CompletionGroup.h"

#include "kit/Dispatch.h"

namespace kit {

void CompletionGroup::animationStopped() {
    if (pending_ > 0) {
        --pending_;
    }
    runIfDone();
}

void CompletionGroup::seal() {
    sealed_ = true;
    runIfDone();
}

void CompletionGroup::runIfDone() {
    if (!sealed_ || pending_ > 0 || !completion_) {
        return;
    }
    // Emptied as it is posted, so it runs only once.
    mainAsync(std::exchange(completion_, nullptr));
}

} // namespace kit
