/*
 * Setters of a text layer, the font it draws with, and the room its string needs. Font size and
 * colour go through change with a LayerProperty; string, font, alignment, wrapping and direction
 * through changeAtOnce on LayerState fields. preferredSize measures the model's string with the
 * font fontFor builds.
 */
#include "kit/ui/TextLayer.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>

namespace kit {

TextLayer::TextLayer() : Layer(LayerKind::Text) {}

void TextLayer::setString(QString string) {
    changeAtOnce(&LayerState::string, std::move(string));
}
void TextLayer::setFont(std::optional<QFont> font) {
    changeAtOnce(&LayerState::font, std::move(font));
}
void TextLayer::setFontSize(double points) {
    change(LayerProperty::FontSize, points);
}
void TextLayer::setForegroundColor(const QColor& color) {
    change(LayerProperty::ForegroundColor, color);
}
void TextLayer::setAlignment(TextAlignment alignment) {
    changeAtOnce(&LayerState::alignment, alignment);
}
void TextLayer::setWrapped(bool wrapped) {
    changeAtOnce(&LayerState::wrapped, wrapped);
}
void TextLayer::setTextDirection(Qt::LayoutDirection direction) {
    changeAtOnce(&LayerState::textDirection, direction);
}

QFont TextLayer::fontFor(const LayerState& state, const QPaintDevice& device) {
    // With no font set, the default QFont supplies family, weight and style; its own size is
    // replaced below.
    QFont font = state.font.value_or(QFont());
    // Negative sizes become 0; at 96 DPI a fontSize of 12 becomes 9 points, which the device draws
    // 12 units high.
    font.setPointSizeF(std::max(state.fontSize, 0.0) * 72.0 / device.logicalDpiY());
    return font;
}

QSizeF TextLayer::preferredSize() const {
    // An empty string, or a size that is zero, negative or NaN, needs no room.
    if (model_.string.isEmpty() || !(model_.fontSize > 0.0)) {
        return {};
    }
    // Measured for an image, as fonts are sized for every device alike.
    const QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QFontMetricsF metrics(fontFor(model_, probe), &probe);
    // Wrapped only with a positive width; the 1e6 height leaves the text room to grow downwards.
    if (model_.wrapped && model_.bounds.width() > 0.0) {
        const QRectF room(0, 0, model_.bounds.width(), 1e6);
        return metrics.boundingRect(room, Qt::TextWordWrap, model_.string).size();
    }
    // Otherwise the string's natural size on one line.
    return metrics.boundingRect(QRectF(), 0, model_.string).size();
}

} // namespace kit
