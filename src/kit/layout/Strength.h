#pragma once

#include <algorithm>

namespace kit {

// How much a constraint matters: a priority from 1 to 1000. 1000 is required:
// the solver satisfies it or refuses it. Below that a constraint may be broken,
// and a higher priority wins over any number of lower ones: the solver first
// does its best for every constraint of the highest priority in use, then,
// without giving any of that back, for the next one down, and so on.
class Strength {
public:
    static constexpr int requiredPriority = 1000;
    // The usual priorities of a desktop toolkit: what a view's content resists
    // being squeezed below (high) and hugs it to (low).
    static constexpr int defaultHighPriority = 750;
    static constexpr int defaultLowPriority = 250;

    // Out-of-range priorities are taken as the nearest valid one, so a
    // computed priority can never turn an optional constraint into nothing.
    constexpr Strength(int priority = requiredPriority)
        : priority_(std::clamp(priority, 1, requiredPriority)) {}

    constexpr int priority() const { return priority_; }
    constexpr bool isRequired() const { return priority_ == requiredPriority; }

    friend constexpr bool operator==(Strength, Strength) = default;

private:
    int priority_;
};

// Reads as the layout code means it: `(a.width() == 380) | priority(999)`.
constexpr Strength priority(int value) {
    return Strength(value);
}

} // namespace kit
