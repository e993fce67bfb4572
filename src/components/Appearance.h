#pragma once

#include "support/Palette.h"

#include <QColor>
#include <QFont>

namespace components {

// The installer's palette colour as Qt draws it.
QColor colorOf(const support::Rgb& rgb, double alpha = 1.0);

// The system font at a size in points and a weight.
QFont systemFont(double size, QFont::Weight weight = QFont::Normal);

// One device pixel of the main screen in points (half a point without a screen),
// the width of the installer's hairlines.
double devicePixel();

} // namespace components
