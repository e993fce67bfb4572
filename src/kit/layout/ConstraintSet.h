#pragma once

#include "kit/layout/Constraint.h"

#include <initializer_list>
#include <vector>

namespace kit {

// Constraints that come and go together: the constraints of one view in one
// layout of a window. A Layout activates, deactivates and replaces a set as a
// whole, so a layout change never leaves half of the old set behind.
class ConstraintSet {
public:
    ConstraintSet() = default;
    ConstraintSet(std::initializer_list<Constraint> constraints) : constraints_(constraints) {}

    void add(Constraint constraint) { constraints_.push_back(std::move(constraint)); }

    const std::vector<Constraint>& constraints() const { return constraints_; }
    auto begin() const { return constraints_.begin(); }
    auto end() const { return constraints_.end(); }
    std::size_t size() const { return constraints_.size(); }
    bool empty() const { return constraints_.empty(); }

private:
    std::vector<Constraint> constraints_;
};

} // namespace kit
