#pragma once

#include "kit/ui/TimingFunction.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

class CompletionGroup;

// A batch of layer changes that share how they animate. Made on the stack:
// it opens where it is declared and commits where it goes out of scope, and
// transactions inside it inherit every setting they do not make themselves.
//
//     {
//         Transaction transaction;
//         transaction.setDisableActions(true);
//         layer.setFrame(bounds); // moves at once
//     }
//
// Changes made outside any transaction animate with the defaults: 0.25 s at
// the default pace. Main thread only, like the layers.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Property changes in this transaction take effect at once instead of
    // animating.
    void setDisableActions(bool disable) { disableActions_ = disable; }
    void setAnimationDuration(double seconds) { duration_ = seconds; }
    void setTimingFunction(const TimingFunction& timing) { timing_ = timing; }
    // Runs on the main queue once the transaction is committed and every
    // animation added while it was open has stopped; at once (on the main
    // queue) when none was added.
    void setCompletion(std::function<void()> completion);

    // The settings in force for a change made now.
    static bool disablesActions();
    static double animationDuration();
    static TimingFunction timingFunction();
    // The completion groups of the open transactions, innermost last: an
    // animation added now belongs to all of them.
    static std::vector<std::shared_ptr<CompletionGroup>> openCompletionGroups();

private:
    std::optional<bool> disableActions_;
    std::optional<double> duration_;
    std::optional<TimingFunction> timing_;
    std::shared_ptr<CompletionGroup> completion_;
};

} // namespace kit
