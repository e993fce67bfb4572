/*
 * Tests text formatting and localization. formatted fills "%@" and numbered "%n$@" placeholders
 * from a list and never fails when the counts do not match. localized falls back to the key
 * itself. StringTables turns a language tag into the localization names to try and picks the first
 * preferred language that the bundle has, with English as the last resort. It also looks up texts
 * and plural forms. The BundleTables fixture builds a temporary bundle with a chosen set of
 * compiled .qm files, while the last test reads the installer's own bundle for every shipped
 * language.
 */
#include "support/Localized.h"
#include "support/StringTables.h"
#include "support/TestFolders.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using support::StringTables;

namespace {

// One row of the formatting table: the format, its arguments, and the exact text expected.
struct FormatCase {
    const char* format;
    QStringList arguments;
    const char* expected;
};

} // namespace

TEST(Formatted, FillsPlaceholdersAndNeverFailsOnAMismatch) {
    // Unnumbered placeholders take the arguments in order, while "%n$@" picks argument n counting
    // from 1. For example, "%2$@ / %1$@" with a and b gives "b / a". An index of 0, or one past
    // the last argument, gives empty text.
    const FormatCase cases[] = {
        {"%@ of %@", {"3", "7"}, "3 of 7"},
        // Too few arguments: the missing ones are empty texts.
        {"Please exit and click \"%@\" to retry.", {}, "Please exit and click \"\" to retry."},
        {"%@ and %@", {"one"}, "one and "},
        // Too many: the rest are ignored.
        {"Downloading…", {"42", "extra"}, "Downloading…"},
        // Numbered placeholders let a translation change the order.
        {"%2$@ / %1$@", {"a", "b"}, "b / a"},
        {"%3$@!", {"a"}, "!"},
        {"%0$@|%99999999999999999999$@|", {"a"}, "||"},
        {"100%% done", {}, "100% done"},
        // Anything else that starts with a percent sign is shown as written.
        {"%d%s %", {"x"}, "%d%s %"},
        {"50% of %@", {"it"}, "50% of it"},
        {"%", {}, "%"},
        {"%12", {}, "%12"},
        {"%1$", {"a"}, "%1$"},
    };
    for (const auto& [format, arguments, expected] : cases) {
        // The format is streamed into the failure message so that a failing row can be found.
        EXPECT_EQ(support::formatted(QString::fromUtf8(format), arguments),
                  QString::fromUtf8(expected))
            << format;
    }
}

TEST(Localized, AKeyWithoutATranslationIsFormattedItself) {
    // The test program's bundle has no translations.
    EXPECT_EQ(support::localized("Tavo is currently in progress. Please exit and click \"%@\" to "
                                 "retry."),
              "Tavo is currently in progress. Please exit and click \"\" to retry.");
    // The third argument has no placeholder, so it is dropped.
    EXPECT_EQ(support::localized("Version %@ (%@)", {"1.0", "7", "ignored"}), "Version 1.0 (7)");
}

// Each row maps a tag to the ordered localizations to try. Both "-" and "_" separate the parts, a
// region can select a script (zh-TW gives zh-Hant), and "C" gives nothing to try.
TEST(StringTables, ALanguageTagIsReadInItsLocalization) {
    const std::pair<const char*, QStringList> cases[] = {
        {"de", {"de"}},
        {"de-CH", {"de"}},
        // Brazil's Portuguese is also a bare "pt"'s; the others' is Portugal's,
        // else Brazil's.
        {"pt_BR", {"pt-BR"}},
        {"pt", {"pt-BR"}},
        {"pt-PT", {"pt-PT", "pt-BR"}},
        {"pt-AO", {"pt-PT", "pt-BR"}},
        {"zh", {"zh-Hans"}},
        {"zh-CN", {"zh-Hans"}},
        {"zh-TW", {"zh-Hant"}},
        {"zh-HK", {"zh-Hant"}},
        {"zh-Hant", {"zh-Hant"}},
        {"nb-NO", {"nb"}},
        {"en-GB", {"en"}},
        {"en_XA", {"en-XA"}},
        {"C", {}},
    };
    for (const auto& [tag, localizations] : cases) {
        EXPECT_EQ(StringTables::localizationsFor(tag), localizations) << tag;
    }
}

// A bundle holding some of the installer's compiled translations.
class BundleTables : public testing::Test {
protected:
    // Each test gets a fresh folder with the bundle layout and only five languages. No Japanese,
    // Simplified Chinese or European Portuguese file is present.
    void SetUp() override {
        folder = testing_support::makeTemporaryFolder("Fixture.app");
        const auto resources = folder / "Contents/Resources";
        std::filesystem::create_directories(resources);
        for (const char* language : {"de", "fr", "zh-Hant", "pt-BR", "en"}) {
            const auto name = std::string(language) + ".qm";
            std::filesystem::copy_file(std::filesystem::path(TAVO_BUNDLE_RESOURCES) / name,
                                       resources / name);
        }
    }
    // A European Portuguese file beside the Brazilian one (the German texts
    // stand in for it).
    void addEuropeanPortuguese() const {
        // std::filesystem::copy_file throws if the target already exists, so this may be called
        // only once per test.
        std::filesystem::copy_file(std::filesystem::path(TAVO_BUNDLE_RESOURCES) / "de.qm",
                                   folder / "Contents/Resources/pt-PT.qm");
    }

    // Builds new tables every time, so each row sees the bundle as it is at that moment.
    StringTables tablesFor(const QStringList& preferred) const {
        return StringTables(kit::Bundle(folder), preferred);
    }

    std::filesystem::path folder;
};

TEST_F(BundleTables, TheFirstPreferredLanguageTheBundleHasIsRead) {
    // For example, {"ja-JP", "fr-CA"}: ja has no file, and fr-CA maps to fr, which does. For
    // {"zh-CN", "de"}, zh-Hans is missing, so de is read.
    const std::pair<QStringList, const char*> cases[] = {
        {{"de-DE", "de"}, "de"},
        {{"ja-JP", "fr-CA"}, "fr"}, // Japanese is not in this bundle
        {{"zh-TW"}, "zh-Hant"},
        {{"zh-CN", "de"}, "de"}, // Simplified Chinese is not in this bundle
        // English is the keys' own language: nothing after it is looked at.
        {{"en-US", "de"}, "en"},
        {{"id"}, "en"},
        {{"C"}, "en"},
        {{}, "en"},
        // Without a European Portuguese file every Portuguese speaker reads
        // Brazil's.
        {{"pt-BR"}, "pt-BR"},
        {{"pt-PT", "de"}, "pt-BR"},
        {{"pt"}, "pt-BR"},
    };
    for (const auto& [preferred, language] : cases) {
        EXPECT_EQ(tablesFor(preferred).language(), language) << preferred.join(",").toStdString();
    }
}

TEST_F(BundleTables, EuropeanPortugueseIsReadInPortugalOnceItIsThere) {
    // Now pt-PT and pt-AO find pt-PT first, while pt-BR and a bare pt still map only to pt-BR.
    addEuropeanPortuguese();
    const std::pair<QStringList, const char*> cases[] = {
        {{"pt-PT"}, "pt-PT"},
        {{"pt-AO"}, "pt-PT"},
        {{"pt-BR"}, "pt-BR"},
        {{"pt"}, "pt-BR"},
    };
    for (const auto& [preferred, language] : cases) {
        EXPECT_EQ(tablesFor(preferred).language(), language) << preferred.join(",").toStdString();
    }
}

TEST_F(BundleTables, LooksUpTranslationsWithTheKeyAsFallback) {
    const auto german = tablesFor({"de"});
    EXPECT_EQ(german.string("Edit"), "Bearbeiten");
    EXPECT_EQ(german.string("Quit Tavo Installer"), "Tavo Installer beenden");
    // A key with no translation comes back as itself, unless a third argument gives the text to
    // return instead.
    EXPECT_EQ(german.string("No such text"), "No such text");
    EXPECT_EQ(german.string("No such text", std::nullopt, "Fallback"), "Fallback");
    // Another table does not hold the default table's texts.
    EXPECT_EQ(german.string("Edit", QString("Menus")), "Edit");
    EXPECT_EQ(german.string(""), "");
    // The English file is present, but asking for English still returns the key.
    EXPECT_EQ(tablesFor({"en"}).string("Edit"), "Edit");
}

TEST_F(BundleTables, EnglishCountsInItsOwnFormsAlsoAsTheLastResort) {
    const QString key = "Tavo is installed successfully and the Tavo installer will exit "
                        "automatically after %n seconds.";
    // Asked for, reached without a translation, or with no language at all.
    for (const QStringList& preferred :
         {QStringList{"en-GB"}, QStringList{"id"}, QStringList{"C"}, QStringList{}}) {
        // All four lists end in English. The plural form for 1 is singular and for 2 is plural,
        // and "%n" is left unreplaced in the result.
        const auto tables = tablesFor(preferred);
        EXPECT_TRUE(tables.plural(key, 1).endsWith("after %n second."))
            << preferred.join(",").toStdString();
        EXPECT_TRUE(tables.plural(key, 2).endsWith("after %n seconds."));
    }
    // The German translation supplies its own singular.
    EXPECT_TRUE(tablesFor({"de"}).plural(key, 1).contains("in %n Sekunde "));
}

TEST_F(BundleTables, LocalizedFormatsTheTranslation) {
    const kit::Bundle bundle(folder);
    const QString key = "Version %@ (%@)";
    // The bundle's tables follow the user's languages, whatever they are here:
    // the arguments land in the translation in any case.
    const QString text = support::localized(key, std::nullopt, bundle, "", "", {"2.1"});
    // Same result as looking the key up and then formatting it with the missing argument filled in
    // as empty.
    EXPECT_EQ(text, support::formatted(StringTables::of(bundle).string(key), {"2.1", ""}));
    EXPECT_TRUE(text.contains("2.1 ()")) << text.toStdString();
    // The "Other" table lacks this key, so the given default is formatted with x instead.
    EXPECT_EQ(support::localized("Missing %@", QString("Other"), bundle, "Default %@", "", {"x"}),
              "Default x");
}

// Every shipped language against its plural rules, as the compiled files
// apply them: the countdown for 1, 2, 5 and 21 seconds.
TEST(PluralForms, EveryLanguageCountsSecondsByItsOwnRules) {
    const QString key = "Tavo is installed successfully and the Tavo installer will exit "
                        "automatically after %n seconds.";
    // The words around the count for 1, 2, 5 and 21.
    const std::map<QString, std::array<const char*, 4>> expected{
        {"en", {"after 1 second.", "after 2 seconds.", "after 5 seconds.", "after 21 seconds."}},
        {"ca", {"a 1 segon.", "a 2 segons.", "a 5 segons.", "a 21 segons."}},
        {"cs", {"za 1 sekundu.", "za 2 sekundy.", "za 5 sekund.", "za 21 sekund."}},
        {"da", {"om 1 sekund.", "om 2 sekunder.", "om 5 sekunder.", "om 21 sekunder."}},
        {"de", {"in 1 Sekunde ", "in 2 Sekunden ", "in 5 Sekunden ", "in 21 Sekunden "}},
        {"el",
         {"σε 1 δευτερόλεπτο.", "σε 2 δευτερόλεπτα.", "σε 5 δευτερόλεπτα.", "σε 21 δευτερόλεπτα."}},
        {"es", {"en 1 segundo.", "en 2 segundos.", "en 5 segundos.", "en 21 segundos."}},
        {"fi",
         {"1 sekunnin kuluttua.", "2 sekunnin kuluttua.", "5 sekunnin kuluttua.",
          "21 sekunnin kuluttua."}},
        {"fr", {"dans 1 seconde.", "dans 2 secondes.", "dans 5 secondes.", "dans 21 secondes."}},
        {"he", {"בעוד 1 שנייה.", "בעוד 2 שניות.", "בעוד 5 שניות.", "בעוד 21 שניות."}},
        {"hr", {"za 1 sekundu.", "za 2 sekunde.", "za 5 sekundi.", "za 21 sekundu."}},
        {"hu",
         {"1 másodperc múlva", "2 másodperc múlva", "5 másodperc múlva", "21 másodperc múlva"}},
        {"it", {"tra 1 secondo.", "tra 2 secondi.", "tra 5 secondi.", "tra 21 secondi."}},
        {"ja", {"1秒後", "2秒後", "5秒後", "21秒後"}},
        {"ko", {"1초 후", "2초 후", "5초 후", "21초 후"}},
        {"nb", {"om 1 sekund.", "om 2 sekunder.", "om 5 sekunder.", "om 21 sekunder."}},
        {"nl", {"over 1 seconde.", "over 2 seconden.", "over 5 seconden.", "over 21 seconden."}},
        {"pl", {"za 1 sekundę.", "za 2 sekundy.", "za 5 sekund.", "za 21 sekund."}},
        {"pt-BR", {"em 1 segundo.", "em 2 segundos.", "em 5 segundos.", "em 21 segundos."}},
        {"ro", {"în 1 secundă.", "în 2 secunde.", "în 5 secunde.", "în 21 de secunde."}},
        {"ru", {"через 1 секунду.", "через 2 секунды.", "через 5 секунд.", "через 21 секунду."}},
        {"sk", {"o 1 sekundu.", "o 2 sekundy.", "o 5 sekúnd.", "o 21 sekúnd."}},
        {"sv", {"om 1 sekund.", "om 2 sekunder.", "om 5 sekunder.", "om 21 sekunder."}},
        {"th", {"ใน 1 วินาที", "ใน 2 วินาที", "ใน 5 วินาที", "ใน 21 วินาที"}},
        {"tr", {"1 saniye sonra", "2 saniye sonra", "5 saniye sonra", "21 saniye sonra"}},
        {"uk", {"через 1 секунду.", "через 2 секунди.", "через 5 секунд.", "через 21 секунду."}},
        {"vi", {"sau 1 giây.", "sau 2 giây.", "sau 5 giây.", "sau 21 giây."}},
        {"zh-Hans", {"在 1 秒后", "在 2 秒后", "在 5 秒后", "在 21 秒后"}},
        {"zh-Hant", {"在 1 秒後", "在 2 秒後", "在 5 秒後", "在 21 秒後"}},
    };
    // The installer's own bundle: every language it ships has its row here.
    const kit::Bundle installer(
        std::filesystem::path(TAVO_BUNDLE_RESOURCES).parent_path().parent_path());
    // Every .qm file shipped in the resources must have a row in the table above, so a new
    // language cannot go untested.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(TAVO_BUNDLE_RESOURCES))) {
        if (entry.path().extension() == ".qm") {
            EXPECT_TRUE(expected.contains(QString::fromStdString(entry.path().stem().string())))
                << entry.path().filename() << " has no row";
        }
    }
    // 21 tells apart languages whose 21 takes the form of 1 (ru and uk give "секунду") from those
    // where it takes the form of 5 (cs and pl give "sekund").
    constexpr std::array counts{1, 2, 5, 21};
    for (const auto& [language, fragments] : expected) {
        const StringTables tables(installer, {language});
        // Fails at once if the bundle has no file for this language, since the tables would read
        // another one.
        ASSERT_EQ(tables.language(), language);
        for (std::size_t at = 0; at < counts.size(); ++at) {
            const QString text =
                tables.plural(key, counts[at]).replace("%n", QString::number(counts[at]));
            EXPECT_TRUE(text.contains(QString::fromUtf8(fragments[at])))
                << language.toStdString() << " " << counts[at] << ": " << text.toStdString();
        }
    }
}
