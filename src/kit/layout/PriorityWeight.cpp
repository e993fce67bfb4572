/*
 * Arithmetic and ordering for objective costs held as levels, sorted from highest priority down,
 * with no near-zero amounts. of builds a one-level weight, addScaled merges another weight in,
 * scaled builds on addScaled from an empty weight, and operator< compares level by level from the
 * top. Every operation keeps the level invariant, so isZero is just emptiness and sign reads only
 * the first level.
 */
#include "kit/layout/PriorityWeight.h"

#include "kit/layout/Symbol.h"

namespace kit {

PriorityWeight PriorityWeight::of(int priority, double amount) {
    PriorityWeight weight;
    // A near-zero amount gives the zero weight, not a level holding zero.
    if (!nearZero(amount)) {
        weight.levels_.push_back(Level{priority, amount});
    }
    return weight;
}

int PriorityWeight::sign() const {
    if (levels_.empty()) {
        return 0;
    }
    // The front level has the highest priority and is never near zero, so it alone gives the sign:
    // {999: -1, 750: 3} is negative.
    return levels_.front().amount < 0 ? -1 : 1;
}

void PriorityWeight::addScaled(const PriorityWeight& other, double factor) {
    if (other.levels_.empty()) {
        return;
    }
    std::vector<Level> merged;
    merged.reserve(levels_.size() + other.levels_.size());
    auto mine = levels_.begin();
    auto theirs = other.levels_.begin();
    const auto keep = [&](int priority, double amount) {
        if (!nearZero(amount)) {
            merged.push_back(Level{priority, amount});
        }
    };
    while (mine != levels_.end() || theirs != other.levels_.end()) {
        // Merge from highest priority down. Levels only here are copied, levels only in other are
        // scaled, and levels in both are summed; near-zero results are dropped. For example, {999:
        // 1, 750: 3} + {750: -3, 250: 2} gives {999: 1, 250: 2}.
        if (theirs == other.levels_.end() ||
            (mine != levels_.end() && mine->priority > theirs->priority)) {
            merged.push_back(*mine++);
        } else if (mine == levels_.end() || theirs->priority > mine->priority) {
            keep(theirs->priority, theirs->amount * factor);
            ++theirs;
        } else {
            keep(mine->priority, mine->amount + theirs->amount * factor);
            ++mine;
            ++theirs;
        }
    }
    levels_ = std::move(merged);
}

PriorityWeight PriorityWeight::scaled(double factor) const {
    PriorityWeight weight;
    // Starting empty, each level is multiplied by factor; a factor of 0 yields the zero weight.
    weight.addScaled(*this, factor);
    return weight;
}

bool operator<(const PriorityWeight& a, const PriorityWeight& b) {
    auto left = a.levels_.begin();
    auto right = b.levels_.begin();
    // A level missing on one side counts as zero, and the first difference not near zero decides.
    // For example, with a = {999: 1} and b = {999: 1, 750: -2}, the difference at 750 is 2, so a
    // is not less than b.
    while (left != a.levels_.end() || right != b.levels_.end()) {
        double difference;
        if (right == b.levels_.end() ||
            (left != a.levels_.end() && left->priority > right->priority)) {
            difference = (left++)->amount;
        } else if (left == a.levels_.end() || right->priority > left->priority) {
            difference = -(right++)->amount;
        } else {
            difference = (left++)->amount - (right++)->amount;
        }
        if (!nearZero(difference)) {
            return difference < 0;
        }
    }
    // Equal within tolerance at every level means neither is less.
    return false;
}

} // namespace kit
