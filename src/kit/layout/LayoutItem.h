#pragma once

#include "kit/layout/Anchor.h"
#include "kit/layout/LayoutFrame.h"
#include "kit/layout/SolverError.h"
#include "kit/layout/Strength.h"
#include "kit/layout/Variable.h"

#include <array>
#include <expected>
#include <optional>
#include <string>

namespace kit {

class Layout;

enum class LayoutAxis { Horizontal, Vertical };

// A rectangle taking part in a Layout: a view, reduced to what the solver
// needs. Its unknowns are its origin and size in the root's coordinates, so
// that constraints may tie items of different containers together (a button
// shrinking onto a progress bar in another view); its frame is reported
// relative to its parent.
//
// An item may have an intrinsic size per axis, what its content wants (the
// width of a label's text). The item then keeps two constraints of its own on
// that axis: size <= intrinsic at its content-hugging priority and
// size >= intrinsic at its compression-resistance priority, 250 and 750 unless
// changed, so content is more reluctant to be clipped than to be padded.
class LayoutItem {
public:
    LayoutItem(const LayoutItem&) = delete;
    LayoutItem& operator=(const LayoutItem&) = delete;

    const std::string& name() const { return name_; }
    LayoutItem* parent() const { return parent_; }
    // A new item inside this one, owned by the same layout.
    LayoutItem& addChild(std::string name);

    XAnchor left() const { return XAnchor(Expression(x_)); }
    XAnchor right() const { return XAnchor(x_ + width_); }
    XAnchor centerX() const { return XAnchor(x_ + width_ * 0.5); }
    YAnchor top() const { return YAnchor(Expression(y_)); }
    YAnchor bottom() const { return YAnchor(y_ + height_); }
    YAnchor centerY() const { return YAnchor(y_ + height_ * 0.5); }
    DimensionAnchor width() const { return DimensionAnchor(Expression(width_)); }
    DimensionAnchor height() const { return DimensionAnchor(Expression(height_)); }

    // The frame of the last layout pass.
    const LayoutFrame& frame() const { return frame_; }

    std::optional<double> intrinsicSize(LayoutAxis axis) const { return sizing(axis).intrinsic; }
    int contentHuggingPriority(LayoutAxis axis) const { return sizing(axis).hugging; }
    int compressionResistancePriority(LayoutAxis axis) const { return sizing(axis).resistance; }

    // No value on an axis means the content has no size of its own there.
    // Each call changes all it is given or, refused, nothing: a required
    // priority can make an intrinsic size contradict required constraints.
    std::expected<void, SolverError> setIntrinsicSize(std::optional<double> width,
                                                      std::optional<double> height);
    std::expected<void, SolverError> setContentHuggingPriority(LayoutAxis axis, int priority);
    std::expected<void, SolverError> setCompressionResistancePriority(LayoutAxis axis,
                                                                      int priority);

private:
    friend class Layout;

    // The intrinsic size on one axis and the two constraints that carry it.
    struct AxisSizing {
        std::optional<double> intrinsic;
        int hugging = Strength::defaultLowPriority;
        int resistance = Strength::defaultHighPriority;
        std::optional<Constraint> hug;
        std::optional<Constraint> resist;
    };

    LayoutItem(Layout& layout, std::string name, LayoutItem* parent);

    const AxisSizing& sizing(LayoutAxis axis) const { return sizing_[static_cast<int>(axis)]; }
    AxisSizing& sizing(LayoutAxis axis) { return sizing_[static_cast<int>(axis)]; }
    DimensionAnchor dimension(LayoutAxis axis) const {
        return axis == LayoutAxis::Horizontal ? width() : height();
    }
    std::expected<void, SolverError> resize(LayoutAxis axis, AxisSizing wanted);

    Layout& layout_;
    std::string name_;
    LayoutItem* parent_;
    Variable x_;
    Variable y_;
    Variable width_;
    Variable height_;
    std::array<AxisSizing, 2> sizing_;
    LayoutFrame frame_;
};

} // namespace kit
