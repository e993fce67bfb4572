#pragma once

#include "kit/ui/Layer.h"

namespace kit {

// A layer that fills a path, given in its own coordinates, with one colour
// under a fill rule; with the even-odd rule inner outlines cut holes.
class ShapeLayer : public Layer {
public:
    ShapeLayer();

    const QPainterPath& path() const { return model_.path; }
    void setPath(const QPainterPath& path);
    QColor fillColor() const { return model_.fillColor; }
    void setFillColor(const QColor& color);
    FillRule fillRule() const { return model_.fillRule; }
    void setFillRule(FillRule rule);
};

} // namespace kit
