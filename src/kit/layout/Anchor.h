#pragma once

#include "kit/layout/Constraint.h"

namespace kit {

enum class AnchorKind { Horizontal, Vertical, Dimension };

// One edge, centre or size of a layout item, typed by what it measures so that
// only like relates to like: a top can equal a bottom plus an offset but not a
// left, and only a size can equal a plain number or be scaled. Positions are in
// the root item's coordinates, so a number alone would pin an edge to the
// window rather than to its container; positions relate to other positions.
//
//     title.top() == root.top() + 8
//     button.width() >= 224
//     (label.centerX() == container.centerX()) | priority(750)
template <AnchorKind Kind> class Anchor {
public:
    explicit Anchor(Expression expression) : expression_(std::move(expression)) {}

    const Expression& expression() const { return expression_; }

    friend Anchor operator+(const Anchor& anchor, double offset) {
        return Anchor(anchor.expression_ + offset);
    }
    friend Anchor operator-(const Anchor& anchor, double offset) {
        return Anchor(anchor.expression_ - offset);
    }

    friend Constraint operator==(const Anchor& a, const Anchor& b) {
        return a.expression_ == b.expression_;
    }
    friend Constraint operator<=(const Anchor& a, const Anchor& b) {
        return a.expression_ <= b.expression_;
    }
    friend Constraint operator>=(const Anchor& a, const Anchor& b) {
        return a.expression_ >= b.expression_;
    }

    // Sizes only: `a.width() == b.width() * 0.5`, `a.height() >= 28`.
    friend Anchor operator*(const Anchor& anchor,
                            double factor) requires(Kind == AnchorKind::Dimension) {
        return Anchor(anchor.expression_ * factor);
    }
    friend Constraint operator==(const Anchor& anchor,
                                 double size) requires(Kind == AnchorKind::Dimension) {
        return anchor.expression_ == Expression(size);
    }
    friend Constraint operator<=(const Anchor& anchor,
                                 double size) requires(Kind == AnchorKind::Dimension) {
        return anchor.expression_ <= Expression(size);
    }
    friend Constraint operator>=(const Anchor& anchor,
                                 double size) requires(Kind == AnchorKind::Dimension) {
        return anchor.expression_ >= Expression(size);
    }

private:
    Expression expression_;
};

using XAnchor = Anchor<AnchorKind::Horizontal>;
using YAnchor = Anchor<AnchorKind::Vertical>;
using DimensionAnchor = Anchor<AnchorKind::Dimension>;

} // namespace kit
