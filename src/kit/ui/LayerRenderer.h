#pragma once

#include "kit/ui/LayerState.h"

#include <QRect>
#include <QTransform>

class QPainter;
class QPaintDevice;

namespace kit {

class Layer;

// Paints what a layer tree shows at a moment with QPainter, at the resolution
// of the painter's device (its device pixel ratio included).
//
// Each layer is drawn as: its shadow, its background, its contents (image,
// text, gradient or shape), its sublayers in order, its border on top; clipped
// to its rounded bounds when it masks to them, cut by its mask layer, scaled
// about its anchor point, at its opacity. A layer whose parts must be blended
// as one picture (an opacity below 1 over several parts, a mask, rounded
// clipping, a shadow cast by what it draws) is drawn into an image of its own
// first; anything simpler goes straight to the painter.
class LayerRenderer {
public:
    // Whether the root's opacity is painted, or left to its host (a widget
    // fades itself and everything inside it as one picture).
    enum class RootOpacity { Painted, LeftToHost };

    // Paints the tree with the root's frame at the painter's origin: whoever
    // hosts the tree has put the painter where the root belongs.
    void render(QPainter& painter, const Layer& root, double time,
                RootOpacity rootOpacity = RootOpacity::Painted) const;

private:
    void paint(QPainter& painter, const Layer& layer, double time, bool ownOpacity = true) const;
    void paintBody(QPainter& painter, const Layer& layer, const LayerState& state,
                   double time) const;
    void paintIsolated(QPainter& painter, const Layer& layer, const LayerState& state,
                       double time) const;
    void paintPathShadow(QPainter& painter, const LayerState& state) const;
    // What the layer and its sublayers may cover, in its own coordinates.
    QRectF extent(const Layer& layer, const LayerState& state, double time) const;
};

} // namespace kit
