#pragma once

#include "kit/ui/Layer.h"

class QPaintDevice;

namespace kit {

// A layer that draws one string in one font and colour, from the top left of
// its bounds (or centred, or right-aligned), on one line unless wrapped.
class TextLayer : public Layer {
public:
    TextLayer();

    const QString& string() const { return model_.string; }
    void setString(QString string);
    // The family, weight and style; the size is fontSize.
    const std::optional<QFont>& font() const { return model_.font; }
    void setFont(std::optional<QFont> font);
    double fontSize() const { return model_.fontSize; }
    void setFontSize(double points);
    QColor foregroundColor() const { return model_.foregroundColor; }
    void setForegroundColor(const QColor& color);
    TextAlignment alignment() const { return model_.alignment; }
    void setAlignment(TextAlignment alignment);
    bool isWrapped() const { return model_.wrapped; }
    void setWrapped(bool wrapped);
    // See LayerState::textDirection.
    Qt::LayoutDirection textDirection() const { return model_.textDirection; }
    void setTextDirection(Qt::LayoutDirection direction);

    // The size the string needs in the layer's font: on one line, or within
    // the bounds' width when wrapped. A layer given this size shows all of
    // its text.
    QSizeF preferredSize() const;

    // The font a state's text is drawn with on the device: the family, weight
    // and style of its font at fontSize units of the painter, one point of
    // the layer to one unit, whatever resolution the device claims.
    static QFont fontFor(const LayerState& state, const QPaintDevice& device);
};

} // namespace kit
