#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPaintDevice;

namespace kit {

// Font sizes in the installer are in the units of its layers and layouts,
// one to one, whatever resolution a screen claims: a 12-point label is 12
// units high, as a text layer draws it. This is the font that draws or
// measures so on the device.
QFont fontAtLayerScale(const QFont& font, const QPaintDevice& device);

// The rectangle a text takes when drawn in the font (its point size in layer
// units, see above) within the maximum size: on one line, or wrapped at the
// maximum width with Qt::TextWordWrap among the flags. A zero (or negative)
// maximum on an axis means no limit there.
QRectF boundingRect(const QString& text, const QFont& font, int flags = 0,
                    QSizeF maximum = QSizeF());

} // namespace kit
