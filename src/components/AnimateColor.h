#pragma once

#include <QColor>
#include <string_view>

namespace kit {
class Layer;
}

namespace components {

// Moves a colour property of a layer ("backgroundColor", "borderColor",
// "shadowColor", "foregroundColor"...) to `color` over `duration` seconds,
// from the colour the layer was last given. The animation stays on the layer
// holding its end colour, and the layer's own value becomes the target, so a
// later change starts from there. A layer that already has the colour is left
// alone, which makes repeated updates free; a duration of 0 or less sets the
// colour at once. Key paths that do not name a colour of the layer are
// ignored.
void animateColor(kit::Layer& layer, const QColor& color, std::string_view keyPath,
                  double duration);

// Whether two colours show the same, whatever their colour models.
bool sameColor(const QColor& a, const QColor& b);

} // namespace components
