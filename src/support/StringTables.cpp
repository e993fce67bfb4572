/*
 * Picks, per bundle, the first of the user's languages whose compiled Qt translation file the
 * bundle holds, and answers text and plural lookups through that one QTranslator, falling back to
 * the English keys. The constructor walks each preferred tag through localizationsFor; main and of
 * cache the result so callers share one instance.
 */
#include "support/StringTables.h"

#include <QLocale>
#include <filesystem>
#include <map>
#include <mutex>

namespace support {

// Example: tags {"id","ja"} with no "id.qm" skip "id" and load "ja.qm", so language_ becomes "ja";
// {"en-GB","de"} stops at "en" and keeps the default.
StringTables::StringTables(const kit::Bundle& bundle, const QStringList& preferredLanguages) {
    // translator_ is replaced only once a file exists and loads, so a failed attempt leaves
    // earlier state untouched.
    const auto load = [&](const QString& localization) {
        const auto file = bundle.resource((localization + ".qm").toStdString());
        auto translator = std::make_unique<QTranslator>();
        if (!file || !translator->load(QString::fromStdString(file->string()))) {
            return false;
        }
        translator_ = std::move(translator);
        return true;
    };
    const auto findTranslation = [&] {
        for (const QString& tag : preferredLanguages) {
            for (const QString& localization : localizationsFor(tag)) {
                if (localization == "en") {
                    return; // the keys are English: a later language must not win over it
                }
                if (load(localization)) {
                    language_ = localization;
                    return;
                }
            }
        }
    };
    findTranslation();
    if (language_ == "en") {
        // English, asked for or the last resort: the keys, and the plural
        // forms of its file.
        (void)load("en");
    }
}

QLocale StringTables::locale() const {
    return QLocale(language_);
}

const StringTables& StringTables::main() {
    // A function-local static, so it is built on the first call only, with thread-safe
    // initialization.
    static const StringTables tables(kit::Bundle::main(), QLocale::system().uiLanguages());
    return tables;
}

const StringTables& StringTables::of(const kit::Bundle& bundle) {
    if (bundle.path() == kit::Bundle::main().path()) {
        return main();
    }
    static std::mutex mutex;
    // Entries are never erased and each lives behind a unique_ptr, so returned references stay
    // valid as the map grows.
    static std::map<std::filesystem::path, std::unique_ptr<StringTables>> loaded;
    std::lock_guard lock(mutex);
    auto& tables = loaded[bundle.path()];
    if (!tables) {
        tables = std::make_unique<StringTables>(bundle, QLocale::system().uiLanguages());
    }
    return *tables;
}

QString StringTables::string(const QString& key, const std::optional<QString>& table,
                             const QString& value) const {
    if (translator_ && !key.isEmpty()) {
        const QByteArray context = table.value_or("Localizable").toUtf8();
        QString translation = translator_->translate(context.constData(), key.toUtf8().constData());
        if (!translation.isEmpty()) {
            return translation;
        }
    }
    // An empty translation counts as missing.
    return value.isEmpty() ? key : value;
}

QString StringTables::plural(const QString& key, int count) const {
    if (translator_ && !key.isEmpty()) {
        // The count selects the plural form.
        QString translation =
            translator_->translate("Localizable", key.toUtf8().constData(), nullptr, count);
        if (!translation.isEmpty()) {
            return translation;
        }
    }
    return key;
}

QStringList StringTables::localizationsFor(const QString& languageTag) {
    // Underscores are turned into dashes first, so "en_XA" matches too.
    if (QString(languageTag).replace('_', '-').compare("en-XA", Qt::CaseInsensitive) == 0) {
        return {"en-XA"};
    }
    const QLocale locale(languageTag);
    // A tag that names no language, such as "C", yields nothing, and the constructor moves to the
    // next tag.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) {
        return {};
    }
    const QString language = QLocale::languageToCode(locale.language());
    if (language == "zh") {
        // Only a Traditional Han script gives "zh-Hant"; any other Chinese locale gets "zh-Hans".
        return {locale.script() == QLocale::TraditionalHanScript ? "zh-Hant" : "zh-Hans"};
    }
    if (language == "pt") {
        // A bare "pt" is Brazil's, as QLocale reads it.
        if (locale.territory() == QLocale::Brazil) {
            return {"pt-BR"};
        }
        // Other Portuguese tries "pt-PT" first, then "pt-BR" when the bundle lacks "pt-PT.qm".
        return {"pt-PT", "pt-BR"};
    }
    return {language};
}

} // namespace support
