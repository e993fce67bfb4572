/*
 * Owns the solver and the layout items it creates, starting with a root pinned at 0,0 whose size
 * setRootSize pins. Constraint sets go in all or nothing: activate takes back what it added when
 * one constraint is refused, and replace restores the removed set when the new one fails. layOut
 * reads the solved variables, makes each position relative to the parent item and returns only the
 * frames that changed.
 */
#include "kit/layout/Layout.h"

#include "kit/layout/Symbol.h"

namespace kit {

namespace {

bool nearlyEqual(const LayoutFrame& a, const LayoutFrame& b) {
    return nearZero(a.x - b.x) && nearZero(a.y - b.y) && nearZero(a.width - b.width) &&
           nearZero(a.height - b.height);
}

} // namespace

Layout::Layout() {
    LayoutItem& top = addItem("root", nullptr);
    // Required and alone on these variables, so they cannot be refused.
    (void)solver_.addConstraint(Expression(top.x_) == 0.0);
    (void)solver_.addConstraint(Expression(top.y_) == 0.0);
}

LayoutItem& Layout::addItem(std::string name, LayoutItem* parent) {
    items_.push_back(std::unique_ptr<LayoutItem>(new LayoutItem(*this, std::move(name), parent)));
    return *items_.back();
}

std::expected<void, SolverError> Layout::setRootSize(double width, double height) {
    const auto pin = [this](std::optional<Constraint>& pinned, const DimensionAnchor& size,
                            double value) -> std::expected<void, SolverError> {
        if (pinned) {
            return solver_.setConstant(*pinned, value);
        }
        Constraint constraint = size == value;
        if (auto added = solver_.addConstraint(constraint); !added) {
            return added;
        }
        pinned = constraint;
        return {};
    };
    // The width is restored if the height is refused: to its old value, or by removing the pin
    // when there was none before.
    const std::optional<double> oldWidth =
        rootWidth_ ? std::optional(rootWidth_->constant()) : std::nullopt;
    if (auto pinned = pin(rootWidth_, root().width(), width); !pinned) {
        return pinned;
    }
    if (auto pinned = pin(rootHeight_, root().height(), height); !pinned) {
        if (oldWidth) {
            (void)solver_.setConstant(*rootWidth_, *oldWidth);
        } else {
            (void)solver_.removeConstraint(*rootWidth_);
            rootWidth_.reset();
        }
        return pinned;
    }
    return {};
}

std::expected<void, SolverError> Layout::activate(const ConstraintSet& set) {
    std::vector<Constraint> added;
    for (const auto& constraint : set) {
        if (auto result = solver_.addConstraint(constraint); !result) {
            // Removed in reverse order of adding, which undoes the part of the set already in the
            // solver.
            for (auto it = added.rbegin(); it != added.rend(); ++it) {
                (void)solver_.removeConstraint(*it);
            }
            return result;
        }
        added.push_back(constraint);
    }
    return {};
}

void Layout::deactivate(const ConstraintSet& set) {
    for (const auto& constraint : set) {
        // Constraints not in the solver are skipped, so deactivating a set twice, or one never
        // activated, does nothing.
        if (solver_.hasConstraint(constraint)) {
            (void)solver_.removeConstraint(constraint);
        }
    }
}

std::expected<void, SolverError> Layout::replace(const ConstraintSet& current,
                                                 const ConstraintSet& replacement) {
    std::vector<Constraint> removed;
    for (const auto& constraint : current) {
        if (solver_.hasConstraint(constraint)) {
            (void)solver_.removeConstraint(constraint);
            removed.push_back(constraint);
        }
    }
    if (auto activated = activate(replacement); !activated) {
        // They held together with everything else before, so they hold again.
        for (const auto& constraint : removed) {
            (void)solver_.addConstraint(constraint);
        }
        return activated;
    }
    return {};
}

std::expected<void, SolverError> Layout::setConstraints(const LayoutItem& owner,
                                                        ConstraintSet set) {
    // operator[] creates an empty set the first time an owner is seen, so replace then only
    // activates the new set.
    ConstraintSet& current = owned_[&owner];
    if (auto replaced = replace(current, set); !replaced) {
        return replaced;
    }
    // The stored set changes only once the solver has taken the new one; on failure, the owner
    // keeps its old set, still active.
    current = std::move(set);
    return {};
}

const ConstraintSet& Layout::constraintsOf(const LayoutItem& owner) const {
    static const ConstraintSet none;
    auto found = owned_.find(&owner);
    return found == owned_.end() ? none : found->second;
}

std::expected<void, SolverError> Layout::setConstant(const Constraint& constraint,
                                                     double constant) {
    return solver_.setConstant(constraint, constant);
}

std::vector<FrameChange> Layout::layOut() {
    solver_.updateVariables();
    std::vector<FrameChange> changes;
    for (const auto& item : items_) {
        const LayoutItem* parent = item->parent_;
        // Solved positions are in the root's coordinates; subtracting the parent's position gives
        // a frame relative to it, so x 120 inside a parent at 100 gives 20.
        const LayoutFrame frame{
            item->x_.value() - (parent ? parent->x_.value() : 0.0),
            item->y_.value() - (parent ? parent->y_.value() : 0.0),
            item->width_.value(),
            item->height_.value(),
        };
        // Frames within nearZero of the last one are neither reported nor stored, so an unchanged
        // layout returns no changes.
        if (!nearlyEqual(frame, item->frame_)) {
            changes.push_back(FrameChange{item.get(), item->frame_, frame});
            item->frame_ = frame;
        }
    }
    return changes;
}

} // namespace kit
