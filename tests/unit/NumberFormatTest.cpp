#include "support/NumberFormat.h"

#include <gtest/gtest.h>

namespace {

struct PercentCase {
    const char* locale;
    long long percent;
    const char* expected;
};

} // namespace

TEST(PercentText, IsWrittenAsEachLanguageWritesIt) {
    const PercentCase cases[] = {
        {"en_US", 42, "42%"},
        {"fr_FR", 42, "42\u00A0%"},
        {"de_DE", 100, "100\u00A0%"},
        {"sv_SE", 0, "0\u00A0%"},
        {"nb_NO", 42, "42\u00A0%"},
        {"ru_RU", 42, "42\u00A0%"},
        {"cs_CZ", 7, "7\u00A0%"},
        {"tr_TR", 42, "%42"},
        {"tr_TR", 100, "%100"},
        {"pl_PL", 42, "42%"},
        {"he_IL", 42, "42%"},
        {"ja_JP", 42, "42%"},
        {"pt_BR", 42, "42%"},
        // Outside the languages the installer ships: English's way.
        {"id_ID", 42, "42%"},
        {"C", 42, "42%"},
    };
    for (const auto& [locale, percent, expected] : cases) {
        EXPECT_EQ(support::percentText(percent, QLocale(locale)), QString::fromUtf8(expected))
            << locale << " " << percent;
    }
}
