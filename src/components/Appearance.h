#pragma once

#include "support/Palette.h"

#include <QColor>
#include <QFont>
#include <functional>

class QWidget;

namespace components {

// The installer's palette colour as Qt draws it.
QColor colorOf(const support::Rgb& rgb, double alpha = 1.0);

// The system font at a size in points and a weight.
QFont systemFont(double size, QFont::Weight weight = QFont::Normal);

// One device pixel of the widget's screen in points (half a point without a
// screen), the width of the installer's hairlines.
double devicePixel(const QWidget& widget);

// Runs apply now and again each time the widget's device pixel ratio changes
// (its window moved to a screen of another ratio), for what is drawn to the
// device pixel: hairlines, pictures.
void followPixelRatio(QWidget& widget, std::function<void()> apply);

} // namespace components
