/*
 * Holds the theme colours. The accent is read once from a bundle resource, and the primary colour
 * reuses it.
 */
#include "support/Palette.h"

#include "kit/Bundle.h"

#include <QFile>
#include <QString>

namespace support {

namespace {

Rgb accentFromBundle() {
    if (auto file = kit::Bundle::main().resource("AccentColor")) {
        QFile resource(QString::fromStdString(file->string()));
        if (resource.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(resource.readAll()).trimmed();
            bool ok = false;
            // mid(1) skips the '#'. The checks then require exactly 7 characters. For example,
            // "#FF8000" gives 0xFF8000: red 255, green 128 (the low byte after shifting by 8) and
            // blue 0. Any other text falls back to systemBlue.
            const uint value = text.mid(1).toUInt(&ok, 16);
            if (ok && text.size() == 7 && text.startsWith('#')) {
                return Rgb{static_cast<std::uint8_t>(value >> 16),
                           static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
            }
        }
    }
    return systemBlue;
}

} // namespace

const Rgb& themeAccent() {
    // The resource is read only on the first call.
    static const Rgb accent = accentFromBundle();
    return accent;
}

const Rgb& themePrimary() {
    return themeAccent();
}

} // namespace support
