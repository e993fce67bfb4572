/*
 * Installs a style wrapper over a Fusion proxy that counts lookups of the toolbar extension icon,
 * and checks when that icon is actually fetched. Showing a menu bar, and even reading its overflow
 * button's icon, must not fetch it. Drawing that icon must give Fusion's own pixels and sizes,
 * after exactly one lookup. Other standard icons must pass straight through without touching the
 * counter.
 */
#include "components/DeferredIconStyle.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fusion, counting how often its overflow icon is looked up.
class CountingStyle : public QProxyStyle {
public:
    // Holds a reference to a counter owned by the test, so the counter must outlive the style.
    explicit CountingStyle(int& lookups)
        : QProxyStyle(QStyleFactory::create("Fusion")), lookups_(lookups) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        // Only the overflow icon is counted; every icon is still answered by Fusion.
        if (icon == SP_ToolBarHorizontalExtensionButton) {
            ++lookups_;
        }
        return QProxyStyle::standardIcon(icon, option, widget);
    }

private:
    int& lookups_;
};

QImage picture(const QIcon& icon, int size) {
    return icon.pixmap(size).toImage();
}

} // namespace

TEST(DeferredIconStyle, TheMenuBarsOverflowIconIsLookedUpWhenFirstUsedAndIsTheStylesOwn) {
    int lookups = 0;
    // QApplication takes ownership of the style passed to setStyle.
    QApplication::setStyle(new components::DeferredIconStyle(new CountingStyle(lookups)));
    QWidget window;
    auto* bar = new QMenuBar(&window);
    bar->addMenu("File");
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(lookups, 0) << "looked up for a menu bar whose menus all fit";

    // The menu bar's overflow button is found as its QToolButton child and must exist even though
    // every menu fits.
    auto* overflow = bar->findChild<QToolButton*>();
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(overflow->icon().isNull());
    // A non-null icon is available without any lookup; the lookup happens only when the pixmaps
    // below are drawn.
    EXPECT_EQ(lookups, 0);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const QIcon own = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    for (const int size : {8, 16, 32}) {
        // Compares rendered images at 8, 16 and 32 pixels, because QIcon objects themselves cannot
        // be compared for equality.
        EXPECT_EQ(picture(overflow->icon(), size), picture(own, size)) << size;
        EXPECT_EQ(overflow->icon().actualSize(QSize(size, size)),
                  own.actualSize(QSize(size, size)));
    }
    EXPECT_EQ(lookups, 1) << "the icon is looked up once";
}

TEST(DeferredIconStyle, OtherIconsComeFromTheStyleAtOnce) {
    int lookups = 0;
    // Used directly instead of being installed, so the lookups stay local to this object.
    components::DeferredIconStyle style(new CountingStyle(lookups));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    for (const auto icon : {QStyle::SP_DialogOkButton, QStyle::SP_MessageBoxWarning}) {
        EXPECT_EQ(picture(style.standardIcon(icon), 16), picture(fusion->standardIcon(icon), 16));
    }
    EXPECT_EQ(lookups, 0);
}
