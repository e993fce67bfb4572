/*
 * Blends each kind of animatable value between two endpoints and picks the blend for a variant at
 * run time. The scalar blend builds up into points, sizes, rectangles, scales, lists and paths;
 * interpolate dispatches on the target's kind and jumps instead where shapes or kinds differ.
 */
#include "kit/ui/AnimatableValue.h"

#include <algorithm>

namespace kit {

namespace {

// Exactly `from` at 0 and exactly `to` at 1.
double blend(double from, double to, double progress) {
    // Weighting both ends, rather than adding a scaled difference, keeps the ends exact: at 1 the
    // from-term is multiplied by 0, so blend(0.1, 0.7, 1) is exactly 0.7.
    return from * (1.0 - progress) + to * progress;
}

QColor blend(const QColor& from, const QColor& to, double progress) {
    float a[4];
    float b[4];
    from.getRgbF(&a[0], &a[1], &a[2], &a[3]);
    to.getRgbF(&b[0], &b[1], &b[2], &b[3]);
    float mixed[4];
    for (int i = 0; i < 4; ++i) {
        // Each component is clamped after blending, so an overshooting progress of 1.2 from 0 to 1
        // gives 1 rather than 1.2.
        mixed[i] = static_cast<float>(std::clamp(blend(a[i], b[i], progress), 0.0, 1.0));
    }
    return QColor::fromRgbF(mixed[0], mixed[1], mixed[2], mixed[3]);
}

QPointF blend(const QPointF& from, const QPointF& to, double progress) {
    return {blend(from.x(), to.x(), progress), blend(from.y(), to.y(), progress)};
}

QSizeF blend(const QSizeF& from, const QSizeF& to, double progress) {
    return {blend(from.width(), to.width(), progress), blend(from.height(), to.height(), progress)};
}

QRectF blend(const QRectF& from, const QRectF& to, double progress) {
    return {blend(from.topLeft(), to.topLeft(), progress), blend(from.size(), to.size(), progress)};
}

LayerTransform blend(const LayerTransform& from, const LayerTransform& to, double progress) {
    return {blend(from.scaleX, to.scaleX, progress), blend(from.scaleY, to.scaleY, progress)};
}

template <typename Item>
std::vector<Item> blend(const std::vector<Item>& from, const std::vector<Item>& to,
                        double progress) {
    // Lists of different lengths jump: the whole target for any progress above 0, the source at 0
    // or below.
    if (from.size() != to.size()) {
        return progress > 0.0 ? to : from;
    }
    std::vector<Item> mixed;
    mixed.reserve(to.size());
    for (std::size_t i = 0; i < to.size(); ++i) {
        mixed.push_back(blend(from[i], to[i], progress));
    }
    return mixed;
}

QPainterPath blend(const QPainterPath& from, const QPainterPath& to, double progress) {
    const bool sameShape = [&] {
        if (from.elementCount() != to.elementCount() || from.fillRule() != to.fillRule()) {
            return false;
        }
        for (int i = 0; i < from.elementCount(); ++i) {
            if (from.elementAt(i).type != to.elementAt(i).type) {
                return false;
            }
        }
        return true;
    }();
    if (!sameShape) {
        return progress > 0.0 ? to : from;
    }
    // Starting from a copy of the target keeps its fill rule and element types; only the positions
    // are replaced.
    QPainterPath mixed = to;
    for (int i = 0; i < to.elementCount(); ++i) {
        const QPainterPath::Element& a = from.elementAt(i);
        const QPainterPath::Element& b = to.elementAt(i);
        mixed.setElementPositionAt(i, blend(a.x, b.x, progress), blend(a.y, b.y, progress));
    }
    return mixed;
}

} // namespace

AnimatableValue interpolate(const AnimatableValue& from, const AnimatableValue& to,
                            double progress) {
    // Indices are compared first so that std::get below finds in from the same alternative that
    // visit found in to.
    if (from.index() != to.index()) {
        return progress > 0.0 ? to : from;
    }
    return std::visit(
        [&](const auto& target) -> AnimatableValue {
            using Kind = std::decay_t<decltype(target)>;
            return blend(std::get<Kind>(from), target, progress);
        },
        to);
}

const char* kindName(const AnimatableValue& value) {
    static constexpr const char* names[] = {"number",      "point",       "size",
                                            "rectangle",   "colour",      "scale",
                                            "colour list", "number list", "path"};
    // The names follow the variant's order of alternatives; the assertion checks only their count,
    // so a reordering must be mirrored here by hand.
    static_assert(std::size(names) == std::variant_size_v<AnimatableValue>);
    return names[value.index()];
}

} // namespace kit
