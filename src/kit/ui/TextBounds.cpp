/*
 * Converts font sizes into layer units and measures strings in them against a one-pixel image.
 */
#include "kit/ui/TextBounds.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>

namespace kit {

QFont fontAtLayerScale(const QFont& font, const QPaintDevice& device) {
    QFont scaled = font;
    // A font set by pixel size reports a point size of -1, so its pixel size is taken as the size
    // instead.
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    // Points are 1/72 inch: at a logical DPI of 96, a size of 12 becomes 9 points, which the
    // device draws 12 units high.
    scaled.setPointSizeF(size * 72.0 / device.logicalDpiY());
    return scaled;
}

QRectF boundingRect(const QString& text, const QFont& font, int flags, QSizeF maximum) {
    // Measured for an image, the way text layers measure their strings, so
    // that the result is the same on every screen.
    const QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QFontMetricsF metrics(fontAtLayerScale(font, probe), &probe);
    // A non-positive maximum becomes 1e6, large enough to act as no limit.
    const double width = maximum.width() > 0 ? maximum.width() : 1e6;
    const double height = maximum.height() > 0 ? maximum.height() : 1e6;
    // Wrapping needs a real width; without one the wrap flag is dropped and the text is measured
    // on one line.
    if ((flags & Qt::TextWordWrap) != 0 && maximum.width() > 0) {
        const QRectF room(0, 0, width, height);
        const QRectF taken = metrics.boundingRect(room, flags, text);
        return {0, 0, std::min(taken.width(), width), std::min(taken.height(), height)};
    }
    // An empty rectangle lets the metrics report the line's natural size, which is then cut to the
    // maximum.
    const QRectF line = metrics.boundingRect(QRectF(), flags & ~Qt::TextWordWrap, text);
    return {0, 0, std::min(line.width(), width), std::min(line.height(), height)};
}

} // namespace kit
