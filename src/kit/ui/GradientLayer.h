#pragma once

#include "kit/ui/Layer.h"

namespace kit {

// A layer filled with a linear gradient: its colours laid along the line from
// the start point to the end point (fractions of the bounds), at their
// locations along that line, or evenly when there are none. Beyond the first
// and the last location the end colours carry on, so locations may lie
// outside [0, 1] and move in and out of the layer.
class GradientLayer : public Layer {
public:
    GradientLayer();

    const ColorList& colors() const { return model_.colors; }
    void setColors(ColorList colors);
    const NumberList& locations() const { return model_.locations; }
    void setLocations(NumberList locations);
    QPointF startPoint() const { return model_.startPoint; }
    void setStartPoint(const QPointF& point);
    QPointF endPoint() const { return model_.endPoint; }
    void setEndPoint(const QPointF& point);
};

} // namespace kit
