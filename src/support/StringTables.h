#pragma once

#include "kit/Bundle.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <optional>

namespace support {

// The translated texts a bundle ships: one compiled Linguist file per language in
// Contents/Resources ("de.qm", "zh-Hant.qm", "pt-BR.qm"), whose contexts are the
// string tables and whose source texts are the English texts. The tables are read
// in the first of the user's languages that the bundle has; English, the language
// of the keys themselves, ends the search (its file, "en.qm", holds only the
// plural forms of texts with a count).
class StringTables {
public:
    StringTables(const kit::Bundle& bundle, const QStringList& preferredLanguages);

    // The main bundle's tables in the user's languages, loaded once.
    static const StringTables& main();
    // Those of any bundle, loaded once per bundle folder.
    static const StringTables& of(const kit::Bundle& bundle);

    // The language the tables are read in: "de", "zh-Hant", "pt-BR", or "en" when
    // the keys are shown as they are.
    const QString& language() const { return language_; }
    // The locale numbers are written in: that of language().
    QLocale locale() const;

    // The text for a key in a table (none: the default table "Localizable"): its
    // translation, else value when it is not empty, else the key itself.
    QString string(const QString& key, const std::optional<QString>& table = std::nullopt,
                   const QString& value = {}) const;
    // The form of a text with a count ("%n seconds") that the language uses for
    // count, in the default table, with "%n" left in; the key without one.
    QString plural(const QString& key, int count) const;

    // The localizations a language tag may be read in, best first: "de" for
    // "de-CH", "zh-Hant" for "zh-TW", "zh-Hans" for "zh". Brazil's Portuguese
    // ("pt-BR", also for a bare "pt") serves the other Portuguese speakers too
    // when there is no European Portuguese ("pt-PT"). "en-XA" is the
    // pseudo-language the tests lay the window out in. None for no language ("C").
    static QStringList localizationsFor(const QString& languageTag);

private:
    QString language_ = "en";
    std::unique_ptr<QTranslator> translator_;
};

} // namespace support
