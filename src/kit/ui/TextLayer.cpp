#include "kit/ui/TextLayer.h"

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

} // namespace kit
