#include "support/StringTables.h"

#include <QLocale>
#include <filesystem>
#include <map>
#include <mutex>

namespace support {

StringTables::StringTables(const kit::Bundle& bundle, const QStringList& preferredLanguages) {
    for (const QString& tag : preferredLanguages) {
        const QString localization = localizationFor(tag);
        if (localization.isEmpty()) {
            continue;
        }
        if (localization == "en") {
            return; // the keys are English: a later language must not win over it
        }
        const auto file = bundle.resource((localization + ".qm").toStdString());
        auto translator = std::make_unique<QTranslator>();
        if (file && translator->load(QString::fromStdString(file->string()))) {
            language_ = localization;
            translator_ = std::move(translator);
            return;
        }
    }
}

const StringTables& StringTables::main() {
    static const StringTables tables(kit::Bundle::main(), QLocale::system().uiLanguages());
    return tables;
}

const StringTables& StringTables::of(const kit::Bundle& bundle) {
    if (bundle.path() == kit::Bundle::main().path()) {
        return main();
    }
    static std::mutex mutex;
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
    return value.isEmpty() ? key : value;
}

QString StringTables::localizationFor(const QString& languageTag) {
    const QLocale locale(languageTag);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) {
        return {};
    }
    const QString language = QLocale::languageToCode(locale.language());
    if (language == "zh") {
        return locale.script() == QLocale::TraditionalHanScript ? "zh-Hant" : "zh-Hans";
    }
    return language;
}

} // namespace support
