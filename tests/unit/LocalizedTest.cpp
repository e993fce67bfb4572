#include "support/Localized.h"
#include "support/StringTables.h"
#include "support/TestFolders.h"

#include <filesystem>
#include <gtest/gtest.h>

using support::StringTables;

namespace {

struct FormatCase {
    const char* format;
    QStringList arguments;
    const char* expected;
};

} // namespace

TEST(Formatted, FillsPlaceholdersAndNeverFailsOnAMismatch) {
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
    EXPECT_EQ(support::localized("Version %@ (%@)", {"1.0", "7", "ignored"}), "Version 1.0 (7)");
}

TEST(StringTables, ALanguageTagIsReadInItsLocalization) {
    const std::pair<const char*, const char*> cases[] = {
        {"de", "de"},           {"de-CH", "de"},      {"pt-PT", "pt"},      {"pt_BR", "pt"},
        {"zh", "zh-Hans"},      {"zh-CN", "zh-Hans"}, {"zh-TW", "zh-Hant"}, {"zh-HK", "zh-Hant"},
        {"zh-Hant", "zh-Hant"}, {"nb-NO", "nb"},      {"en-GB", "en"},      {"C", ""},
    };
    for (const auto& [tag, localization] : cases) {
        EXPECT_EQ(StringTables::localizationFor(tag), localization) << tag;
    }
}

// A bundle holding some of the installer's compiled translations.
class BundleTables : public testing::Test {
protected:
    void SetUp() override {
        folder = testing_support::makeTemporaryFolder("Fixture.app");
        const auto resources = folder / "Contents/Resources";
        std::filesystem::create_directories(resources);
        for (const char* language : {"de", "fr", "zh-Hant"}) {
            const auto name = std::string(language) + ".qm";
            std::filesystem::copy_file(std::filesystem::path(TAVO_BUNDLE_RESOURCES) / name,
                                       resources / name);
        }
    }

    StringTables tablesFor(const QStringList& preferred) const {
        return StringTables(kit::Bundle(folder), preferred);
    }

    std::filesystem::path folder;
};

TEST_F(BundleTables, TheFirstPreferredLanguageTheBundleHasIsRead) {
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
    };
    for (const auto& [preferred, language] : cases) {
        EXPECT_EQ(tablesFor(preferred).language(), language) << preferred.join(",").toStdString();
    }
}

TEST_F(BundleTables, LooksUpTranslationsWithTheKeyAsFallback) {
    const auto german = tablesFor({"de"});
    EXPECT_EQ(german.string("Edit"), "Bearbeiten");
    EXPECT_EQ(german.string("Quit Tavo Installer"), "Tavo Installer beenden");
    EXPECT_EQ(german.string("No such text"), "No such text");
    EXPECT_EQ(german.string("No such text", std::nullopt, "Fallback"), "Fallback");
    // Another table does not hold the default table's texts.
    EXPECT_EQ(german.string("Edit", QString("Menus")), "Edit");
    EXPECT_EQ(german.string(""), "");
    EXPECT_EQ(tablesFor({"en"}).string("Edit"), "Edit");
}

TEST_F(BundleTables, LocalizedFormatsTheTranslation) {
    const kit::Bundle bundle(folder);
    const QString key = "Version %@ (%@)";
    // The bundle's tables follow the user's languages, whatever they are here:
    // the arguments land in the translation in any case.
    const QString text = support::localized(key, std::nullopt, bundle, "", "", {"2.1"});
    EXPECT_EQ(text, support::formatted(StringTables::of(bundle).string(key), {"2.1", ""}));
    EXPECT_TRUE(text.contains("2.1 ()")) << text.toStdString();
    EXPECT_EQ(support::localized("Missing %@", QString("Other"), bundle, "Default %@", "", {"x"}),
              "Default x");
}
