#pragma once

#include "kit/ui/AnimatableValue.h"
#include "kit/ui/LayerTransform.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <optional>

namespace kit {

enum class LayerKind { Plain, Text, Gradient, Shape };

enum class FillRule { NonZero, EvenOdd };

enum class TextAlignment { Left, Center, Right };

// Every value a layer has, as set by its owner (the model) or as seen at one
// moment with its animations applied (the presentation). One flat record for
// all kinds of layer: a kind simply leaves the others' fields alone, and the
// painter reads one kind of record whatever it paints.
//
// Coordinates are points with the origin at the top left and y growing
// downwards, so the layers of a view are flipped throughout.
struct LayerState {
    // Geometry: the bounds are the layer's own coordinate space; the position
    // is where its anchor point (a fraction of the bounds' size, the centre
    // by default) sits in the superlayer's space.
    QRectF bounds;
    QPointF position;
    QPointF anchorPoint{0.5, 0.5};
    LayerTransform transform;

    bool hidden = false;
    double opacity = 1.0;
    // Clips contents, sublayers and the shadow to the (rounded) bounds.
    bool masksToBounds = false;
    QColor backgroundColor{0, 0, 0, 0};
    QColor borderColor{0, 0, 0};
    // Drawn inside the bounds, above the sublayers.
    double borderWidth = 0.0;
    double cornerRadius = 0.0;

    QColor shadowColor{0, 0, 0};
    double shadowOpacity = 0.0;
    double shadowRadius = 3.0;
    // The shadow falls below the layer unless told otherwise.
    QSizeF shadowOffset{0.0, 3.0};
    // The outline that casts the shadow; none means the layer's own drawn shape.
    std::optional<QPainterPath> shadowPath;

    // An image stretched over the bounds.
    QImage contents;
    // Image pixels per point the owner prepared its contents for; painting is
    // at the device's own resolution, so this is a record for the owner.
    double contentsScale = 1.0;

    // Text layers: one string drawn from the top left of the bounds.
    QString string;
    // None means the application's font; its size is taken from fontSize.
    std::optional<QFont> font;
    // In points, whatever the screen's logical resolution.
    double fontSize = 12.0;
    QColor foregroundColor{0, 0, 0};
    TextAlignment alignment = TextAlignment::Left;
    bool wrapped = false;
    // The paragraph's base direction. Auto takes it from the string's first
    // strong letter, so a right-to-left sentence that starts with a Latin name
    // would read left to right; owners that know their reader's direction say
    // it. In a right-to-left paragraph Left and Right alignment swap, as
    // Qt's own text does: Left is where reading starts.
    Qt::LayoutDirection textDirection = Qt::LayoutDirectionAuto;

    // Gradient layers: colours along the line from startPoint to endPoint,
    // both in fractions of the bounds; locations (fractions of that line, in
    // order) place the colours, evenly spread when there are none.
    ColorList colors;
    NumberList locations;
    QPointF startPoint{0.5, 0.0};
    QPointF endPoint{0.5, 1.0};

    // Shape layers: a path in the layer's own coordinates.
    QPainterPath path;
    QColor fillColor{0, 0, 0};
    FillRule fillRule = FillRule::NonZero;

    // The frame, in the superlayer's space, that the bounds and the position
    // make; the scale is left out, as it only changes how the layer is drawn.
    QRectF frame() const;
};

} // namespace kit
