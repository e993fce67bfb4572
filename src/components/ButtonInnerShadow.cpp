#include "components/ButtonInnerShadow.h"

#include "kit/ui/Layer.h"
#include "kit/ui/Transaction.h"

#include <QPainterPath>

namespace components {

ButtonInnerShadow::ButtonInnerShadow(kit::Layer& backing) : backing_(backing) {}

ButtonInnerShadow::~ButtonInnerShadow() = default;

kit::Layer& ButtonInnerShadow::layer(const QColor& color, const Fit& fit) {
    if (layer_) {
        return *layer_;
    }
    layer_ = std::make_shared<kit::Layer>();
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    layer_->setMasksToBounds(true);
    layer_->setShadowOffset({0.0, 0.0});
    layer_->setShadowRadius(radius_);
    layer_->setShadowOpacity(opacity_);
    layer_->setShadowColor(color);
    this->fit(fit);
    backing_.addSublayer(layer_);
    return *layer_;
}

bool ButtonInnerShadow::setRadius(double radius, const QColor& color, const Fit& fit) {
    if (radius == radius_) {
        return false;
    }
    radius_ = radius;
    {
        kit::Transaction transaction;
        transaction.setDisableActions(true);
        layer(color, fit).setShadowRadius(radius);
    }
    // Turned on after the first layout, the ring is still to be made.
    this->fit(fit);
    return true;
}

bool ButtonInnerShadow::setOpacity(double opacity, const QColor& color, const Fit& fit) {
    if (opacity == opacity_) {
        return false;
    }
    opacity_ = opacity;
    {
        kit::Transaction transaction;
        transaction.setDisableActions(true);
        layer(color, fit).setShadowOpacity(opacity);
    }
    this->fit(fit);
    return true;
}

bool ButtonInnerShadow::setWeight(double weight, const Fit& fit) {
    if (weight == weight_) {
        return false;
    }
    weight_ = weight;
    // The ring is made of the weight, so a new weight needs a new ring even
    // when the layer already covers the bounds.
    this->fit(fit, true);
    return true;
}

void ButtonInnerShadow::setCornerRadius(double radius) {
    if (!isOn() || !layer_) {
        return;
    }
    kit::Transaction transaction;
    transaction.setDisableActions(true);
    layer_->setCornerRadius(radius);
}

void ButtonInnerShadow::fit(const Fit& fit, bool force) {
    if (!isOn() || !layer_) {
        return;
    }
    const QRectF bounds(QPointF(0.0, 0.0), fit.bounds);
    if (!force && layer_->frame() == bounds) {
        return;
    }
    kit::Transaction transaction;
    transaction.setDisableActions(!fit.onScreen || layer_->frame().size().toSize().isEmpty());
    layer_->setCornerRadius(fit.cornerRadius);
    layer_->setFrame(bounds);
    // The bounds traced one way and the grown rectangle the other: under the
    // non-zero rule only the ring between them casts the shadow, which the
    // layer's rounded clipping then shows along the inside of the edge.
    QPainterPath ring;
    ring.moveTo(0.0, 0.0);
    ring.lineTo(0.0, bounds.bottom());
    ring.lineTo(bounds.right(), bounds.bottom());
    ring.lineTo(bounds.right(), 0.0);
    ring.closeSubpath();
    ring.addRect(bounds.adjusted(-weight_, -weight_, weight_, weight_));
    layer_->setShadowPath(ring);
}

} // namespace components
