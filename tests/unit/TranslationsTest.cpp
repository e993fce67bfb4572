// The translation sources in resources/translations: every text of every
// language translated, with the placeholders, the ellipsis and the link names the
// program relies on when it fills and shows them.

#include "support/Localized.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

const QString context = QStringLiteral("Localizable");
const QString ellipsis = QStringLiteral("\u2026");
const QString licenceName = QStringLiteral("License Agreement");
const QString privacyName = QStringLiteral("Privacy Policy");
const QString consentSentence = QStringLiteral("By clicking install, you accept our %@ and %@.");

struct Message {
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty when finished
    // A text with a count: its plural forms, each checked as a translation.
    bool plural = false;
    QStringList forms;
};

// One language file as the program's string tables will see it.
struct Catalogue {
    QString name; // the file name, for failure messages
    std::vector<Message> messages;
    QStringList faults; // what was wrong while reading
};

Catalogue readCatalogue(const QString& name, const QByteArray& contents) {
    Catalogue catalogue{name, {}, {}};
    QXmlStreamReader xml(contents);
    QString contextName;
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("name")) {
            contextName = xml.readElementText();
            continue;
        }
        if (xml.name() != QLatin1String("message")) {
            continue; // TS and context: look inside
        }
        Message message;
        message.plural = xml.attributes().value("numerus") == QLatin1String("yes");
        bool hasTranslation = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("source")) {
                message.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation") && message.plural) {
                hasTranslation = true;
                message.type = xml.attributes().value("type").toString();
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("numerusform")) {
                        message.forms << xml.readElementText();
                    } else {
                        xml.skipCurrentElement();
                    }
                }
                message.translation = message.forms.value(0);
            } else if (xml.name() == QLatin1String("translation")) {
                hasTranslation = true;
                message.type = xml.attributes().value("type").toString();
                message.translation = xml.readElementText();
            } else {
                xml.skipCurrentElement();
            }
        }
        if (contextName != context) {
            catalogue.faults << QString("\"%1\" is in the context \"%2\", not \"%3\"")
                                    .arg(message.source, contextName, context);
        }
        if (!hasTranslation) {
            message.type = QStringLiteral("missing");
        }
        catalogue.messages.push_back(message);
    }
    if (xml.hasError()) {
        catalogue.faults
            << QString("not valid XML at line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    }
    return catalogue;
}

// The placeholders the program fills: "%@" in order, "%n$@" by position (both
// take a text) and "%n" or "%d" (a count). "%%" is a percent sign.
struct Placeholders {
    int texts = 0;
    int numbers = 0;
    QList<int> positions; // of the numbered text placeholders

    bool operator==(const Placeholders& other) const {
        return texts == other.texts && numbers == other.numbers;
    }
};

Placeholders placeholdersIn(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("%(%|(\\d+)\\$@|@|d|n)"));
    Placeholders found;
    for (const auto& match : pattern.globalMatch(text)) {
        if (match.captured(1) == QLatin1String("d") || match.captured(1) == QLatin1String("n")) {
            ++found.numbers;
        } else if (match.captured(1) != QLatin1String("%")) {
            ++found.texts;
            if (match.hasCaptured(2)) {
                found.positions << match.captured(2).toInt();
            }
        }
    }
    return found;
}

QString quoted(const Message& message) {
    return QString("\"%1\" -> \"%2\"").arg(message.source, message.translation);
}

// Everything wrong with one catalogue's messages, each naming the text.
QStringList faultsIn(const Catalogue& catalogue) {
    QStringList faults = catalogue.faults;
    QSet<QString> sources;
    for (const auto& message : catalogue.messages) {
        if (sources.contains(message.source)) {
            faults << QString("\"%1\" appears twice").arg(message.source);
        }
        sources.insert(message.source);
        if (!message.type.isEmpty() || message.translation.trimmed().isEmpty()) {
            faults << QString("not translated (%1): %2")
                          .arg(message.type.isEmpty() ? "empty" : message.type, quoted(message));
            continue;
        }
        // A count takes the language's plural forms ("1 second", "2 seconds").
        if (message.source.contains(QLatin1String("%n")) != message.plural) {
            faults << QString(message.plural ? "plural forms for a text without a count: %1"
                                             : "a count without plural forms: %1")
                          .arg(quoted(message));
        }
        for (const QString& form : message.forms.mid(1)) {
            if (form.trimmed().isEmpty() ||
                placeholdersIn(form) != placeholdersIn(message.source)) {
                faults << QString("a plural form is empty or lacks the count: \"%1\" -> \"%2\"")
                              .arg(message.source, form);
            }
        }
        const Placeholders expected = placeholdersIn(message.source);
        const Placeholders actual = placeholdersIn(message.translation);
        if (!(actual == expected)) {
            faults << QString("placeholders differ (%1 text, %2 number expected): %3")
                          .arg(expected.texts)
                          .arg(expected.numbers)
                          .arg(quoted(message));
        }
        // Numbered placeholders must name each argument once, or a text goes missing.
        if (!actual.positions.isEmpty()) {
            QList<int> positions = actual.positions;
            std::sort(positions.begin(), positions.end());
            for (int at = 0; at < positions.size(); ++at) {
                if (positions[at] != at + 1 || positions.size() != actual.texts) {
                    faults << QString("numbered placeholders do not name each argument once: %1")
                                  .arg(quoted(message));
                    break;
                }
            }
        }
        if (message.source.contains(ellipsis)) {
            if (!message.translation.contains(ellipsis) ||
                message.source.endsWith(ellipsis) != message.translation.endsWith(ellipsis)) {
                faults
                    << QString("the ellipsis character is lost or moved: %1").arg(quoted(message));
            }
        }
    }
    // The small print finds the link names inside the filled sentence.
    std::map<QString, QString> translations;
    for (const auto& message : catalogue.messages) {
        translations[message.source] = message.translation;
    }
    const QString licence = translations[licenceName];
    const QString privacy = translations[privacyName];
    const QString filled = support::formatted(translations[consentSentence], {licence, privacy});
    for (const QString& name : {licence, privacy}) {
        if (name.isEmpty() || !filled.contains(name)) {
            faults << QString("the link name \"%1\" is not in the small print \"%2\"")
                          .arg(name, filled);
        }
    }
    return faults;
}

Catalogue readFile(const QFileInfo& file) {
    QFile input(file.filePath());
    if (!input.open(QIODevice::ReadOnly)) {
        return {file.fileName(), {}, {"cannot be read"}};
    }
    return readCatalogue(file.fileName(), input.readAll());
}

// English is the keys' own language: its file holds only plural forms.
const QString englishFile = QStringLiteral("en.ts");

std::vector<Catalogue> installerCatalogues() {
    std::vector<Catalogue> catalogues;
    const QDir folder(QStringLiteral(TAVO_TRANSLATIONS_DIR));
    for (const QFileInfo& file : folder.entryInfoList({"*.ts"}, QDir::Files, QDir::Name)) {
        if (file.fileName() != englishFile) {
            catalogues.push_back(readFile(file));
        }
    }
    return catalogues;
}

QByteArray fixture(const char* messages) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                      "<TS version=\"2.1\" language=\"de_DE\">\n"
                      "<context><name>Localizable</name>\n"
                      "<message><source>License Agreement</source>"
                      "<translation>Lizenzvereinbarung</translation></message>\n"
                      "<message><source>Privacy Policy</source>"
                      "<translation>Datenschutzerklärung</translation></message>\n") +
           messages + "</context>\n</TS>\n";
}

const char* const goodConsent =
    "<message><source>By clicking install, you accept our %@ and %@.</source>"
    "<translation>Mit „Installieren“ akzeptieren Sie unsere %@ und %@.</translation></message>";

} // namespace

TEST(InstallerTranslations, EveryMessageIsTranslatedWithWhatTheProgramFillsIn) {
    const auto catalogues = installerCatalogues();
    ASSERT_FALSE(catalogues.empty()) << "no .ts files in " << TAVO_TRANSLATIONS_DIR;
    for (const auto& catalogue : catalogues) {
        const QStringList faults = faultsIn(catalogue);
        EXPECT_TRUE(faults.isEmpty())
            << catalogue.name.toStdString() << ":\n  " << faults.join("\n  ").toStdString();
    }
}

TEST(InstallerTranslations, EveryLanguageHasEveryText) {
    // A text added to some languages only shows in English in the others.
    const auto catalogues = installerCatalogues();
    QSet<QString> all;
    for (const auto& catalogue : catalogues) {
        for (const auto& message : catalogue.messages) {
            all.insert(message.source);
        }
    }
    for (const auto& catalogue : catalogues) {
        QSet<QString> missing = all;
        for (const auto& message : catalogue.messages) {
            missing.remove(message.source);
        }
        QStringList names = missing.values();
        names.sort();
        EXPECT_TRUE(names.isEmpty())
            << catalogue.name.toStdString() << " lacks: " << names.join(" | ").toStdString();
    }
}

TEST(InstallerTranslations, EnglishHasBothFormsOfEveryTextWithACount) {
    const Catalogue english = readFile(QFileInfo(QDir(TAVO_TRANSLATIONS_DIR), englishFile));
    EXPECT_TRUE(english.faults.isEmpty()) << english.faults.join("\n").toStdString();
    QSet<QString> counted;
    for (const auto& catalogue : installerCatalogues()) {
        for (const auto& message : catalogue.messages) {
            if (message.plural) {
                counted.insert(message.source);
            }
        }
    }
    EXPECT_FALSE(counted.isEmpty());
    QSet<QString> inEnglish;
    for (const auto& message : english.messages) {
        inEnglish.insert(message.source);
        EXPECT_TRUE(message.plural) << message.source.toStdString();
        // One second, and the key itself for the others.
        ASSERT_EQ(message.forms.size(), 2) << message.source.toStdString();
        EXPECT_EQ(message.forms[1], message.source);
        EXPECT_NE(message.forms[0], message.source);
        EXPECT_TRUE(placeholdersIn(message.forms[0]) == placeholdersIn(message.source))
            << message.forms[0].toStdString();
    }
    EXPECT_EQ(inEnglish, counted);
}

TEST(TranslationChecks, FindTheFaultsThatShowWrongTextsAndPassGoodOnes) {
    struct Case {
        const char* what;
        QByteArray contents;
        const char* fault; // nullptr: none expected
    };
    const Case cases[] = {
        {"good, with the arguments swapped by position",
         fixture("<message><source>Downloading…</source>"
                 "<translation>Wird geladen…</translation></message>"
                 "<message><source>By clicking install, you accept our %@ and %@.</source>"
                 "<translation>%2$@ und %1$@ gelten.</translation></message>"
                 "<message><source>after %d seconds</source>"
                 "<translation>in %d Sekunden (100%%)</translation></message>"),
         nullptr},
        {"unfinished",
         fixture("<message><source>Retry</source>"
                 "<translation type=\"unfinished\"></translation></message>") +
             goodConsent,
         "not translated (unfinished): \"Retry\""},
        {"no translation element",
         fixture("<message><source>Retry</source></message>") + goodConsent,
         "not translated (missing)"},
        {"a text placeholder dropped",
         fixture("<message><source>Please click \"%@\" to retry.</source>"
                 "<translation>Bitte erneut versuchen.</translation></message>") +
             goodConsent,
         "placeholders differ (1 text, 0 number expected)"},
        {"the number written as a text",
         fixture("<message><source>after %d seconds</source>"
                 "<translation>in %@ Sekunden</translation></message>") +
             goodConsent,
         "placeholders differ (0 text, 1 number expected)"},
        {"good plural forms",
         fixture("<message numerus=\"yes\"><source>after %n seconds</source><translation>"
                 "<numerusform>in %n Sekunde</numerusform><numerusform>in %n Sekunden"
                 "</numerusform></translation></message>"
                 "<message><source>By clicking install, you accept our %@ and %@.</source>"
                 "<translation>Mit „Installieren“ akzeptieren Sie %@ und %@.</translation>"
                 "</message>"),
         nullptr},
        {"a count without plural forms",
         fixture("<message><source>after %n seconds</source>"
                 "<translation>in %n Sekunden</translation></message>") +
             goodConsent,
         "a count without plural forms"},
        {"a plural form without the count",
         fixture("<message numerus=\"yes\"><source>after %n seconds</source><translation>"
                 "<numerusform>in %n Sekunde</numerusform><numerusform>in Sekunden"
                 "</numerusform></translation></message>") +
             goodConsent,
         "a plural form is empty or lacks the count"},
        {"one numbered placeholder used twice",
         fixture("<message><source>Version %@ (%@)</source>"
                 "<translation>Version %1$@ (%1$@)</translation></message>") +
             goodConsent,
         "numbered placeholders do not name each argument once"},
        {"three dots instead of the ellipsis",
         fixture("<message><source>Installing…</source>"
                 "<translation>Wird installiert...</translation></message>") +
             goodConsent,
         "the ellipsis character is lost or moved"},
        {"a link name written into the sentence instead of its placeholder",
         fixture("<message><source>By clicking install, you accept our %@ and %@.</source>"
                 "<translation>Sie akzeptieren die Lizenzbedingungen und %2$@.</translation>"
                 "</message>"),
         "the link name \"Lizenzvereinbarung\" is not in the small print"},
        {"no small print", fixture(""),
         "the link name \"Datenschutzerklärung\" is not in the small print \"\""},
        {"a message outside the program's context",
         QByteArray("<TS><context><name>Menus</name><message><source>OK</source>"
                    "<translation>OK</translation></message></context></TS>"),
         "is in the context \"Menus\""},
        {"broken XML", fixture("<message><source>OK</source><translation>OK</message>"),
         "not valid XML at line"},
    };
    for (const auto& [what, contents, fault] : cases) {
        const QStringList faults = faultsIn(readCatalogue("fixture.ts", contents));
        if (fault == nullptr) {
            EXPECT_TRUE(faults.isEmpty()) << what << ": " << faults.join("\n").toStdString();
        } else {
            EXPECT_TRUE(faults.join("\n").contains(QString::fromUtf8(fault)))
                << what << ": expected \"" << fault << "\", got:\n"
                << faults.join("\n").toStdString();
        }
    }
}
