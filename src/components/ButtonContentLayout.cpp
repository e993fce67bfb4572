/*
 * Computes a button's content geometry from sizes alone, with no state, so the functions can be
 * called in any order. contentSize adds title and image along the axis the position stacks them
 * on. imageSize fits an image into bounds by the scaling rule. place returns an origin for each
 * shown part, using margin to split the space left over and centred to centre a part on its own.
 */
#include "components/ButtonContentLayout.h"

#include <algorithm>

namespace components {

namespace {

// The margin on each side of the pair along the axis where `free` is left.
double margin(double free, std::optional<double> spacing) {
    if (spacing) {
        // With a fixed gap the rest splits in two: 40 free with spacing 10 gives margins of 15. A
        // spacing wider than the free space gives negative margins, and the pair overflows both
        // edges equally.
        return (free - *spacing) / 2.0;
    }
    // Equal margins and gap when there is room; no gap when there is none, so
    // that the pair overflows equally on both sides.
    return free > 0.0 ? free / 3.0 : free / 2.0;
}

// The origin goes negative when size exceeds bounds, so the overflow is shared on both sides.
QPointF centred(QSizeF size, QSizeF bounds) {
    return {(bounds.width() - size.width()) / 2.0, (bounds.height() - size.height()) / 2.0};
}

} // namespace

QSizeF ButtonContentLayout::contentSize(std::optional<QSizeF> title, std::optional<QSizeF> image,
                                        ImagePosition position) {
    // A missing part counts as zero size, so a lone title or image needs just its own size.
    const QSizeF t = title.value_or(QSizeF(0.0, 0.0));
    const QSizeF i = image.value_or(QSizeF(0.0, 0.0));
    // Stacked positions add the heights and take the wider width. Overlap takes the larger of each
    // side. Every other position, noImage and imageOnly included, adds the widths: a 60×20 title
    // beside a 16×16 image needs 76×20.
    switch (position) {
    case ImagePosition::imageBelow:
    case ImagePosition::imageAbove:
        return {std::max(t.width(), i.width()), t.height() + i.height()};
    case ImagePosition::imageOverlaps:
        return t.expandedTo(i);
    default:
        return {t.width() + i.width(), std::max(t.height(), i.height())};
    }
}

QSizeF ButtonContentLayout::imageSize(QSizeF image, QSizeF bounds, ImageScaling scaling) {
    const double w = image.width();
    const double h = image.height();
    const double width = bounds.width();
    const double height = bounds.height();
    // A zero, negative or NaN side returns the image size unchanged, which also keeps the ratios
    // below from dividing by zero.
    if (!(w > 0.0) || !(h > 0.0) || !(width > 0.0) || !(height > 0.0)) {
        return image;
    }
    const double imageRatio = w / h;
    const double boundsRatio = width / height;
    switch (scaling) {
    case ImageScaling::proportionallyDown:
        // Bounds relatively wider than the image make the height the limit. An image 40×20 (ratio
        // 2) in 30×30 (ratio 1) is limited by width: 40 > 30 gives 30×15. An image already inside
        // is kept as it is.
        if (boundsRatio > imageRatio) {
            return h > height ? QSizeF(imageRatio * height, height) : image;
        }
        return w > width ? QSizeF(width, width / imageRatio) : image;
    case ImageScaling::axesIndependently:
        // Fills the bounds and ignores the ratio.
        return bounds;
    case ImageScaling::proportionallyUpOrDown:
        // Always fits the limiting side, so small images grow too: 10×5 in 30×30 becomes 30×15.
        if (boundsRatio > imageRatio) {
            return {imageRatio * height, height};
        }
        return {width, width / imageRatio};
    case ImageScaling::none:
        break;
    }
    return image;
}

ButtonContentLayout::Placement
ButtonContentLayout::place(QSizeF bounds, std::optional<QSizeF> title, std::optional<QSizeF> image,
                           ImagePosition position, std::optional<double> spacing) {
    // With no title, the image, if any, is centred alone. With neither part, both origins stay
    // unset.
    if (!title) {
        return {std::nullopt, image ? std::optional(centred(*image, bounds)) : std::nullopt};
    }
    if (!image || position == ImagePosition::noImage) {
        return {centred(*title, bounds), std::nullopt};
    }
    const double width = bounds.width();
    const double height = bounds.height();
    const QSizeF t = *title;
    const QSizeF i = *image;
    // across spaces a side-by-side pair and down a stacked one. Bounds 100 wide, image 16, title
    // 60, no spacing: free 24, across 8. The image sits at x 8 and the title at 100−60−8 = 32,
    // leaving an 8-point gap.
    const double across = margin(width - i.width() - t.width(), spacing);
    const double down = margin(height - i.height() - t.height(), spacing);
    // On the cross axis each part is centred on its own.
    const double titleY = (height - t.height()) / 2.0;
    const double imageY = (height - i.height()) / 2.0;
    const double titleX = (width - t.width()) / 2.0;
    const double imageX = (width - i.width()) / 2.0;
    switch (position) {
    case ImagePosition::imageLeft:
    // Leading and trailing are placed as left and right; no layout direction is consulted here.
    case ImagePosition::imageLeading:
        return {QPointF(width - t.width() - across, titleY), QPointF(across, imageY)};
    case ImagePosition::imageRight:
    case ImagePosition::imageTrailing:
        return {QPointF(across, titleY), QPointF(width - i.width() - across, imageY)};
    case ImagePosition::imageBelow:
        // The title takes the top margin and the image sits the same margin above the bottom edge.
        return {QPointF(titleX, down), QPointF(imageX, height - i.height() - down)};
    case ImagePosition::imageAbove:
        return {QPointF(titleX, height - t.height() - down), QPointF(imageX, down)};
    case ImagePosition::imageOverlaps:
        return {centred(t, bounds), centred(i, bounds)};
    case ImagePosition::noImage:
    case ImagePosition::imageOnly:
        break;
    }
    // Positions the button does not know leave both where they are.
    return {};
}

} // namespace components
