#include "kit/platform/FontConfigurationLoading.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

// Each test runs in a process of its own: the configuration is not loaded yet
// when it starts.
TEST(FontConfigurationLoading, TheFontDatabaseTakesTheLoadedConfigurationInsteadOfLoadingItAgain) {
    kit::FontConfigurationLoading loading;
    loading.wait();
    FcConfig* loaded = FcConfigReference(nullptr);

    QFont font;
    font.setPointSizeF(14);
    EXPECT_GT(QFontMetricsF(font).horizontalAdvance("Install"), 0);
    EXPECT_TRUE(QFontDatabase::families().contains(QFontInfo(font).family()));
    FcConfig* used = FcConfigReference(nullptr);
    EXPECT_EQ(used, loaded);
    FcConfigDestroy(used);
    FcConfigDestroy(loaded);
}
