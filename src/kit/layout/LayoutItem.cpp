/*
 * Implements the item side of a layout. Construction names the item's four solver variables after
 * the item, and new children are created through the owning Layout. Each sizing setter copies the
 * axis's current AxisSizing, changes one field and passes it to resize. resize is the one place
 * that adds, moves or removes the item's hugging and resistance constraints in the solver. Every
 * setter either changes all it was given or leaves the axis and the solver as they were.
 */
#include "kit/layout/LayoutItem.h"

#include "kit/layout/Layout.h"

namespace kit {

// The variables take the item's name plus their role: an item named "label" gets "label.x",
// "label.y", "label.width" and "label.height".
LayoutItem::LayoutItem(Layout& layout, std::string name, LayoutItem* parent)
    : layout_(layout), name_(std::move(name)), parent_(parent), x_(name_ + ".x"), y_(name_ + ".y"),
      width_(name_ + ".width"), height_(name_ + ".height") {}

// The layout, not this item, owns the child; passing this makes it the child's parent.
LayoutItem& LayoutItem::addChild(std::string name) {
    return layout_.addItem(std::move(name), this);
}

std::expected<void, SolverError> LayoutItem::setIntrinsicSize(std::optional<double> width,
                                                              std::optional<double> height) {
    // This copy of the horizontal sizing is what the vertical step falls back to if it is refused.
    const AxisSizing horizontal = sizing(LayoutAxis::Horizontal);
    AxisSizing wanted = horizontal;
    wanted.intrinsic = width;
    // Refused here, nothing has changed yet, because resize leaves a refused axis as it was.
    if (auto resized = resize(LayoutAxis::Horizontal, wanted); !resized) {
        return resized;
    }
    wanted = sizing(LayoutAxis::Vertical);
    wanted.intrinsic = height;
    if (auto resized = resize(LayoutAxis::Vertical, wanted); !resized) {
        // Back to a sizing that held a moment ago.
        (void)resize(LayoutAxis::Horizontal, horizontal);
        return resized;
    }
    return {};
}

std::expected<void, SolverError> LayoutItem::setContentHuggingPriority(LayoutAxis axis,
                                                                       int priority) {
    AxisSizing wanted = sizing(axis);
    // Only the priority changes; the intrinsic size and the other priority are carried over from
    // the current sizing.
    wanted.hugging = Strength(priority).priority();
    return resize(axis, wanted);
}

std::expected<void, SolverError> LayoutItem::setCompressionResistancePriority(LayoutAxis axis,
                                                                              int priority) {
    AxisSizing wanted = sizing(axis);
    wanted.resistance = Strength(priority).priority();
    return resize(axis, wanted);
}

// Brings the axis's two constraints in line with the wanted sizing. A new
// size alone only moves their constants, the cheap path when a label's text
// changes; new priorities or a size appearing or going swap the constraints.
// Refused, the axis is left as it was.
std::expected<void, SolverError> LayoutItem::resize(LayoutAxis axis, AxisSizing wanted) {
    Solver& solver = layout_.solver_;
    // This is a reference into sizing_, so assigning it at the end is what commits the new sizing.
    AxisSizing& current = sizing(axis);
    const bool samePriorities =
        wanted.hugging == current.hugging && wanted.resistance == current.resistance;
    // With sizes on both sides, hug and resist already exist and only their constants move. For
    // example, a label growing from 40 to 55 sets both constants to 55 and adds or removes no
    // constraint.
    if (current.intrinsic && wanted.intrinsic && samePriorities) {
        const double old = *current.intrinsic;
        if (auto moved = solver.setConstant(*current.hug, *wanted.intrinsic); !moved) {
            return moved;
        }
        // If resist refuses the new size, hug goes back to the old one so the pair agrees again.
        if (auto moved = solver.setConstant(*current.resist, *wanted.intrinsic); !moved) {
            (void)solver.setConstant(*current.hug, old);
            return moved;
        }
        current.intrinsic = wanted.intrinsic;
        return {};
    }
    // Same size, or no size on either side, with the same priorities: the solver already holds
    // what is wanted.
    if (current.intrinsic == wanted.intrinsic && samePriorities) {
        return {};
    }
    // wanted was copied from current and still names current's constraints; it gets fresh ones or
    // none.
    wanted.hug.reset();
    wanted.resist.reset();
    // Without an intrinsic size the axis ends with no constraints of its own: the old pair is
    // removed and nothing is added.
    if (wanted.intrinsic) {
        const DimensionAnchor size = dimension(axis);
        // For intrinsic 80 at the default priorities this gives size <= 80 at 250 and size >= 80
        // at 750.
        wanted.hug = (size <= *wanted.intrinsic) | Strength(wanted.hugging);
        wanted.resist = (size >= *wanted.intrinsic) | Strength(wanted.resistance);
    }
    const auto remove = [&](const AxisSizing& sizing) {
        for (const auto& constraint : {sizing.hug, sizing.resist}) {
            if (constraint) {
                (void)solver.removeConstraint(*constraint);
            }
        }
    };
    // All or nothing: if resist is refused, a hug added just before is taken out again.
    const auto add = [&](const AxisSizing& sizing) -> std::expected<void, SolverError> {
        if (sizing.hug) {
            if (auto added = solver.addConstraint(*sizing.hug); !added) {
                return added;
            }
        }
        if (sizing.resist) {
            if (auto added = solver.addConstraint(*sizing.resist); !added) {
                if (sizing.hug) {
                    (void)solver.removeConstraint(*sizing.hug);
                }
                return added;
            }
        }
        return {};
    };
    // The old pair goes before the new one comes in, since a required old pair could contradict
    // the new one if both were active at once.
    remove(current);
    if (auto added = add(wanted); !added) {
        // The old pair held together with everything else, so it holds again.
        (void)add(current);
        return added;
    }
    current = std::move(wanted);
    return {};
}

} // namespace kit
