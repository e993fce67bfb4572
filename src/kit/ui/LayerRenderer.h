#pragma once

#include "kit/ui/LayerState.h"

#include <QImage>
#include <QRect>
#include <QTransform>
#include <cstdint>
#include <vector>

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
// first; anything simpler goes straight to the painter. When the painter
// clips, layers that lie wholly outside its clip are not drawn at all.
class LayerRenderer {
public:
    // Whether the root's opacity is painted, or left to its host (a widget
    // fades itself and everything inside it as one picture).
    enum class RootOpacity { Painted, LeftToHost };

    // Paints the tree with the root's frame at the painter's origin: whoever
    // hosts the tree has put the painter where the root belongs.
    void render(QPainter& painter, const Layer& root, double time,
                RootOpacity rootOpacity = RootOpacity::Painted) const;

    // The part of the picture that the running animations change at the
    // time, in the coordinates render() paints in: all that each animated
    // layer, or each layer cut by an animated mask, may cover with its
    // sublayers and shadow. Empty when nothing animates; the whole tree when
    // the root itself animates.
    QRectF animatedArea(const Layer& root, double time) const;

private:
    void paint(QPainter& painter, const Layer& layer, double time, bool ownOpacity = true) const;
    void paintBody(QPainter& painter, const Layer& layer, const LayerState& state,
                   double time) const;
    void paintIsolated(QPainter& painter, const Layer& layer, const LayerState& state,
                       double time) const;
    void paintPathShadow(QPainter& painter, const LayerState& state) const;
    // What the layer and its sublayers may cover, in its own coordinates.
    QRectF extent(const Layer& layer, const LayerState& state, double time) const;
    // animatedArea() under the layer, which `toPainter` maps to the painter.
    QRectF animatedArea(const Layer& layer, const LayerState& state, const QTransform& toPainter,
                        double time) const;
    // The layer's background, contents, sublayers and border in an image of
    // the size, drawn through the transform. Kept while only the layer's
    // mask moves (the shimmer over a line of text): the rest then looks the
    // same frame after frame, and laying out text every frame is costly.
    // A layer's image, scaled to the pixels it covers once rather than at
    // every paint.
    void paintContents(QPainter& painter, const LayerState& state) const;
    QImage bodyPicture(const Layer& layer, const LayerState& state, double time,
                       const QTransform& toPicture, QSize size) const;

    struct KeptPicture {
        const Layer* layer;
        std::uint64_t version;
        QTransform transform;
        QImage picture;
    };
    mutable std::vector<KeptPicture> kept_;
    struct ScaledImage {
        qint64 source;
        QImage image;
    };
    mutable std::vector<ScaledImage> scaledContents_;
};

} // namespace kit
