/*
 * Checks the fill layer of ProgressBar: its frame for each progress and maximum, the slide when
 * progress changes against the jump when the bar is resized, its corner radius, and the swap to a
 * gradient fill. The fixture builds a 204 × 12 bar in a shown window and gives it its own
 * DisplayLink. With a ManualAnimationClock, animations move only when the test advances the clock
 * and ticks the link. fill reads the layer's model frame, and shownFill reads the frame as it is
 * presented now.
 */
#include "components/ProgressBar.h"
#include "kit/ui/DisplayLink.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/ManualAnimationClock.h"
#include "support/Palette.h"

#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using components::ProgressBar;

namespace {

constexpr double start = 1000.0;

// A bar of 204 × 12 points in a shown window.
class ProgressBarTest : public testing::Test {
protected:
    ProgressBarTest() {
        window.resize(300, 60);
        // The bar gets the fixture's link, so only link.tick() moves its animations along.
        bar = new ProgressBar(&window, &link);
        bar->setGeometry(10, 10, 204, 12);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QRectF fill() const { return bar->progressLayer()->frame(); }
    QRectF shownFill() const { return bar->progressLayer()->presentation().frame(); }

    kit::ManualAnimationClock clock{start};
    kit::DisplayLink link;
    QWidget window;
    ProgressBar* bar = nullptr;
};

} // namespace

// The track is inset by 2 on each side, so 204 × 12 gives 200 × 8. The fill is 200 × progress /
// maximum, held between 0 and 200: for example 200 × 1 / 4 = 50. A maximum of 0 or a NaN progress
// gives no fill.
TEST_F(ProgressBarTest, FillIsTheInsetTrackTimesTheProportion) {
    struct Case {
        const char* name;
        double maxValue;
        double progress;
        double width;
    };
    const Case cases[] = {
        {"half", 100, 50, 100},
        {"nothing yet", 100, 0, 0},
        {"all", 100, 100, 200},
        {"above the maximum is full", 100, 150, 200},
        {"below 0 is empty", 100, -5, 0},
        {"another maximum", 4, 1, 50},
        {"a maximum of 0 shows nothing", 0, 50, 0},
        {"not a number shows nothing", 100, std::nan(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->setMaxValue(c.maxValue);
        bar->setProgress(c.progress);
        EXPECT_EQ(fill(), QRectF(2, 2, c.width, 8));
    }
}

TEST_F(ProgressBarTest, ProgressSlidesButResizingJumps) {
    bar->setProgress(50);
    // Straight after setProgress, the presented fill still shows the old width of 0.
    EXPECT_EQ(shownFill().width(), 0.0) << "the change has only begun";
    clock.advance(0.1);
    EXPECT_GT(shownFill().width(), 0.0);
    EXPECT_LT(shownFill().width(), 100.0);
    clock.advance(1.0);
    // The link must tick after the clock passes the end, so the animation can finish and the final
    // frame is presented.
    link.tick();
    EXPECT_EQ(shownFill(), QRectF(2, 2, 100, 8));

    bar->resize(404, 20);
    // 404 × 20 gives a track of 400 × 16, and 50 % of it is 200 × 16, set straight away with no
    // animation.
    EXPECT_EQ(shownFill(), QRectF(2, 2, 200, 16)) << "same proportion, at once";
    EXPECT_FALSE(bar->progressLayer()->hasRunningAnimations());
}

TEST_F(ProgressBarTest, FillCornersAreTwoPointsTighterThanTheTrack) {
    struct Case {
        double track;
        double fill;
    };
    // The fill radius is the track radius minus 2 and never goes below 0: 8 gives 6, 1 and 2 give
    // 0, 3 gives 1.
    for (const Case c : {Case{8, 6}, Case{1, 0}, Case{2, 0}, Case{3, 1}}) {
        bar->setCornerRadius(c.track);
        EXPECT_EQ(bar->layer().cornerRadius(), c.track);
        EXPECT_EQ(bar->progressLayer()->cornerRadius(), c.fill) << "track radius " << c.track;
    }
}

TEST_F(ProgressBarTest, SwitchingToTheGradientKeepsTheWidthWithoutAMovement) {
    // 25 % of the 200-point track is a fill 50 wide, settled before the fill is swapped.
    bar->setProgress(25);
    clock.advance(1.0);
    link.tick();
    kit::Layer* solid = bar->progressLayer();
    const support::Rgb accent = support::themeAccent();
    EXPECT_EQ(solid->backgroundColor(), QColor(accent.red, accent.green, accent.blue));
    bar->setColor(QColor(255, 103, 103));
    EXPECT_EQ(solid->backgroundColor(), QColor(255, 103, 103)) << "a new colour shows at once";

    bar->setCornerRadius(8);
    // Turning the gradient on puts a new layer in place of the solid one. The new layer takes the
    // settled width and the corner radius 8 − 2 = 6.
    bar->setGradient(true);
    auto* gradient = dynamic_cast<kit::GradientLayer*>(bar->progressLayer());
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(solid->superlayer(), nullptr) << "the solid fill is gone";
    EXPECT_EQ(gradient->superlayer(), &bar->layer());
    EXPECT_EQ(shownFill(), QRectF(2, 2, 50, 8));
    EXPECT_EQ(gradient->cornerRadius(), 6.0);

    ASSERT_EQ(gradient->colors().size(), 2u);
    EXPECT_EQ(gradient->colors()[0], QColor(43, 179, 255));
    EXPECT_EQ(gradient->colors()[1], QColor(121, 126, 254));
    EXPECT_EQ(gradient->locations(), (kit::NumberList{0.2, 1.0}));
    EXPECT_EQ(gradient->startPoint(), QPointF(0, 0.5));
    EXPECT_EQ(gradient->endPoint(), QPointF(1, 0.5));

    // Setting the gradient when it is already on keeps the layer it has.
    bar->setGradient(true);
    EXPECT_EQ(bar->progressLayer(), gradient) << "the same value changes nothing";
}
