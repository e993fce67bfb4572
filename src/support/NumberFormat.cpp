#include "support/NumberFormat.h"

#include <QChar>
#include <algorithm>
#include <array>

namespace support {

namespace {

// QLocale knows a language's digits and percent sign but not where the sign
// goes. These are the languages whose common (CLDR) pattern differs from the
// English "42%".
constexpr std::array signAfterASpace{
    QLocale::Catalan,         QLocale::Czech,    QLocale::Danish,  QLocale::German,
    QLocale::Spanish,         QLocale::Finnish,  QLocale::French,  QLocale::Croatian,
    QLocale::NorwegianBokmal, QLocale::Romanian, QLocale::Russian, QLocale::Slovak,
    QLocale::Swedish,
};
constexpr std::array signFirst{QLocale::Turkish};

} // namespace

QString percentText(long long percent, const QLocale& locale) {
    const QString number = locale.toString(percent);
    const QString sign = locale.percent();
    if (std::ranges::find(signFirst, locale.language()) != signFirst.end()) {
        return sign + number;
    }
    if (std::ranges::find(signAfterASpace, locale.language()) != signAfterASpace.end()) {
        return number + QChar(QChar::Nbsp) + sign;
    }
    return number + sign;
}

} // namespace support
