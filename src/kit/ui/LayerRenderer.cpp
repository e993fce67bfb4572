/*
 * Paints a tree of layers into a QPainter as it looks at a given time, using each layer's
 * presentation state. render puts the root's frame at the painter's origin and recurses through
 * paint, which skips layers that fall outside the clip. It then either draws directly, with
 * opacity on the painter, a path shadow and the body, or composites offscreen in device pixels:
 * the body picture, a shadow placed under it, a rounded clip and a mask, each applied with
 * composition modes, before blitting. animatedArea gives the painter-space region that running
 * animations touch, so a caller can repaint only that region. Scaled contents images and body
 * pictures are kept between calls in members that const methods update.
 */
#include "kit/ui/LayerRenderer.h"

#include "kit/ui/AlphaBlur.h"
#include "kit/ui/Layer.h"
#include "kit/ui/TextLayer.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr QPainter::RenderHints hints =
    QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing;

// From the layer's own coordinates to its superlayer's: the anchor point of
// the bounds lands on the position, scaled about it.
QTransform localTransform(const LayerState& state) {
    // Qt applies the last call first: a layer point minus the anchor's point in the bounds, then
    // scaled, then moved to position. With bounds (0,0,40,20), anchor (0.5,0.5), position (100,50)
    // and scale 2, the point (20,10) lands on (100,50).
    const QRectF& bounds = state.bounds;
    QTransform transform;
    transform.translate(state.position.x(), state.position.y());
    transform.scale(state.transform.scaleX, state.transform.scaleY);
    transform.translate(-state.anchorPoint.x() * bounds.width() - bounds.x(),
                        -state.anchorPoint.y() * bounds.height() - bounds.y());
    return transform;
}

// A zero or negative radius gives a plain rectangle.
QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    if (radius > 0.0) {
        path.addRoundedRect(rect, radius, radius);
    } else {
        path.addRect(rect);
    }
    return path;
}

// Both a positive opacity and a colour that is not fully transparent are needed; either one alone
// casts nothing.
bool hasShadow(const LayerState& state) {
    return state.shadowOpacity > 0.0 && state.shadowColor.alpha() > 0;
}

// A kind's own content counts first; otherwise, and always for Plain, only a non-null contents
// image counts.
bool hasContents(const LayerState& state, LayerKind kind) {
    switch (kind) {
    case LayerKind::Plain:
        break;
    case LayerKind::Text:
        if (!state.string.isEmpty()) {
            return true;
        }
        break;
    case LayerKind::Gradient:
        if (!state.colors.empty()) {
            return true;
        }
        break;
    case LayerKind::Shape:
        if (!state.path.isEmpty()) {
            return true;
        }
        break;
    }
    return !state.contents.isNull();
}

// The logical-to-pixel ratio of whatever the painter draws on.
double pixelRatio(const QPainter& painter) {
    return painter.device()->devicePixelRatioF();
}

// From the painter's logical coordinates to the pixels of its device.
QTransform deviceTransform(const QPainter& painter) {
    // With ratio 2 and an identity world transform, the logical point (10,5) maps to the pixel
    // (20,10).
    const double ratio = pixelRatio(painter);
    return painter.worldTransform() * QTransform::fromScale(ratio, ratio);
}

// The pixels of the device that painting can reach.
QRectF visiblePixels(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    // A widget measures itself in points, images and pixmaps in pixels.
    const double scale = device->devType() == QInternal::Widget ? pixelRatio(painter) : 1.0;
    // Starts as the whole device in pixels and is narrowed to the clip when there is one.
    QRectF visible(0, 0, device->width() * scale, device->height() * scale);
    if (painter.hasClipping()) {
        const double ratio = pixelRatio(painter);
        visible &= (painter.worldTransform() * QTransform::fromScale(ratio, ratio))
                       .mapRect(painter.clipBoundingRect());
    }
    return visible;
}

double scaleOf(const QTransform& transform) {
    // The square root of the area factor: a 2-by-3 scale gives about 2.45, and rotation leaves it
    // unchanged.
    return std::sqrt(std::abs(transform.determinant()));
}

// Draws an image whose pixels are the device's pixels from `at` on.
void drawPixels(QPainter& painter, QPoint at, const QImage& image, double opacity) {
    painter.save();
    const double ratio = pixelRatio(painter);
    // Replacing the world transform with 1/ratio makes one image pixel one device pixel, so `at`
    // is in device pixels whatever transform was set before.
    painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
    // Multiplies rather than replaces, so opacity already on the painter still applies.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(at, image);
    painter.restore();
}

QImage transparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Output pixel (x,y) takes the alpha at (x − shift.x, y − shift.y), and pixels shifted in from
// outside stay 0; with shift (3,0), columns 0–2 are empty and column 3 holds column 0. The image
// must be 32 bits per pixel, as every image built here is.
std::vector<std::uint8_t> alphaPlane(const QImage& image, QPoint shift) {
    const int width = image.width();
    const int height = image.height();
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height, 0);
    for (int y = std::max(0, shift.y()); y < std::min(height, height + shift.y()); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y - shift.y()));
        std::uint8_t* out = alpha.data() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = std::max(0, shift.x()); x < std::min(width, width + shift.x()); ++x) {
            out[x] = static_cast<std::uint8_t>(qAlpha(line[x - shift.x()]));
        }
    }
    return alpha;
}

// Builds premultiplied pixels: each channel is the colour times the final alpha. Alpha 255 with a
// colour alpha of 0.5 and an opacity of 0.8 gives a = 0.4, an alpha byte of 102, and red = redF ×
// 102.
QImage tinted(const std::vector<std::uint8_t>& alpha, QSize size, const QColor& color,
              double opacity) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const double strength = color.alphaF() * std::clamp(opacity, 0.0, 1.0) / 255.0;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* in = alpha.data() + static_cast<std::ptrdiff_t>(y) * size.width();
        for (int x = 0; x < size.width(); ++x) {
            const double a = in[x] * strength;
            line[x] = qRgba(static_cast<int>(std::lround(color.redF() * a * 255.0)),
                            static_cast<int>(std::lround(color.greenF() * a * 255.0)),
                            static_cast<int>(std::lround(color.blueF() * a * 255.0)),
                            static_cast<int>(std::lround(a * 255.0)));
        }
    }
    return image;
}

// The blur's deviation, in points: half the shadow's radius.
double shadowDeviation(const LayerState& state) {
    // A negative radius counts as 0; a radius of 8 gives a deviation of 4.
    return std::max(state.shadowRadius, 0.0) / 2.0;
}

// The shadow of the layer over the image area `area` (device pixels): the
// shadow path, or else the alpha of `drawn` (the layer's own picture over the
// same area), moved by the offset, blurred and tinted.
QImage shadowImage(const LayerState& state, const QTransform& device, QRect area,
                   const QImage* drawn) {
    // Subtracting the mapped origin leaves only the offset's length in pixels: an offset of (0,3)
    // under a 2× device transform gives (0,6).
    const QPointF shift =
        device.map(QPointF(state.shadowOffset.width(), state.shadowOffset.height())) -
        device.map(QPointF(0, 0));
    std::vector<std::uint8_t> alpha;
    // A shadow path is drawn already offset, so its alpha needs no shift; otherwise `drawn` must
    // be non-null, and paint only reaches paintPathShadow, which passes null, when a shadow path
    // is set.
    if (state.shadowPath) {
        QImage outline = transparentImage(area.size());
        QPainter painter(&outline);
        painter.setRenderHints(hints);
        painter.setTransform(device *
                             QTransform::fromTranslate(shift.x() - area.x(), shift.y() - area.y()));
        QPainterPath path = *state.shadowPath;
        // Winding fill whatever rule the stored path carries.
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path, Qt::black);
        painter.end();
        alpha = alphaPlane(outline, QPoint(0, 0));
    } else {
        // Here the shift is rounded to whole pixels, while the path branch keeps the fraction.
        alpha = alphaPlane(*drawn, shift.toPoint());
    }
    // The deviation is in points, so the device scale turns it into pixels.
    blurAlpha(alpha, area.width(), area.height(), shadowDeviation(state) * scaleOf(device));
    return tinted(alpha, area.size(), state.shadowColor, state.shadowOpacity);
}

// Where the shadow may fall, in the layer's coordinates, when it is cast by
// what covers `source`.
QRectF shadowArea(const LayerState& state, const QRectF& source) {
    const QRectF caster = state.shadowPath ? state.shadowPath->boundingRect() : source;
    // Three deviations plus one unit: a radius of 6 gives a spread of 10, so bounds (0,0,50,50)
    // with offset (0,4) reach from (−10,−6) to (60,64).
    const double spread = 3.0 * shadowDeviation(state) + 1.0;
    return caster.translated(state.shadowOffset.width(), state.shadowOffset.height())
        .adjusted(-spread, -spread, spread, spread);
}

// The gradient's colour stops within [0, 1]: locations outside carry the end
// colours on, so what lies beyond the ends is cut off at the ends with the
// colour it has there.
QGradientStops gradientStops(const ColorList& colors, const NumberList& locations) {
    std::vector<std::pair<double, QColor>> points;
    const std::size_t count = colors.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Locations are used only when there is one for each colour; otherwise the colours are
        // spaced evenly, so 3 colours sit at 0, 0.5 and 1, and a single colour sits at 0.
        const double location = locations.size() == count ? locations[i]
                                : count > 1
                                    ? static_cast<double>(i) / static_cast<double>(count - 1)
                                    : 0.0;
        points.emplace_back(location, colors[i]);
    }
    // A stable sort keeps colours that share a location in their given order, so the edge between
    // them falls the right way round.
    std::ranges::stable_sort(points, {}, &std::pair<double, QColor>::first);
    // The colour at a point: the first colour before the first location, the last after the last,
    // and otherwise interpolated between neighbours, or the later colour when two share a
    // location.
    const auto colorAt = [&](double at) {
        if (at <= points.front().first) {
            return points.front().second;
        }
        for (std::size_t i = 1; i < points.size(); ++i) {
            const auto& [end, endColor] = points[i];
            if (at <= end) {
                const auto& [begin, beginColor] = points[i - 1];
                const double span = end - begin;
                return span > 0.0 ? std::get<QColor>(
                                        interpolate(beginColor, endColor, (at - begin) / span))
                                  : endColor;
            }
        }
        return points.back().second;
    };
    QGradientStops stops;
    const auto append = [&](double location, const QColor& color) {
        // Two colours at one location make a sharp edge; a gradient keeps only
        // one colour per location, so the second moves on by a hair.
        if (!stops.isEmpty() && location <= stops.back().first) {
            // Red then blue at 0.5 put blue at 0.500001; the cap keeps stops within [0, 1].
            location = std::min(stops.back().first + 1e-6, 1.0);
        }
        stops.append({location, color});
    };
    // Computing the ends cuts colours lying beyond them: red at −0.5 and blue at 0.5 start the
    // gradient halfway between red and blue, and points at exactly 0 or 1 come in through these
    // two calls.
    append(0.0, colorAt(0.0));
    for (const auto& [location, color] : points) {
        if (location > 0.0 && location < 1.0) {
            append(location, color);
        }
    }
    append(1.0, colorAt(1.0));
    return stops;
}

void paintGradient(QPainter& painter, const LayerState& state) {
    // Also needed because colorAt reads points.front().
    if (state.colors.empty()) {
        return;
    }
    const QRectF& bounds = state.bounds;
    // Unit coordinates over the bounds: (0,0.5) over bounds (10,10,100,40) is (10,30).
    const auto along = [&](QPointF unit) {
        return QPointF(bounds.x() + unit.x() * bounds.width(),
                       bounds.y() + unit.y() * bounds.height());
    };
    QLinearGradient gradient(along(state.startPoint), along(state.endPoint));
    gradient.setStops(gradientStops(state.colors, state.locations));
    painter.fillRect(bounds, gradient);
}

void paintText(QPainter& painter, const LayerState& state) {
    // The negated comparison also rejects a NaN font size.
    if (state.string.isEmpty() || state.foregroundColor.alpha() == 0 || !(state.fontSize > 0.0)) {
        return;
    }
    const QFont font = TextLayer::fontFor(state, *painter.device());
    int flags = Qt::AlignTop;
    switch (state.alignment) {
    case TextAlignment::Left:
        flags |= Qt::AlignLeft;
        break;
    case TextAlignment::Center:
        flags |= Qt::AlignHCenter;
        break;
    case TextAlignment::Right:
        flags |= Qt::AlignRight;
        break;
    }
    if (state.wrapped) {
        flags |= Qt::TextWordWrap;
    }
    painter.save();
    // Text running past the bounds is cut off.
    painter.setClipRect(state.bounds, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(state.foregroundColor);
    // Whatever the painter draws on (a widget, or the picture a masked layer
    // is drawn into first), the text reads in the layer's direction.
    painter.setLayoutDirection(state.textDirection);
    painter.drawText(state.bounds, flags, state.string);
    painter.restore();
}

void paintShape(QPainter& painter, const LayerState& state) {
    if (state.path.isEmpty() || state.fillColor.alpha() == 0) {
        return;
    }
    QPainterPath path = state.path;
    path.setFillRule(state.fillRule == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    painter.fillPath(path, state.fillColor);
}

void paintBorder(QPainter& painter, const LayerState& state) {
    const double width = state.borderWidth;
    if (!(width > 0.0) || state.borderColor.alpha() == 0) {
        return;
    }
    // The outer rounded rectangle minus an inner one under odd-even fill leaves a ring. Bounds
    // 100×60 with width 4 and radius 10 give an inner rectangle (4,4,92,52) with radius 6, so the
    // border keeps an even thickness around the corners.
    QPainterPath ring = roundedRect(state.bounds, state.cornerRadius);
    const QRectF inner = state.bounds.adjusted(width, width, -width, -width);
    // When the border is thicker than half the bounds, the whole rounded rectangle is filled.
    if (inner.width() > 0.0 && inner.height() > 0.0) {
        ring.addPath(roundedRect(inner, std::max(0.0, state.cornerRadius - width)));
        ring.setFillRule(Qt::OddEvenFill);
    }
    painter.fillPath(ring, state.borderColor);
}

} // namespace

void LayerRenderer::render(QPainter& painter, const Layer& root, double time,
                           RootOpacity rootOpacity) const {
    painter.save();
    painter.setRenderHints(hints);
    LayerState storage;
    // presentation may fill storage or return other state, so storage must outlive the reference.
    const QPointF origin = root.presentation(time, storage).frame().topLeft();
    painter.translate(-origin);
    // Only RootOpacity::Painted lets the root's own opacity apply.
    paint(painter, root, time, rootOpacity == RootOpacity::Painted);
    painter.restore();
}

QRectF LayerRenderer::animatedArea(const Layer& root, double time) const {
    LayerState storage;
    const LayerState& state = root.presentation(time, storage);
    // As render() places the painter: the root's frame at its origin.
    const QPointF origin = state.frame().topLeft();
    return animatedArea(root, state,
                        localTransform(state) * QTransform::fromTranslate(-origin.x(), -origin.y()),
                        time);
}

QRectF LayerRenderer::animatedArea(const Layer& layer, const LayerState& state,
                                   const QTransform& toPainter, double time) const {
    // A layer that animates itself, or whose mask animates, counts with everything it covers,
    // shadow included; otherwise only sublayers with running animations are visited, and the
    // result is an empty rectangle when none is.
    if (layer.animatesItself() || (layer.mask() && layer.mask()->hasRunningAnimations())) {
        QRectF reach = extent(layer, state, time);
        if (hasShadow(state)) {
            reach |= shadowArea(state, reach);
        }
        return toPainter.mapRect(reach);
    }
    QRectF area;
    for (const auto& sublayer : layer.sublayers()) {
        if (sublayer->hasRunningAnimations()) {
            LayerState storage;
            const LayerState& inner = sublayer->presentation(time, storage);
            // Qt's product applies the left transform first: the sublayer's coordinates to this
            // layer's, then to the painter's.
            area |= animatedArea(*sublayer, inner, localTransform(inner) * toPainter, time);
        }
    }
    return area;
}

void LayerRenderer::paint(QPainter& painter, const Layer& layer, double time,
                          bool ownOpacity) const {
    LayerState storage;
    const LayerState* presented = &layer.presentation(time, storage);
    // The root's opacity is left to the caller: a copy is made with opacity forced to 1, copied
    // only when presentation did not already write into storage.
    if (!ownOpacity && presented->opacity != 1.0) {
        if (presented != &storage) {
            storage = *presented;
        }
        storage.opacity = 1.0;
        presented = &storage;
    }
    const LayerState& state = *presented;
    // Hidden, a non-positive or NaN opacity, or a zero scale on either axis: nothing of the layer
    // or its sublayers shows.
    if (state.hidden || !(state.opacity > 0.0) || state.transform.scaleX == 0.0 ||
        state.transform.scaleY == 0.0) {
        return;
    }
    if (painter.hasClipping()) {
        // Outside the part to be painted (an animation's area), a layer and
        // its sublayers cost nothing.
        QRectF reach = extent(layer, state, time);
        if (hasShadow(state)) {
            reach |= shadowArea(state, reach);
        }
        const QTransform toDevice = localTransform(state) * deviceTransform(painter);
        // Compared in device pixels, the same space that visiblePixels uses.
        if (!toDevice.mapRect(reach).intersects(visiblePixels(painter))) {
            return;
        }
    }
    painter.save();
    painter.setTransform(localTransform(state), true);

    const bool shadow = hasShadow(state);
    const bool inner = hasContents(state, layer.kind()) || !layer.sublayers().empty();
    // Counts what could overlap: background, border, contents and each sublayer. Opacity 0.5 with
    // a background and one sublayer makes 2 and needs a picture, so the overlap is not seen
    // through; a background alone is drawn with the painter's opacity.
    const int parts =
        (state.backgroundColor.alpha() > 0 ? 1 : 0) + (state.borderWidth > 0.0 ? 1 : 0) +
        (hasContents(state, layer.kind()) ? 1 : 0) + static_cast<int>(layer.sublayers().size());
    // A mask, group opacity, a shadow taken from the drawn alpha or one that is clipped, or
    // rounded clipping of inner content all need the offscreen picture, since setClipRect below
    // only cuts rectangles.
    const bool isolated = layer.mask() || (state.opacity < 1.0 && parts > 1) ||
                          (shadow && (!state.shadowPath || state.masksToBounds)) ||
                          (state.masksToBounds && state.cornerRadius > 0.0 && inner);
    if (isolated) {
        paintIsolated(painter, layer, state, time);
    } else {
        // Opacities above 1 count as 1.
        painter.setOpacity(painter.opacity() * std::min(state.opacity, 1.0));
        if (shadow) {
            // Drawn first so that it lies under the body.
            paintPathShadow(painter, state);
        }
        paintBody(painter, layer, state, time);
    }
    painter.restore();
}

void LayerRenderer::paintBody(QPainter& painter, const Layer& layer, const LayerState& state,
                              double time) const {
    // Background and border (below) fall outside the masksToBounds clip, so the clip never cuts
    // them.
    if (state.backgroundColor.alpha() > 0) {
        if (state.cornerRadius > 0.0) {
            painter.fillPath(roundedRect(state.bounds, state.cornerRadius), state.backgroundColor);
        } else {
            painter.fillRect(state.bounds, state.backgroundColor);
        }
    }
    painter.save();
    if (state.masksToBounds) {
        painter.setClipRect(state.bounds, Qt::IntersectClip);
    }
    if (!state.contents.isNull()) {
        paintContents(painter, state);
    }
    switch (layer.kind()) {
    case LayerKind::Plain:
        break;
    case LayerKind::Text:
        paintText(painter, state);
        break;
    case LayerKind::Gradient:
        paintGradient(painter, state);
        break;
    case LayerKind::Shape:
        paintShape(painter, state);
        break;
    }
    for (const auto& sublayer : layer.sublayers()) {
        // Sublayers paint in order, later ones on top, each with its own opacity applied.
        paint(painter, *sublayer, time);
    }
    painter.restore();
    // Last, so the border sits above contents and sublayers.
    paintBorder(painter, state);
}

void LayerRenderer::paintIsolated(QPainter& painter, const Layer& layer, const LayerState& state,
                                  double time) const {
    const QTransform device = deviceTransform(painter);
    const bool shadow = hasShadow(state);
    // The picture covers the extent and any shadow, cut to the visible pixels widened by a margin
    // and rounded out to whole pixels.
    const QRectF covered = extent(layer, state, time);
    QRectF reach = device.mapRect(covered);
    double margin = 0.0;
    if (shadow) {
        // What casts the shadow must be in the picture, even where it is cut
        // off afterwards (the ring around a layer that casts an inner shadow).
        reach |= device.mapRect(shadowArea(state, covered));
        // So must what lies just off the screen: the blur reaches three
        // deviations, and the offset moves it further.
        const QPointF shift =
            device.map(QPointF(state.shadowOffset.width(), state.shadowOffset.height())) -
            device.map(QPointF(0, 0));
        margin =
            3.0 * shadowDeviation(state) * scaleOf(device) + std::hypot(shift.x(), shift.y()) + 1.0;
    }
    const QRectF visible = visiblePixels(painter).adjusted(-margin, -margin, margin, margin);
    const QRect area = (reach & visible).toAlignedRect();
    if (area.isEmpty()) {
        return;
    }
    // From layer coordinates to the picture's pixels, whose (0,0) is the area's top-left corner.
    const QTransform toArea = device * QTransform::fromTranslate(-area.x(), -area.y());

    // A kept picture is shared: the painter below draws on a copy of it.
    QImage picture = bodyPicture(layer, state, time, toArea, area.size());
    QPainter finishing(&picture);
    if (shadow) {
        // The shadow is computed from the picture's alpha before anything lies under it, then
        // drawn beneath the existing pixels.
        finishing.setCompositionMode(QPainter::CompositionMode_DestinationOver);
        finishing.drawImage(0, 0,
                            shadowImage(state, toArea, QRect(QPoint(0, 0), area.size()), &picture));
    }
    if (state.masksToBounds) {
        QImage clip = transparentImage(area.size());
        QPainter clipping(&clip);
        clipping.setRenderHints(hints);
        clipping.setTransform(toArea);
        clipping.fillPath(roundedRect(state.bounds, state.cornerRadius), Qt::black);
        clipping.end();
        // DestinationIn keeps the picture only where the rounded bounds are opaque, so the shadow
        // outside the bounds is cut too.
        finishing.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        finishing.drawImage(0, 0, clip);
    }
    if (const auto& mask = layer.mask()) {
        QImage cut = transparentImage(area.size());
        QPainter cutting(&cut);
        cutting.setRenderHints(hints);
        cutting.setTransform(toArea);
        paint(cutting, *mask, time);
        cutting.end();
        // The mask's alpha multiplies the picture's, so where the mask is transparent nothing
        // shows.
        finishing.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        finishing.drawImage(0, 0, cut);
    }
    finishing.end();
    // The layer's opacity applies once to the finished picture, giving group opacity.
    drawPixels(painter, area.topLeft(), picture, std::min(state.opacity, 1.0));
}

void LayerRenderer::paintContents(QPainter& painter, const LayerState& state) const {
    const QTransform device = deviceTransform(painter);
    const QRectF target = device.mapRect(state.bounds);
    const QPointF corner = target.topLeft();
    const QSize size = target.size().toSize();
    // On whole pixels and neither turned nor flipped, an image of the
    // device's size is copied as it is.
    const bool onPixels = device.type() <= QTransform::TxScale && device.m11() > 0.0 &&
                          device.m22() > 0.0 && corner == corner.toPoint() &&
                          QSizeF(size) == target.size() && !size.isEmpty();
    // Unaligned targets, and contents already at the target size, need no kept copy.
    if (!onPixels || size == state.contents.size()) {
        painter.drawImage(state.bounds, state.contents);
        return;
    }
    // The cache key identifies the image data, so changed contents are not matched.
    const qint64 source = state.contents.cacheKey();
    auto scaled = std::ranges::find_if(scaledContents_, [&](const ScaledImage& kept) {
        return kept.source == source && kept.image.size() == size;
    });
    if (scaled == scaledContents_.end()) {
        // Two at most: the picture at the pixel ratios of two screens.
        if (scaledContents_.size() == 2) {
            scaledContents_.erase(scaledContents_.begin());
        }
        QImage image = state.contents.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Its pixels are the device's.
        image.setDevicePixelRatio(1.0);
        scaled = scaledContents_.insert(scaledContents_.end(), {source, std::move(image)});
    }
    drawPixels(painter, corner.toPoint(), scaled->image, 1.0);
}

// Paints the body into a transparent picture of `size` through `toPicture`.
QImage LayerRenderer::bodyPicture(const Layer& layer, const LayerState& state, double time,
                                  const QTransform& toPicture, QSize size) const {
    const auto draw = [&] {
        QImage picture = transparentImage(size);
        {
            QPainter inside(&picture);
            inside.setRenderHints(hints);
            inside.setTransform(toPicture);
            paintBody(inside, layer, state, time);
        }
        return picture;
    };
    // Only a moving mask leaves the body unchanged from frame to frame, so only then is a picture
    // kept and reused.
    const bool onlyMaskMoves =
        layer.mask() && layer.mask()->hasRunningAnimations() && !layer.animatesItself() &&
        std::ranges::none_of(layer.sublayers(),
                             [](const auto& sublayer) { return sublayer->hasRunningAnimations(); });
    if (!onlyMaskMoves) {
        return draw();
    }
    const auto kept = std::ranges::find(kept_, &layer, &KeptPicture::layer);
    // Reused only for the same layer version, the same transform and the same size; any change
    // redraws.
    if (kept != kept_.end() && kept->version == layer.version() && kept->transform == toPicture &&
        kept->picture.size() == size) {
        return kept->picture;
    }
    QImage picture = draw();
    // An entry for this layer is replaced in place rather than added again.
    if (kept != kept_.end()) {
        *kept = {&layer, layer.version(), toPicture, picture};
        return picture;
    }
    // A few shimmering lines at most; the oldest goes first.
    constexpr std::size_t mostKept = 4;
    if (kept_.size() == mostKept) {
        kept_.erase(kept_.begin());
    }
    kept_.push_back({&layer, layer.version(), toPicture, picture});
    return picture;
}

void LayerRenderer::paintPathShadow(QPainter& painter, const LayerState& state) const {
    const QTransform device = deviceTransform(painter);
    // No offset term is needed, since shadowArea already includes the offset.
    const double margin = 3.0 * shadowDeviation(state) * scaleOf(device) + 1.0;
    const QRectF visible = visiblePixels(painter).adjusted(-margin, -margin, margin, margin);
    const QRect area = (device.mapRect(shadowArea(state, state.bounds)) & visible).toAlignedRect();
    if (area.isEmpty()) {
        return;
    }
    const QTransform toArea = device * QTransform::fromTranslate(-area.x(), -area.y());
    drawPixels(painter, area.topLeft(),
               shadowImage(state, toArea, QRect(QPoint(0, 0), area.size()), nullptr), 1.0);
}

QRectF LayerRenderer::extent(const Layer& layer, const LayerState& state, double time) const {
    // The bounds, joined with each visible sublayer's own extent and shadow mapped into this
    // layer's coordinates; masksToBounds stops at the bounds. Hidden sublayers are skipped, while
    // sublayers with zero opacity still count.
    QRectF covered = state.bounds;
    if (state.masksToBounds) {
        return covered;
    }
    for (const auto& sublayer : layer.sublayers()) {
        LayerState storage;
        const LayerState& inner = sublayer->presentation(time, storage);
        if (inner.hidden) {
            continue;
        }
        QRectF reach = extent(*sublayer, inner, time);
        if (hasShadow(inner)) {
            reach |= shadowArea(inner, reach);
        }
        covered |= localTransform(inner).mapRect(reach);
    }
    return covered;
}

} // namespace kit
