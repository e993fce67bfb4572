#pragma once

#include <QPointF>
#include <QSizeF>
#include <optional>

namespace components {

// Where a button puts its title and image: pure geometry, so that the numbers
// can be reasoned about without a widget. Coordinates run from the top left,
// y downwards.
class ButtonContentLayout {
public:
    // The platform's image positions, by their numbers.
    enum class ImagePosition {
        noImage = 0,
        imageOnly = 1,
        imageLeft = 2,
        imageRight = 3,
        imageBelow = 4,
        imageAbove = 5,
        imageOverlaps = 6,
        imageLeading = 7,
        imageTrailing = 8,
    };

    // The platform's image scalings, by their numbers.
    enum class ImageScaling {
        proportionallyDown = 0,
        axesIndependently = 1,
        none = 2,
        proportionallyUpOrDown = 3,
    };

    struct Placement {
        // None: leave the layer where it is.
        std::optional<QPointF> title;
        std::optional<QPointF> image;
    };

    // The size title and image need together, side by side or stacked as the
    // position puts them. A missing size means that part is not shown.
    static QSizeF contentSize(std::optional<QSizeF> title, std::optional<QSizeF> image,
                              ImagePosition position);

    // The size an image of `image` points is shown at in `bounds`.
    static QSizeF imageSize(QSizeF image, QSizeF bounds, ImageScaling scaling);

    // The origins of title and image in `bounds`. A missing size means that
    // part is not shown. Without `spacing` the free space is shared evenly
    // between the two margins and the gap; with it the pair is centred with
    // that gap.
    static Placement place(QSizeF bounds, std::optional<QSizeF> title, std::optional<QSizeF> image,
                           ImagePosition position, std::optional<double> spacing);
};

} // namespace components
