#pragma once

#include "kit/Bundle.h"

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <optional>

namespace support {

// The translated texts a bundle ships: one compiled Linguist file per language in
// Contents/Resources ("de.qm", "zh-Hant.qm"), whose contexts are the string
// tables and whose source texts are the English texts. The tables are read in the
// first of the user's languages that the bundle has; English, the language of the
// keys themselves, needs no file and ends the search.
class StringTables {
public:
    StringTables(const kit::Bundle& bundle, const QStringList& preferredLanguages);

    // The main bundle's tables in the user's languages, loaded once.
    static const StringTables& main();
    // Those of any bundle, loaded once per bundle folder.
    static const StringTables& of(const kit::Bundle& bundle);

    // The language the tables are read in: "de", "zh-Hant", or "en" when the keys
    // are shown as they are.
    const QString& language() const { return language_; }

    // The text for a key in a table (none: the default table "Localizable"): its
    // translation, else value when it is not empty, else the key itself.
    QString string(const QString& key, const std::optional<QString>& table = std::nullopt,
                   const QString& value = {}) const;

    // The name of the localization a language tag is read in: "de" for "de-CH",
    // "zh-Hant" for "zh-TW", "zh-Hans" for "zh"; empty for no language ("C").
    static QString localizationFor(const QString& languageTag);

private:
    QString language_ = "en";
    std::unique_ptr<QTranslator> translator_;
};

} // namespace support
