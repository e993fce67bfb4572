#pragma once

namespace kit {

// How a layer is drawn scaled about its anchor point (its centre unless
// moved). Scaling is all the installer's layers ever do: a button grows a
// little under the pointer.
struct LayerTransform {
    double scaleX = 1.0;
    double scaleY = 1.0;

    static LayerTransform scale(double factor) { return {factor, factor}; }
    bool isIdentity() const { return scaleX == 1.0 && scaleY == 1.0; }
    friend bool operator==(const LayerTransform&, const LayerTransform&) = default;
};

} // namespace kit
