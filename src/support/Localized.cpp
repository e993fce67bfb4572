/*
 * Looks up translated strings in StringTables and fills in their placeholders with formatted().
 * The table lookup and the placeholder step are independent, so formatted() can be used on any
 * text.
 */
#include "support/Localized.h"

#include "support/StringTables.h"

namespace support {

// The comment parameter is unnamed because the lookup ignores it.
QString localized(const QString& key, const std::optional<QString>& tableName,
                  const kit::Bundle& bundle, const QString& value, const QString&,
                  const QStringList& arguments) {
    return formatted(StringTables::of(bundle).string(key, tableName, value), arguments);
}

QString localized(const QString& key, const QStringList& arguments) {
    return formatted(StringTables::main().string(key), arguments);
}

// The plural form is chosen by the main tables for count. Every "%n" in it is then replaced by the
// count written with the tables' locale, including its digits and group separators.
QString localizedPlural(const QString& key, int count) {
    const StringTables& tables = StringTables::main();
    return tables.plural(key, count).replace(QStringLiteral("%n"), tables.locale().toString(count));
}

QString formatted(const QString& format, const QStringList& arguments) {
    QString result;
    result.reserve(format.size());
    // Positional "%n$@" placeholders do not advance next. So in "%2$@ %@" the plain "%@" still
    // takes the first argument.
    qsizetype next = 0; // the argument the next "%@" takes
    for (qsizetype at = 0; at < format.size(); ++at) {
        const QChar c = format[at];
        // A lone '%' at the very end is copied as it stands.
        if (c != '%' || at + 1 == format.size()) {
            result += c;
            continue;
        }
        if (format[at + 1] == '%') {
            result += '%';
            ++at;
            continue;
        }
        if (format[at + 1] == '@') {
            result += arguments.value(next++);
            ++at;
            continue;
        }
        // "%n$@": the n-th argument, counted from 1.
        qsizetype end = at + 1;
        while (end < format.size() && format[end].isDigit()) {
            ++end;
        }
        if (end > at + 1 && end + 1 < format.size() && format[end] == '$' &&
            format[end + 1] == '@') {
            bool isNumber = false;
            const qsizetype position = format.mid(at + 1, end - at - 1).toLongLong(&isNumber);
            // "%0$@" is consumed but writes nothing. With {"a","b"}, "%2$@ %1$@" gives "b a".
            if (isNumber && position > 0) {
                result += arguments.value(position - 1);
            }
            at = end + 1;
            continue;
        }
        // For "%d", the '%' is written here and the 'd' on the next pass, so the text stays
        // unchanged.
        result += c; // not a placeholder: shown as written
    }
    return result;
}

} // namespace support
