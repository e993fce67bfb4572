/*
 * Maps each animatable layer property to its key path and to the layer kind that owns it, and
 * reads and writes those properties on a LayerState as AnimatableValue variants. A constexpr table
 * indexed by enum value answers name and kind questions, and a compile-time check keeps each row
 * at its enumerator's index. readProperty also decides which variant each property holds:
 * propertyAccepts compares a value's alternative with what reading a default state yields, and
 * writeProperty refuses any mismatch before it assigns. An absent shadow path reads as an empty
 * path, and writing an empty path clears it.
 */
#include "kit/ui/LayerProperty.h"

#include <array>
#include <utility>

namespace kit {

namespace {

// One row of the table below: an enumerator, the key path it answers to, and the kind that owns
// it.
struct PropertyName {
    LayerProperty property;
    std::string_view keyPath;
    // The kind that has it alone; Plain for the properties every layer has.
    LayerKind owner;
};

// Rows must follow the enum's declaration order because nameOf indexes by enum value; the
// static_assert below checks every row.
constexpr std::array names{
    PropertyName{LayerProperty::Bounds, "bounds", LayerKind::Plain},
    PropertyName{LayerProperty::BoundsSize, "bounds.size", LayerKind::Plain},
    PropertyName{LayerProperty::Position, "position", LayerKind::Plain},
    PropertyName{LayerProperty::AnchorPoint, "anchorPoint", LayerKind::Plain},
    PropertyName{LayerProperty::Transform, "transform", LayerKind::Plain},
    PropertyName{LayerProperty::TransformScale, "transform.scale", LayerKind::Plain},
    PropertyName{LayerProperty::TransformScaleX, "transform.scale.x", LayerKind::Plain},
    PropertyName{LayerProperty::TransformScaleY, "transform.scale.y", LayerKind::Plain},
    PropertyName{LayerProperty::Opacity, "opacity", LayerKind::Plain},
    PropertyName{LayerProperty::BackgroundColor, "backgroundColor", LayerKind::Plain},
    PropertyName{LayerProperty::BorderColor, "borderColor", LayerKind::Plain},
    PropertyName{LayerProperty::BorderWidth, "borderWidth", LayerKind::Plain},
    PropertyName{LayerProperty::CornerRadius, "cornerRadius", LayerKind::Plain},
    PropertyName{LayerProperty::ShadowColor, "shadowColor", LayerKind::Plain},
    PropertyName{LayerProperty::ShadowOpacity, "shadowOpacity", LayerKind::Plain},
    PropertyName{LayerProperty::ShadowRadius, "shadowRadius", LayerKind::Plain},
    PropertyName{LayerProperty::ShadowOffset, "shadowOffset", LayerKind::Plain},
    PropertyName{LayerProperty::ShadowPath, "shadowPath", LayerKind::Plain},
    PropertyName{LayerProperty::ForegroundColor, "foregroundColor", LayerKind::Text},
    PropertyName{LayerProperty::FontSize, "fontSize", LayerKind::Text},
    PropertyName{LayerProperty::Colors, "colors", LayerKind::Gradient},
    PropertyName{LayerProperty::Locations, "locations", LayerKind::Gradient},
    PropertyName{LayerProperty::StartPoint, "startPoint", LayerKind::Gradient},
    PropertyName{LayerProperty::EndPoint, "endPoint", LayerKind::Gradient},
    PropertyName{LayerProperty::Path, "path", LayerKind::Shape},
    PropertyName{LayerProperty::FillColor, "fillColor", LayerKind::Shape},
};

// Constant-time lookup; the argument must be one of the declared enumerators, or the index runs
// past the table.
constexpr const PropertyName& nameOf(LayerProperty property) {
    return names[static_cast<std::size_t>(property)];
}

// Fails the build if a row is out of place; for example, swapping the Position and AnchorPoint
// rows leaves names[2].property at 3, which is not 2.
static_assert([] {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (static_cast<std::size_t>(names[i].property) != i) {
            return false;
        }
    }
    return true;
}());

// A path with no elements stands for "no shadow path" when read; writing one
// removes the shadow path.
QPainterPath shadowPathValue(const LayerState& state) {
    return state.shadowPath.value_or(QPainterPath());
}

} // namespace

// Linear scan with exact, case-sensitive matching, so "transform.scale.z" or "Opacity" yields
// nullopt; each key path appears once, so the first match is the only one.
std::optional<LayerProperty> layerPropertyNamed(std::string_view keyPath) {
    for (const PropertyName& name : names) {
        if (name.keyPath == keyPath) {
            return name.property;
        }
    }
    return std::nullopt;
}

std::string_view keyPathOf(LayerProperty property) {
    return nameOf(property).keyPath;
}

// For example, FontSize is owned by Text, so a Gradient layer lacks it, while Opacity is owned by
// Plain and every kind has it.
bool layerKindHas(LayerKind kind, LayerProperty property) {
    const LayerKind owner = nameOf(property).owner;
    return owner == LayerKind::Plain || owner == kind;
}

// Each case returns one fixed alternative whatever the state holds, which propertyAccepts relies
// on; BoundsSize is derived from bounds, and TransformScale reads only scaleX, even when scaleY
// differs.
AnimatableValue readProperty(const LayerState& state, LayerProperty property) {
    switch (property) {
    case LayerProperty::Bounds:
        return state.bounds;
    case LayerProperty::BoundsSize:
        return state.bounds.size();
    case LayerProperty::Position:
        return state.position;
    case LayerProperty::AnchorPoint:
        return state.anchorPoint;
    case LayerProperty::Transform:
        return state.transform;
    case LayerProperty::TransformScale:
    case LayerProperty::TransformScaleX:
        return state.transform.scaleX;
    case LayerProperty::TransformScaleY:
        return state.transform.scaleY;
    case LayerProperty::Opacity:
        return state.opacity;
    case LayerProperty::BackgroundColor:
        return state.backgroundColor;
    case LayerProperty::BorderColor:
        return state.borderColor;
    case LayerProperty::BorderWidth:
        return state.borderWidth;
    case LayerProperty::CornerRadius:
        return state.cornerRadius;
    case LayerProperty::ShadowColor:
        return state.shadowColor;
    case LayerProperty::ShadowOpacity:
        return state.shadowOpacity;
    case LayerProperty::ShadowRadius:
        return state.shadowRadius;
    case LayerProperty::ShadowOffset:
        return state.shadowOffset;
    case LayerProperty::ShadowPath:
        return shadowPathValue(state);
    case LayerProperty::ForegroundColor:
        return state.foregroundColor;
    case LayerProperty::FontSize:
        return state.fontSize;
    case LayerProperty::Colors:
        return state.colors;
    case LayerProperty::Locations:
        return state.locations;
    case LayerProperty::StartPoint:
        return state.startPoint;
    case LayerProperty::EndPoint:
        return state.endPoint;
    case LayerProperty::Path:
        return state.path;
    case LayerProperty::FillColor:
        return state.fillColor;
    }
    // Reached only for a value outside the declared enumerators.
    return 0.0;
}

bool propertyAccepts(LayerProperty property, const AnimatableValue& value) {
    // Every property reads as the kind it accepts.
    static const LayerState blank;
    // Compares variant alternatives only: Opacity reads as a double, so a QColor is refused and
    // any double is accepted, whatever its range.
    return readProperty(blank, property).index() == value.index();
}

bool writeProperty(LayerState& state, LayerProperty property, const AnimatableValue& value) {
    // Checking first means every std::get below matches the variant's alternative and cannot
    // throw.
    if (!propertyAccepts(property, value)) {
        return false;
    }
    switch (property) {
    case LayerProperty::Bounds:
        state.bounds = std::get<QRectF>(value);
        break;
    case LayerProperty::BoundsSize:
        // Only the size changes; the bounds keep their origin.
        state.bounds.setSize(std::get<QSizeF>(value));
        break;
    case LayerProperty::Position:
        state.position = std::get<QPointF>(value);
        break;
    case LayerProperty::AnchorPoint:
        state.anchorPoint = std::get<QPointF>(value);
        break;
    case LayerProperty::Transform:
        state.transform = std::get<LayerTransform>(value);
        break;
    case LayerProperty::TransformScale:
        // Unlike the X and Y paths, this replaces the whole transform with what
        // LayerTransform::scale builds from the one number.
        state.transform = LayerTransform::scale(std::get<double>(value));
        break;
    case LayerProperty::TransformScaleX:
        state.transform.scaleX = std::get<double>(value);
        break;
    case LayerProperty::TransformScaleY:
        state.transform.scaleY = std::get<double>(value);
        break;
    case LayerProperty::Opacity:
        state.opacity = std::get<double>(value);
        break;
    case LayerProperty::BackgroundColor:
        state.backgroundColor = std::get<QColor>(value);
        break;
    case LayerProperty::BorderColor:
        state.borderColor = std::get<QColor>(value);
        break;
    case LayerProperty::BorderWidth:
        state.borderWidth = std::get<double>(value);
        break;
    case LayerProperty::CornerRadius:
        state.cornerRadius = std::get<double>(value);
        break;
    case LayerProperty::ShadowColor:
        state.shadowColor = std::get<QColor>(value);
        break;
    case LayerProperty::ShadowOpacity:
        state.shadowOpacity = std::get<double>(value);
        break;
    case LayerProperty::ShadowRadius:
        state.shadowRadius = std::get<double>(value);
        break;
    case LayerProperty::ShadowOffset:
        state.shadowOffset = std::get<QSizeF>(value);
        break;
    case LayerProperty::ShadowPath: {
        const auto& path = std::get<QPainterPath>(value);
        // An empty path becomes nullopt, so a read after the write returns the same empty path
        // through shadowPathValue.
        state.shadowPath = path.isEmpty() ? std::nullopt : std::optional(path);
        break;
    }
    case LayerProperty::ForegroundColor:
        state.foregroundColor = std::get<QColor>(value);
        break;
    case LayerProperty::FontSize:
        state.fontSize = std::get<double>(value);
        break;
    case LayerProperty::Colors:
        state.colors = std::get<ColorList>(value);
        break;
    case LayerProperty::Locations:
        state.locations = std::get<NumberList>(value);
        break;
    case LayerProperty::StartPoint:
        state.startPoint = std::get<QPointF>(value);
        break;
    case LayerProperty::EndPoint:
        state.endPoint = std::get<QPointF>(value);
        break;
    case LayerProperty::Path:
        state.path = std::get<QPainterPath>(value);
        break;
    case LayerProperty::FillColor:
        state.fillColor = std::get<QColor>(value);
        break;
    }
    return true;
}

} // namespace kit
