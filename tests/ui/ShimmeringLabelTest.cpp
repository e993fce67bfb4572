/*
 * Checks the gradient mask of ShimmeringLabel: its starting geometry, colours and locations, the
 * sweep of its locations for endless and counted runs, the restart on a new duration, and the
 * dimming seen in a rendered label. The fixture puts a 200 × 20 label in a shown window and uses a
 * ManualAnimationClock. pass advances the clock and ticks the shared DisplayLink, so the sweeps
 * move and their ends are seen. sweep returns the animation stored under the locations key, or
 * null when there is none.
 */
#include "components/ShimmeringLabel.h"
#include "kit/ui/DisplayLink.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/ManualAnimationClock.h"

#include <QTest>
#include <gtest/gtest.h>

using components::ShimmeringLabel;

namespace {

constexpr double start = 1000.0;

class ShimmeringLabelTest : public testing::Test {
protected:
    ShimmeringLabelTest() {
        window.resize(300, 60);
        label = ShimmeringLabel::label(QStringLiteral("Downloading… 42%"), &window);
        label->setGeometry(10, 10, 200, 20);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    kit::GradientLayer& gradient() { return label->shimmeringLayer(); }
    const kit::BasicAnimation* sweep() { return gradient().animation("locations"); }
    // Lets the display link see the time move on.
    void pass(double seconds) {
        clock.advance(seconds);
        kit::DisplayLink::shared().tick();
    }

    kit::ManualAnimationClock clock{start};
    QWidget window;
    ShimmeringLabel* label = nullptr;
};

} // namespace

TEST_F(ShimmeringLabelTest, MaskStartsTwiceAsWideAndCoversTheBoundsOnceResized) {
    auto* hidden = ShimmeringLabel::label(QStringLiteral("Installing…"), &window);
    // The mask of a label no resize has reached is twice the width and starts half a width to the
    // left: 120 wide gives 240 wide at x = −60.
    hidden->setGeometry(0, 0, 120, 24); // not shown: no resize has reached it yet
    kit::GradientLayer& mask = hidden->shimmeringLayer();
    EXPECT_EQ(mask.frame(), QRectF(-60, 0, 240, 24));
    ASSERT_EQ(mask.colors().size(), 3u);
    EXPECT_EQ(mask.colors()[0], QColor(0, 0, 0));
    EXPECT_NEAR(mask.colors()[1].alphaF(), 0.1, 1e-4);
    EXPECT_EQ(mask.colors()[2], QColor(0, 0, 0));
    // The stops at 1.1–1.3 sit past the right edge of the mask, so at rest the faint band is out
    // of view.
    EXPECT_EQ(mask.locations(), (kit::NumberList{1.1, 1.2, 1.3}));
    EXPECT_EQ(mask.startPoint(), QPointF(0, 0.5));
    EXPECT_EQ(mask.endPoint(), QPointF(1, 0.525));

    hidden->show();
    // Showing the label sends it a resize, and the mask then covers exactly the label's bounds.
    EXPECT_EQ(mask.frame(), QRectF(0, 0, 120, 24));
    hidden->resize(150, 24);
    EXPECT_EQ(mask.frame(), QRectF(0, 0, 150, 24));
    EXPECT_FALSE(mask.hasRunningAnimations()) << "a resize does not animate the mask";
}

TEST_F(ShimmeringLabelTest, EndlessShimmerRunsOnceUntilStopped) {
    EXPECT_FALSE(label->isShimmering());
    label->startShimmering(ShimmeringLabel::endless);
    // Starting twice must leave one sweep, not two.
    label->startShimmering(ShimmeringLabel::endless);
    EXPECT_TRUE(label->isShimmering());
    EXPECT_EQ(gradient().animationKeys().size(), 1u) << "a new sweep replaces the old one";
    EXPECT_EQ(label->layer().mask().get(), &gradient());
    ASSERT_NE(sweep(), nullptr);
    // The sweep moves the band from 0–0.2 to 1.1–1.3 over the default 1.8 s.
    EXPECT_EQ(sweep()->fromValue(), kit::AnimatableValue(kit::NumberList{0.0, 0.1, 0.2}));
    EXPECT_EQ(sweep()->toValue(), kit::AnimatableValue(kit::NumberList{1.1, 1.2, 1.3}));
    EXPECT_DOUBLE_EQ(sweep()->duration(), 1.8);
    EXPECT_FALSE(sweep()->isRemovedOnCompletion());

    // Sixty seconds is many times the 1.8 s sweep, so an endless sweep must still be running after
    // it.
    pass(60.0);
    EXPECT_TRUE(label->isShimmering()) << "still sweeping a minute later";

    label->stopShimmering();
    EXPECT_FALSE(label->isShimmering());
    EXPECT_EQ(label->layer().mask(), nullptr);
    // Only the animation is removed, so the model locations stay at the end values.
    EXPECT_EQ(gradient().locations(), (kit::NumberList{1.1, 1.2, 1.3})) << "the model stays";
}

TEST_F(ShimmeringLabelTest, OneSweepEndsByItselfAndLeavesTheTextClear) {
    label->startShimmering(1);
    EXPECT_TRUE(sweep()->isRemovedOnCompletion());
    // One run of 1.8 s is still going at 0.9 s and has ended by 1.9 s, when its animation removes
    // itself.
    pass(0.9);
    EXPECT_TRUE(label->isShimmering());
    pass(1.0);
    EXPECT_FALSE(label->isShimmering());
    EXPECT_EQ(label->layer().mask().get(), &gradient()) << "the mask stays, fully opaque";
}

TEST_F(ShimmeringLabelTest, OnlyANewDurationRestartsTheShimmer) {
    // 1.8 s is the default, so setting it again starts nothing.
    label->setAnimationDuration(1.8);
    EXPECT_FALSE(label->isShimmering()) << "the same duration changes nothing";

    label->startShimmering(1);
    // Set through the Qt property system. A new duration restarts the shimmer as endless, even
    // though it was started for one run.
    label->setProperty("animationDuration", 2.5);
    EXPECT_DOUBLE_EQ(label->animationDuration(), 2.5);
    ASSERT_TRUE(label->isShimmering());
    EXPECT_DOUBLE_EQ(sweep()->duration(), 2.5);
    EXPECT_DOUBLE_EQ(sweep()->repeatCount(), ShimmeringLabel::endless);
    EXPECT_FALSE(sweep()->isRemovedOnCompletion());
}

TEST_F(ShimmeringLabelTest, StoppingAnIdleLabelChangesNothing) {
    label->stopShimmering();
    EXPECT_FALSE(label->isShimmering());
    EXPECT_EQ(label->layer().mask(), nullptr);
}

TEST_F(ShimmeringLabelTest, TheBandDimsWhatItPassesToATenth) {
    // An opaque black label over white shows the mask itself.
    label->setBackgroundColor(QColor(0, 0, 0));
    label->setNeedsDisplay();
    window.setStyleSheet(QStringLiteral("background: white"));
    // Setting a new duration starts an endless sweep of 2.0 s.
    label->setAnimationDuration(2.0);
    // Halfway: the band's middle is at 0.65 of the width.
    clock.advance(1.0);
    const QImage picture = label->grab().toImage();
    const double ratio = picture.devicePixelRatio();
    const auto at = [&](double x) {
        // Points are scaled by the device pixel ratio to give pixel positions; row 10 is the
        // middle of the 20-point height.
        return picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(10 * ratio));
    };
    // 0.2 × 200 = 40 points, ahead of the band, where the black label shows at full strength.
    EXPECT_LE(at(0.2 * 200).lightness(), 10) << "before the band: fully shown";
    EXPECT_GE(at(0.65 * 200).lightness(), 200) << "in the band: a tenth";
    EXPECT_LE(at(0.95 * 200).lightness(), 10) << "after the band: fully shown";
}
