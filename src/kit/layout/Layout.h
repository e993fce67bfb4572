#pragma once

#include "kit/layout/ConstraintSet.h"
#include "kit/layout/LayoutFrame.h"
#include "kit/layout/LayoutItem.h"
#include "kit/layout/Solver.h"

#include <expected>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kit {

// The constraint layout of one window (or one dialog): a tree of items under
// a root, the solver, and the sets of constraints that are active. The root
// sits at 0, 0; its size is free until setRootSize pins it, which is how a
// window hands its content size in.
//
// Every change reaches the solver at once and is refused as a whole when a
// required constraint cannot hold; a layout pass then publishes the solution
// into the items' frames and tells which frames moved.
class Layout {
public:
    Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    LayoutItem& root() { return *items_.front(); }
    const LayoutItem& root() const { return *items_.front(); }

    std::expected<void, SolverError> setRootSize(double width, double height);

    // Adds every constraint of the set, or none of them.
    std::expected<void, SolverError> activate(const ConstraintSet& set);
    // Removes those constraints of the set that are active.
    void deactivate(const ConstraintSet& set);
    // Deactivates one set and activates the other; refused, the first set
    // stays active and the second does not.
    std::expected<void, SolverError> replace(const ConstraintSet& current,
                                             const ConstraintSet& replacement);

    // The constraints that belong to one item in the current layout, the unit
    // a window replaces when it changes layout: replacing them leaves none of
    // the item's old constraints behind.
    std::expected<void, SolverError> setConstraints(const LayoutItem& owner, ConstraintSet set);
    const ConstraintSet& constraintsOf(const LayoutItem& owner) const;

    bool isActive(const Constraint& constraint) const { return solver_.hasConstraint(constraint); }
    // A new constant (the number on the right) for an active or inactive
    // constraint; see Solver::setConstant.
    std::expected<void, SolverError> setConstant(const Constraint& constraint, double constant);

    // The layout pass: sets every item's frame from the current solution and
    // returns the frames that changed, before and after, parents first.
    std::vector<FrameChange> layOut();

private:
    friend class LayoutItem;

    LayoutItem& addItem(std::string name, LayoutItem* parent);

    Solver solver_;
    // Items never move in memory and live as long as the layout; parents come
    // before their children.
    std::vector<std::unique_ptr<LayoutItem>> items_;
    std::unordered_map<const LayoutItem*, ConstraintSet> owned_;
    std::optional<Constraint> rootWidth_;
    std::optional<Constraint> rootHeight_;
};

} // namespace kit
