#pragma once

#include "kit/ui/LayerTransform.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <variant>
#include <vector>

namespace kit {

using ColorList = std::vector<QColor>;
using NumberList = std::vector<double>;

// A value a layer property can take and an animation can run through: the few
// kinds the layers have, each with its own way of being blended.
using AnimatableValue = std::variant<double, QPointF, QSizeF, QRectF, QColor, LayerTransform,
                                     ColorList, NumberList, QPainterPath>;

// The value a fraction `progress` of the way from `from` to `to`. Numbers,
// points, sizes, rectangles and scales blend linearly; colours blend their
// red, green, blue and alpha each on its own; lists blend item by item and
// paths point by point when both sides have the same shape. What cannot be
// blended (lists or paths of different shapes, values of different kinds)
// takes the target as soon as the animation has begun. A progress outside
// [0, 1] (a curve that overshoots) extrapolates, with colour components kept
// within their range.
AnimatableValue interpolate(const AnimatableValue& from, const AnimatableValue& to,
                            double progress);

// The name of the value's kind, for messages.
const char* kindName(const AnimatableValue& value);

} // namespace kit
