/*
 * Keeps a thread-local stack of open transactions that each one joins when constructed and leaves
 * when destroyed. The static getters search it from the innermost outwards and take the first
 * setting any transaction made, else a default, so a nested transaction that sets only a duration
 * still inherits an outer one's disabled actions. Each transaction owns a completion group that it
 * seals as it closes.
 */
#include "kit/ui/Transaction.h"

#include "kit/ui/BasicAnimation.h"
#include "kit/ui/CompletionGroup.h"

#include <algorithm>

namespace kit {

namespace {

// Open transactions of the thread, outermost first.
thread_local std::vector<const Transaction*> openTransactions;

// read yields an optional; the first engaged one found wins.
template <typename Value, typename Read> Value innermost(Read read, Value fallback) {
    for (auto it = openTransactions.rbegin(); it != openTransactions.rend(); ++it) {
        if (auto value = read(**it)) {
            return *value;
        }
    }
    return fallback;
}

} // namespace

Transaction::Transaction() : completion_(std::make_shared<CompletionGroup>()) {
    openTransactions.push_back(this);
}

Transaction::~Transaction() {
    // Declared on the stack, transactions close in the reverse order of opening.
    const auto found = std::find(openTransactions.rbegin(), openTransactions.rend(), this);
    if (found != openTransactions.rend()) {
        openTransactions.erase(std::next(found).base());
    }
    completion_->seal();
}

void Transaction::setCompletion(std::function<void()> completion) {
    completion_->setCompletion(std::move(completion));
}

bool Transaction::disablesActions() {
    return innermost([](const Transaction& t) { return t.disableActions_; }, false);
}

double Transaction::animationDuration() {
    return innermost([](const Transaction& t) { return t.duration_; },
                     BasicAnimation::defaultDuration);
}

TimingFunction Transaction::timingFunction() {
    return innermost([](const Transaction& t) { return t.timing_; },
                     TimingFunction::defaultCurve());
}

std::vector<std::shared_ptr<CompletionGroup>> Transaction::openCompletionGroups() {
    std::vector<std::shared_ptr<CompletionGroup>> groups;
    groups.reserve(openTransactions.size());
    // In stack order, outermost first, so the innermost group ends up last.
    for (const Transaction* transaction : openTransactions) {
        groups.push_back(transaction->completion_);
    }
    return groups;
}

} // namespace kit
