#pragma once

#include <QColor>
#include <QSizeF>
#include <memory>

namespace kit {
class Layer;
}

namespace components {

// The shadow a button casts inward along its edge: the shadow of a ring lying
// just outside the bounds, clipped to the rounded bounds, so that it shows only
// along the inside of the edge. It shows while both its radius and opacity are
// above 0. Its layer is made when it is first configured, as the top sublayer
// of the button's backing layer.
class ButtonInnerShadow {
public:
    // Where the ring goes: the button's bounds and corner radius, and whether
    // the button is on screen (only a size that was seen is moved from).
    struct Fit {
        QSizeF bounds;
        double cornerRadius = 0.0;
        bool onScreen = false;
    };

    explicit ButtonInnerShadow(kit::Layer& backing);
    ~ButtonInnerShadow();

    bool isOn() const { return radius_ > 0.0 && opacity_ > 0.0; }
    double radius() const { return radius_; }
    double opacity() const { return opacity_; }
    // How thick the ring is.
    double weight() const { return weight_; }

    // Each changes the layer (made now if need be, in `color`) and tells
    // whether the value changed.
    bool setRadius(double radius, const QColor& color, const Fit& fit);
    bool setOpacity(double opacity, const QColor& color, const Fit& fit);
    // A new weight makes a new ring, while the shadow is on.
    bool setWeight(double weight, const Fit& fit);
    void setCornerRadius(double radius);

    // Null until the shadow was first configured.
    kit::Layer* layer() const { return layer_.get(); }

    // Fits the layer and its ring to the bounds when it does not cover them
    // yet, or always when forced. Nothing while the shadow is off.
    void fit(const Fit& fit, bool force = false);

private:
    kit::Layer& layer(const QColor& color, const Fit& fit);

    kit::Layer& backing_;
    std::shared_ptr<kit::Layer> layer_;
    double radius_ = 0.0;
    double opacity_ = 0.0;
    double weight_ = 1.0;
};

} // namespace components
