#pragma once

#include <functional>

namespace kit {

// Waits for the animations started under one transaction (and the
// transactions inside it) and, once the transaction is committed and the
// last of them has stopped, runs the transaction's completion on the main
// queue, never inside the call that stopped the animation.
class CompletionGroup {
public:
    void setCompletion(std::function<void()> completion) { completion_ = std::move(completion); }

    void animationStarted() { ++pending_; }
    void animationStopped();
    // No more animations join once the transaction is committed.
    void seal();

private:
    void runIfDone();

    std::function<void()> completion_;
    int pending_ = 0;
    bool sealed_ = false;
};

} // namespace kit
