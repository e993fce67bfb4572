/*
 * Unit tests for the environment, palette and diagnostics helpers. They compare each helper's
 * output with fixed expectations: locale-to-language mapping, where the user data folder and log
 * sit, the shared accent colour, the multi-line diagnostics text, the medium date-time style and
 * decimal byte counts. The diagnostics tests build a `DiagnosticsInput` by hand with a fixed
 * clock, so their output does not depend on the machine running them.
 */
#include "support/Environment.h"
#include "support/Diagnostics.h"
#include "support/Palette.h"
#include "support/TestFolders.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(Environment, LanguageCodeOfTheLocale) {
    // Each locale maps to one of a small set of supported codes. Regional variants go to the
    // region the table names: Traditional Han in Taiwan gives zh-HK, pt_PT gives pt-BR, de_AT
    // gives de-DE. A language with no entry, such as Indonesian, or the C locale falls back to
    // en-US.
    const std::pair<QLocale, const char*> cases[] = {
        {QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan), "zh-HK"},
        {QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China), "zh-CN"},
        {QLocale("zh"), "zh-CN"},
        {QLocale("pt_PT"), "pt-BR"},
        {QLocale("en_GB"), "en-US"},
        {QLocale("de_AT"), "de-DE"},
        {QLocale("nb_NO"), "nb-NO"},
        {QLocale("vi_VN"), "vi-VN"},
        {QLocale("id_ID"), "en-US"},
        {QLocale::c(), "en-US"},
    };
    for (const auto& [locale, expected] : cases) {
        // The locale's name is streamed into the failure message, so a mismatch says which case
        // broke.
        EXPECT_EQ(support::languageCodeFor(locale), expected) << locale.name().toStdString();
    }
}

TEST(Environment, WorkingDirectoryAndLogLiveInTheUserDataFolder) {
    // `current()` returns a reference to one shared set of facts, so this test sees what the rest
    // of the program sees.
    const auto& facts = support::Environment::current();
    // The expected folder is built under the test home, so the test does not touch the real user's
    // data folder.
    const auto expected = testing_support::testHome() / ".local/share/com.oxmora.tavo.installer";
    EXPECT_EQ(facts.appBundleIdentifier, "com.oxmora.tavo.installer");
    EXPECT_EQ(facts.appSupportDirectory, expected);
    EXPECT_EQ(support::logFileLocation(), expected / ".tavo.log");
    EXPECT_EQ(facts.isTranslated, false);
    // The Apple-silicon flag is not checked against a fixed value; it must agree with the hardware
    // name on whatever machine runs the test.
    EXPECT_EQ(facts.isAppleSilicon, facts.machineHardwareName == "arm64");
    EXPECT_FALSE(facts.machineHardwareName.empty());
}

TEST(Environment, PaletteKeepsOneAccentForBothNames) {
    // The two accessors must return the very same object, compared by address, so changing one
    // name's colour changes the other.
    EXPECT_EQ(&support::themePrimary(), &support::themeAccent());
    EXPECT_EQ(support::themeAccent(), support::systemBlue); // no AccentColor resource here
    EXPECT_EQ(support::themeAlert, (support::Rgb{255, 103, 103}));
}

namespace {

// Builds one fully filled input whose fields are all fixed, including the current time, so the
// diagnostics text can be compared byte for byte.
support::DiagnosticsInput fixedInput() {
    support::DiagnosticsInput input;
    input.bundleIdentifier = "com.oxmora.tavo.installer";
    input.channelIdentifier = "9100000000";
    input.buildDate = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9));
    input.now = QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0));
    input.appVersion = "1.2.0";
    input.appBuild = "42";
    input.osVersion = "Debian GNU/Linux 12 (bookworm)";
    input.machineHardwareName = "x86_64";
    input.isTranslated = false;
    input.preferredLanguages = {"en-US", "de-DE"};
    // 17,179,869,184 bytes shown in decimal units is 17.18 GB, the Memory row below.
    input.physicalMemory = 17179869184;
    input.locale = QLocale("en_US");
    return input;
}

} // namespace

TEST(Diagnostics, TextForAFixedEnvironment) {
    // Rows start with a box-drawing tee and pad labels to one width. The build date uses the
    // medium style tested further down, and a translation flag of false shows as Native.
    const std::string expected = "\n"
                                 "------------------------------------------------\n"
                                 "\u251C Bundle ID     : com.oxmora.tavo.installer\n"
                                 "\u251C Channel ID    : 9100000000\n"
                                 "\u251C Build Date    : Mar 7, 2025, 2:05:09 PM\n"
                                 "\u251C App version   : Version 1.2.0 (Build 42)\n"
                                 "\u251C OS version    : Debian GNU/Linux 12 (bookworm)\n"
                                 "\u251C Architecture  : x86_64 (Native)\n"
                                 "\u251C Language      : en-US\n"
                                 "\u251C Memory        : 17.18 GB\n"
                                 "------------------------------------------------";
    // A single byte difference anywhere, in padding, separators or the final dashes with no
    // trailing newline, fails this comparison.
    EXPECT_EQ(support::diagnosticsText(fixedInput()), expected);
}

TEST(Diagnostics, RowsFollowTheEnvironment) {
    auto input = fixedInput();
    input.channelIdentifier = "8000012345";
    input.isChinaChannel = true;
    // A translated process shows the translated marker in place of Native on the Architecture row.
    input.isTranslated = true;
    // With no preferred languages the Language row shows the word nil rather than an empty value.
    input.preferredLanguages.clear();
    input.buildDate.reset(); // the current date stands in
    // An empty bundle identifier is printed as nothing after the colon; the row is kept.
    input.bundleIdentifier = "";
    const std::string text = support::diagnosticsText(input);
    EXPECT_NE(text.find("\u251C Channel ID    : 8000012345 (CN)\n"), std::string::npos);
    EXPECT_NE(text.find("\u251C Architecture  : x86_64 (Rosetta)\n"), std::string::npos);
    EXPECT_NE(text.find("\u251C Language      : nil\n"), std::string::npos);
    EXPECT_NE(text.find("\u251C Build Date    : Jan 1, 2026, 12:00:00 AM\n"), std::string::npos);
    EXPECT_NE(text.find("\u251C Bundle ID     : \n"), std::string::npos);
}

// The medium style is the long one without the weekday (with the comma and
// spaces after it) and without the time zone (with the spaces before it), month
// names abbreviated: checked against that rule for every locale's formats.
TEST(Diagnostics, MediumDateTimeInEveryLocale) {
    // One fixed afternoon time with a single-digit day, so day and hour formats that pad or do not
    // pad give different text.
    const QDateTime time(QDate(2025, 3, 7), QTime(14, 5, 9));
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        // The expected string is derived from each locale's long formats: the weekday token and
        // what follows it are cut, and full month names become abbreviated ones.
        QString date = locale.dateFormat(QLocale::LongFormat);
        // Removes exactly four d's (the weekday name) plus an optional comma and any spaces after
        // it.
        date.replace(QRegularExpression("d{4}[,]?\\s*"), "");
        // MMMM (full month name) becomes MMM (abbreviated).
        date.replace("MMMM", "MMM");
        QString clock = locale.timeFormat(QLocale::LongFormat);
        // Drops time-zone tokens together with the whitespace before them, so no trailing space or
        // zone name is left.
        clock.replace(QRegularExpression("\\s*t+"), "");
        // Date and time are joined with a comma and a space, the same separator the diagnostics
        // Build Date row shows.
        const QString expected = locale.toString(time.date(), date.trimmed()) + ", " +
                                 locale.toString(time.time(), clock.trimmed());
        // On a mismatch the locale name and both raw long formats are printed, so the failing rule
        // can be read off directly.
        EXPECT_EQ(support::mediumDateTime(time, locale), expected.toStdString())
            << locale.name().toStdString() << " "
            << locale.dateFormat(QLocale::LongFormat).toStdString() << " / "
            << locale.timeFormat(QLocale::LongFormat).toStdString();
    }
}

TEST(Diagnostics, ByteCountsInDecimalUnits) {
    // Units step by 1000, not 1024. Kilobytes are whole (34,499 rounds down to 34 KB), and 999,500
    // rounds to 1000 KB, so it is shown as 1 MB. Zero reads "Zero KB" and a single byte is
    // singular. Larger units keep up to two decimals with trailing zeros dropped, so
    // 25,769,803,776 gives 25.77 GB and 8,000,000,000 gives 8 GB.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "Zero KB"},          {1, "1 byte"},
        {999, "999 bytes"},      {1000, "1 KB"},
        {34'499, "34 KB"},       {999'499, "999 KB"},
        {999'500, "1 MB"},       {1'500'000, "1.5 MB"},
        {2'000'000, "2 MB"},     {25'769'803'776, "25.77 GB"},
        {8'000'000'000, "8 GB"}, {3'210'000'000'000, "3.21 TB"},
    };
    for (const auto& [bytes, expected] : cases) {
        // The byte count is streamed so a failing case names its input.
        EXPECT_EQ(support::fileByteCount(bytes), expected) << bytes;
    }
}
