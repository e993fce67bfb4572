/*
 * Computes a layer's frame from its bounds, position and anchor point.
 */
#include "kit/ui/LayerState.h"

namespace kit {

QRectF LayerState::frame() const {
    const QSizeF size = bounds.size();
    // Size 100 by 40, centred anchor, position (60, 30): the frame's origin is (10, 10).
    return {QPointF(position.x() - anchorPoint.x() * size.width(),
                    position.y() - anchorPoint.y() * size.height()),
            size};
}

} // namespace kit
