#pragma once

#include "kit/Bundle.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace support {

// The translation of key in a bundle's string table (none: the default table),
// else value when it is not empty, else the key, with its placeholders filled in:
// "%@" takes the next argument, "%2$@" the second, "%%" is a percent sign. A
// placeholder without an argument shows as an empty text and arguments left over
// are ignored, so a translation with more or fewer placeholders than its key never
// shows garbage. The comment is for translators; the lookup does not use it.
QString localized(const QString& key, const std::optional<QString>& tableName,
                  const kit::Bundle& bundle, const QString& value, const QString& comment,
                  const QStringList& arguments);

// The usual call: the default table of the main bundle.
//
//     localized("Version %@ (%@)", {version, build})
QString localized(const QString& key, const QStringList& arguments = {});

// A text with a count, in the form the interface language uses for that count
// ("1 second", "2 seconds"; Russian has three forms, Japanese one), with "%n"
// written as the language writes numbers. Its key has "%n" where the count goes.
QString localizedPlural(const QString& key, int count);

// The formatting step of localized(): format with its placeholders filled.
QString formatted(const QString& format, const QStringList& arguments);

} // namespace support
