/*
 * Each setter passes its value through Layer::change, so gradient colours, locations and end
 * points animate, or change at once, under the same rules as the base layer's properties.
 */
#include "kit/ui/GradientLayer.h"

namespace kit {

GradientLayer::GradientLayer() : Layer(LayerKind::Gradient) {}

void GradientLayer::setColors(ColorList colors) {
    change(LayerProperty::Colors, std::move(colors));
}
void GradientLayer::setLocations(NumberList locations) {
    change(LayerProperty::Locations, std::move(locations));
}
void GradientLayer::setStartPoint(const QPointF& point) {
    change(LayerProperty::StartPoint, point);
}
void GradientLayer::setEndPoint(const QPointF& point) {
    change(LayerProperty::EndPoint, point);
}

} // namespace kit
