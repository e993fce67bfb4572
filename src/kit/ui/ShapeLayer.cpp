/*
 * Setters for a shape layer's path, fill colour and fill rule, handed to Layer's change machinery.
 */
#include "kit/ui/ShapeLayer.h"

namespace kit {

ShapeLayer::ShapeLayer() : Layer(LayerKind::Shape) {}

void ShapeLayer::setPath(const QPainterPath& path) {
    change(LayerProperty::Path, path);
}
void ShapeLayer::setFillColor(const QColor& color) {
    change(LayerProperty::FillColor, color);
}
// Unlike the path and colour, the fill rule is set with changeAtOnce on the LayerState field
// rather than through a LayerProperty.
void ShapeLayer::setFillRule(FillRule rule) {
    changeAtOnce(&LayerState::fillRule, rule);
}

} // namespace kit
