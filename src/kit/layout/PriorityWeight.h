#pragma once

#include <vector>

namespace kit {

// A cost in the solver's objective, kept apart per priority instead of being
// folded into one number: 3 errors at priority 750 and 1 at 999 are the pair
// {999: 1, 750: 3}. Costs compare from the highest priority down, so any
// amount at 999 outweighs any amount at 750. A single floating-point weight
// per priority (1e6, 1e3, 1 ...) cannot do that for a thousand priorities:
// 999 and 998 would differ by a rounding error.
class PriorityWeight {
public:
    struct Level {
        int priority;
        double amount;
    };

    PriorityWeight() = default;
    static PriorityWeight of(int priority, double amount);

    const std::vector<Level>& levels() const { return levels_; }
    bool isZero() const { return levels_.empty(); }
    // The sign of the amount at the highest priority that has one.
    int sign() const;

    // this += other * factor
    void addScaled(const PriorityWeight& other, double factor);
    PriorityWeight scaled(double factor) const;

    // Compares from the highest priority down.
    friend bool operator<(const PriorityWeight& a, const PriorityWeight& b);

private:
    // Sorted by priority, highest first; no amount is near zero.
    std::vector<Level> levels_;
};

} // namespace kit
