/*
 * Paints a two-line focus ring inside a widget's rectangle: a 2-pixel accent line along the edge
 * and a 1-pixel white line just inside it, both rounded with the given radius but never less than
 * 4.
 */
#include "components/FocusRing.h"

#include "support/Palette.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace components {

namespace {

constexpr double ringWidth = 2.0;
// A link has no corners of its own; its ring is rounded all the same.
constexpr double smallestRadius = 4.0;

} // namespace

void paintFocusRing(QWidget& widget, double cornerRadius) {
    const support::Rgb accent = support::themeAccent();
    const double radius = std::max(cornerRadius, smallestRadius);
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QRectF edge = QRectF(widget.rect());
    // A stroke is centred on its path, so the outer line is inset by half its width and stays
    // inside the widget; a 100×30 widget gets a 98×28 path at (1, 1), with radius 3 at the least.
    const double outer = ringWidth / 2;
    painter.setPen(QPen(QColor(accent.red, accent.green, accent.blue), ringWidth));
    painter.drawRoundedRect(edge.adjusted(outer, outer, -outer, -outer), radius - outer,
                            radius - outer);
    // Inset 2.5, the white line's 1-pixel stroke covers 2 to 3 pixels in, just inside the accent
    // line's 0 to 2.
    const double inner = ringWidth + 0.5;
    painter.setPen(QPen(Qt::white, 1.0));
    painter.drawRoundedRect(edge.adjusted(inner, inner, -inner, -inner),
                            std::max(0.0, radius - inner), std::max(0.0, radius - inner));
}

} // namespace components
