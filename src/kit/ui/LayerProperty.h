#pragma once

#include "kit/ui/AnimatableValue.h"
#include "kit/ui/LayerState.h"

#include <optional>
#include <string_view>

namespace kit {

// The properties of a layer that can animate, each named by its key path.
// A few key paths reach into a value ("bounds.size", "transform.scale").
enum class LayerProperty {
    Bounds,
    BoundsSize,
    Position,
    AnchorPoint,
    Transform,
    TransformScale,
    TransformScaleX,
    TransformScaleY,
    Opacity,
    BackgroundColor,
    BorderColor,
    BorderWidth,
    CornerRadius,
    ShadowColor,
    ShadowOpacity,
    ShadowRadius,
    ShadowOffset,
    ShadowPath,
    ForegroundColor,
    FontSize,
    Colors,
    Locations,
    StartPoint,
    EndPoint,
    Path,
    FillColor,
};

// The property a key path names, if it names one.
std::optional<LayerProperty> layerPropertyNamed(std::string_view keyPath);
std::string_view keyPathOf(LayerProperty property);

// Whether a layer of the kind has the property: every kind has the common
// ones, and each kind its own.
bool layerKindHas(LayerKind kind, LayerProperty property);

AnimatableValue readProperty(const LayerState& state, LayerProperty property);
// Writes the value when it is of the property's kind; otherwise leaves the
// state alone and answers false.
bool writeProperty(LayerState& state, LayerProperty property, const AnimatableValue& value);
// Whether the value is of the kind the property holds.
bool propertyAccepts(LayerProperty property, const AnimatableValue& value);

} // namespace kit
