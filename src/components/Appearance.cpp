#include "components/Appearance.h"

#include <QApplication>
#include <QScreen>

namespace components {

QColor colorOf(const support::Rgb& rgb, double alpha) {
    QColor color(rgb.red, rgb.green, rgb.blue);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

QFont systemFont(double size, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

double devicePixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen != nullptr ? screen->devicePixelRatio() : 2.0;
    return ratio > 0 ? 1.0 / ratio : 0.5;
}

} // namespace components
