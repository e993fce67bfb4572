#pragma once

#include <QLocale>
#include <QString>

namespace support {

// A whole percentage as the locale's language writes it: its digits, its
// percent sign and the sign's place ("42%", "42 %" with a no-break space in
// German or French, "%42" in Turkish).
QString percentText(long long percent, const QLocale& locale);

} // namespace support
