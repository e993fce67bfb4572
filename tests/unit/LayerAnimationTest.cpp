/*
 * Tests a layer model in which each layer keeps model values, animations attached under string
 * keys, and a presentation computed for any given time. Animations are added explicitly as
 * BasicAnimation or implicitly by property setters, as Transaction, a LayerDelegate or
 * AnimationGroup allow. Adding an animation stamps its begin time from the ManualAnimationClock
 * member, so a test that moves the clock before adding starts the animation later. advance(t) ends
 * finished animations and returns whether any still run. Completions are queued on the main queue,
 * so tests drain it before they check them.
 */
#include "kit/ui/AnimationGroup.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/Layer.h"
#include "kit/ui/LayerDelegate.h"
#include "kit/ui/ManualAnimationClock.h"
#include "kit/ui/Transaction.h"
#include "support/MainQueue.h"

#include <cfloat>
#include <functional>
#include <gtest/gtest.h>

using kit::AnimatableValue;
using kit::AnimationError;
using kit::AnimationGroup;
using kit::BasicAnimation;
using kit::FillMode;
using kit::Layer;
using kit::LayerProperty;
using kit::TimingFunction;
using kit::Transaction;

namespace {

// Every time in these tests is an offset from this.
constexpr double start = 1000.0;

// Every test runs on a clock it moves itself, starting at `start`.
class LayerAnimationTest : public testing::Test {
protected:
    // Reads the presentation at an explicit time and leaves the clock where it is.
    double opacityAt(const Layer& layer, double time) const {
        return layer.presentation(time).opacity;
    }

    // Leaves the timing function at the animation's default. The tests' expectations (a quarter
    // through gives a quarter of the change) follow a straight line.
    BasicAnimation fade(double from, double to, double duration) {
        BasicAnimation animation("opacity");
        animation.setFromValue(from);
        animation.setToValue(to);
        animation.setDuration(duration);
        return animation;
    }

    // Adding an animation after clock.set begins it at the set time, and presentationValue without
    // a time reads this clock.
    kit::ManualAnimationClock clock{start};
};

// Lets every change animate, or none, as the view that owns a layer would.
class FixedDelegate : public kit::LayerDelegate {
public:
    explicit FixedDelegate(bool animates) : animates_(animates) {}
    bool allowsImplicitAnimation(const Layer&, LayerProperty) const override { return animates_; }

private:
    bool animates_;
};

// Counts completions once the main queue has delivered them.
struct Completions {
    // Completion flags in the order the main queue delivered them. The recorder captures `this`,
    // so a Completions object must outlive the delivery.
    std::vector<bool> finished;
    std::function<void(bool)> recorder() {
        return [this](bool done) {
            finished.push_back(done);
        };
    }
};

} // namespace

// A 2 s fade from 0.2 to 1.0 maps progress p to 0.2 + 0.8p. For example, linear at 0.5 s gives p =
// 0.25 and an opacity of 0.4. From 2 s on, the finished animation has been removed and the model's
// 0.5 shows again.
TEST_F(LayerAnimationTest, PresentationFollowsTheAnimationAtGivenTimes) {
    struct Case {
        const char* name;
        TimingFunction timing;
        double at;       // seconds after the start of a 2 s fade from 0.2 to 1.0
        double expected; // opacity shown then
    };
    // Eased progress a quarter of the way through, mapped onto the 0.2 to 1.0 range for the "eased
    // a quarter in" case.
    const double easedHalf = TimingFunction::easeInEaseOut().valueAt(0.25);
    const Case cases[] = {
        {"linear at the start", TimingFunction::linear(), 0.0, 0.2},
        {"linear a quarter in", TimingFunction::linear(), 0.5, 0.4},
        {"linear half way", TimingFunction::linear(), 1.0, 0.6},
        {"linear just before the end", TimingFunction::linear(), 1.999, 0.2 + 0.8 * 0.9995},
        {"eased a quarter in", TimingFunction::easeInEaseOut(), 0.5, 0.2 + 0.8 * easedHalf},
        {"eased half way", TimingFunction::easeInEaseOut(), 1.0, 0.6},
        // Done and removed from what is shown: the model value is back.
        {"at the end", TimingFunction::linear(), 2.0, 0.5},
        {"long after", TimingFunction::linear(), 60.0, 0.5},
    };
    for (const Case& c : cases) {
        Layer layer;
        {
            Transaction transaction;
            // With actions disabled, setting the model to 0.5 adds no implicit animation that
            // could mix with the fade.
            transaction.setDisableActions(true);
            layer.setOpacity(0.5);
        }
        auto animation = fade(0.2, 1.0, 2.0);
        animation.setTimingFunction(c.timing);
        ASSERT_TRUE(layer.add(animation, "fade"));
        EXPECT_NEAR(opacityAt(layer, start + c.at), c.expected, 1e-9) << c.name;
        EXPECT_EQ(layer.opacity(), 0.5) << c.name << ": the model is untouched";
    }
}

// Each kind of value is checked half way through a 1 s animation. Pairs blend component by
// component: position (0,10) to (100,-10) gives (50,0), and paths blend point by point, so (0,0)
// to (10,0) gives (5,0).
TEST_F(LayerAnimationTest, ValuesOfEveryKindBlend) {
    struct Case {
        const char* keyPath;
        AnimatableValue from, to, halfWay;
    };
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(10, 20);
    QPainterPath longer;
    longer.moveTo(10, 0);
    longer.lineTo(30, 40);
    QPainterPath halfLine;
    halfLine.moveTo(5, 0);
    halfLine.lineTo(20, 30);
    const Case cases[] = {
        // Colours blend straight, not premultiplied: the red and blue halves
        // keep their full strength while the alpha halves.
        {"backgroundColor", QColor(255, 0, 0, 255), QColor(0, 0, 255, 0),
         QColor::fromRgbF(0.5f, 0.0f, 0.5f, 0.5f)},
        {"position", QPointF(0, 10), QPointF(100, -10), QPointF(50, 0)},
        {"bounds", QRectF(0, 0, 10, 20), QRectF(10, 20, 30, 60), QRectF(5, 10, 20, 40)},
        {"bounds.size", QSizeF(10, 20), QSizeF(30, 40), QSizeF(20, 30)},
        {"transform", kit::LayerTransform{1.0, 1.0}, kit::LayerTransform{2.0, 3.0},
         kit::LayerTransform{1.5, 2.0}},
        {"transform.scale", 1.0, 0.98, 0.99},
        {"shadowOffset", QSizeF(0, 0), QSizeF(4, -2), QSizeF(2, -1)},
        {"shadowPath", line, longer, halfLine},
    };
    for (const Case& c : cases) {
        Layer layer;
        BasicAnimation animation(c.keyPath);
        animation.setFromValue(c.from);
        animation.setToValue(c.to);
        animation.setDuration(1.0);
        ASSERT_TRUE(layer.add(animation, c.keyPath)) << c.keyPath;
        clock.set(start + 0.5);
        const auto shown = layer.presentationValue(c.keyPath);
        ASSERT_TRUE(shown) << c.keyPath;
        // Colours are compared channel by channel with a tolerance; green is 0 at both ends.
        if (const auto* color = std::get_if<QColor>(&*shown)) {
            const QColor expected = std::get<QColor>(c.halfWay);
            EXPECT_NEAR(color->redF(), expected.redF(), 1e-3) << c.keyPath;
            EXPECT_NEAR(color->blueF(), expected.blueF(), 1e-3) << c.keyPath;
            EXPECT_NEAR(color->alphaF(), expected.alphaF(), 1e-3) << c.keyPath;
        } else {
            EXPECT_EQ(*shown, c.halfWay) << c.keyPath;
        }
        // Reset so the next case's add begins at start again.
        clock.set(start);
    }
}

// At 0.9 of 1.8 s each location is half way: 0.0 to 1.1 gives 0.55, and 0.2 to 1.3 gives 0.75. At
// 1.8 s the sweep is over and the model's locations show.
TEST_F(LayerAnimationTest, GradientLocationsSweepAndComeBackToTheModel) {
    kit::GradientLayer gradient;
    gradient.setLocations({1.1, 1.2, 1.3});
    BasicAnimation sweep("locations");
    sweep.setFromValue(kit::NumberList{0.0, 0.1, 0.2});
    sweep.setToValue(kit::NumberList{1.1, 1.2, 1.3});
    sweep.setDuration(1.8);
    ASSERT_TRUE(gradient.add(sweep, "locations"));
    const auto halfWay = gradient.presentation(start + 0.9).locations;
    ASSERT_EQ(halfWay.size(), 3u);
    EXPECT_NEAR(halfWay[0], 0.55, 1e-12);
    EXPECT_NEAR(halfWay[2], 0.75, 1e-12);
    EXPECT_EQ(gradient.presentation(start + 1.8).locations, (kit::NumberList{1.1, 1.2, 1.3}));
    EXPECT_EQ(gradient.locations(), (kit::NumberList{1.1, 1.2, 1.3}));
}

// Adding under an existing key stops the old animation and reports it unfinished. The key moves to
// the end of the order, and the new animation begins at the clock's time (start + 0.5). One second
// in, it is half way from 0.4 to 0.8, which is 0.6.
TEST_F(LayerAnimationTest, AddingUnderAKeyReplacesTheAnimationThere) {
    Layer layer;
    Completions first;
    auto fadeOut = fade(1.0, 0.0, 1.0);
    fadeOut.setCompletion(first.recorder());
    ASSERT_TRUE(layer.add(fadeOut, "fade"));
    ASSERT_TRUE(layer.add(fade(0.0, 0.5, 1.0), "other"));
    clock.set(start + 0.5);
    ASSERT_TRUE(layer.add(fade(0.4, 0.8, 1.0), "fade"));

    EXPECT_EQ(layer.animationKeys(), (std::vector<std::string>{"other", "fade"}));
    ASSERT_NE(layer.animation("fade"), nullptr);
    EXPECT_EQ(layer.animation("fade")->fromValue(), AnimatableValue(0.4));
    // The replacement began when it was added and, added last, is what shows.
    EXPECT_NEAR(opacityAt(layer, start + 1.0), 0.6, 1e-12);
    testing_support::drainMainQueue();
    EXPECT_EQ(first.finished, std::vector<bool>{false}) << "the replaced one stopped unfinished";
}

// Removing an unknown key does nothing. Each of the three animations is reported unfinished, b by
// remove and a and c by removeAll, and the presentation falls back to the model's 1.0.
TEST_F(LayerAnimationTest, RemovingByKeyAndRemovingAllStopAnimationsUnfinished) {
    Layer layer;
    Completions completions;
    for (const char* key : {"a", "b", "c"}) {
        auto animation = fade(0.0, 1.0, 1.0);
        animation.setCompletion(completions.recorder());
        ASSERT_TRUE(layer.add(animation, key));
    }
    layer.remove("b");
    layer.remove("no such key");
    EXPECT_EQ(layer.animationKeys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(layer.animation("b"), nullptr);
    layer.removeAll();
    EXPECT_TRUE(layer.animationKeys().empty());
    EXPECT_EQ(opacityAt(layer, start + 0.5), 1.0);
    testing_support::drainMainQueue();
    EXPECT_EQ(completions.finished, (std::vector<bool>{false, false, false}));
}

// Both counts mean the animation never ends. Each sample time is 0.5 s into a 2 s run, so it
// always shows 0.25, even a year later. advance keeps returning true and the animation is never
// removed.
TEST_F(LayerAnimationTest, EndlessAnimationsRepeatAndNeverEnd) {
    // Endless, and the largest float the window passes for "endless".
    for (const double count : {BasicAnimation::endless, static_cast<double>(FLT_MAX)}) {
        Layer layer;
        auto animation = fade(0.0, 1.0, 2.0);
        animation.setRepeatCount(count);
        ASSERT_TRUE(layer.add(animation, "pulse"));
        for (const double later : {0.5, 2.5, 3600.5, 86400.0 * 365 + 0.5}) {
            EXPECT_TRUE(layer.advance(start + later)) << count << " at " << later;
            EXPECT_NEAR(opacityAt(layer, start + later), 0.25, 1e-6) << count << " at " << later;
        }
        EXPECT_NE(layer.animation("pulse"), nullptr);
    }
}

// 2.5 runs of 1 s last 2.5 s in all: 1.25 s and 2.25 s are each a quarter into a run. At 2.5 s it
// ends, and Forwards with the animation kept holds the value half way through the last, partial
// run, 0.5.
TEST_F(LayerAnimationTest, RepeatCountsRunWholeAndPartRuns) {
    Layer layer;
    auto animation = fade(0.0, 1.0, 1.0);
    animation.setRepeatCount(2.5);
    animation.setRemovedOnCompletion(false);
    animation.setFillMode(FillMode::Forwards);
    ASSERT_TRUE(layer.add(animation, "fade"));
    EXPECT_NEAR(opacityAt(layer, start + 1.25), 0.25, 1e-12) << "second run";
    EXPECT_NEAR(opacityAt(layer, start + 2.25), 0.25, 1e-12) << "third run";
    EXPECT_TRUE(layer.advance(start + 2.4));
    EXPECT_FALSE(layer.advance(start + 2.5));
    EXPECT_NEAR(opacityAt(layer, start + 10.0), 0.5, 1e-12) << "held half way through a run";
}

// Removal follows removedOnCompletion alone: Forwards only holds the end value (0.3) when the
// animation is kept. At 0.99 s the animation is still running, yet the presentation at 1.0 s is
// already final. advance at 1.0 s finds nothing left to run, and a later advance does not report
// the completion a second time.
TEST_F(LayerAnimationTest, CompletionRemovesOrKeepsTheAnimation) {
    struct Case {
        const char* name;
        bool removedOnCompletion;
        FillMode fill;
        bool kept;
        double shownAfterwards;
    };
    const Case cases[] = {
        {"removed", true, FillMode::Removed, false, 1.0},
        {"removed although filling", true, FillMode::Forwards, false, 1.0},
        {"kept and holding the end value", false, FillMode::Forwards, true, 0.3},
        {"kept without effect", false, FillMode::Removed, true, 1.0},
    };
    for (const Case& c : cases) {
        Layer layer;
        Completions completions;
        auto animation = fade(0.0, 0.3, 1.0);
        animation.setRemovedOnCompletion(c.removedOnCompletion);
        animation.setFillMode(c.fill);
        animation.setCompletion(completions.recorder());
        ASSERT_TRUE(layer.add(animation, "fade"));

        EXPECT_TRUE(layer.advance(start + 0.99)) << c.name;
        EXPECT_NE(layer.animation("fade"), nullptr) << c.name;
        // Even before the next frame ends it, what is shown is already final.
        EXPECT_NEAR(opacityAt(layer, start + 1.0), c.shownAfterwards, 1e-12) << c.name;
        EXPECT_FALSE(layer.advance(start + 1.0)) << c.name << ": nothing left to tick";
        EXPECT_EQ(layer.animation("fade") != nullptr, c.kept) << c.name;
        EXPECT_NEAR(opacityAt(layer, start + 5.0), c.shownAfterwards, 1e-12) << c.name;
        EXPECT_FALSE(layer.hasRunningAnimations()) << c.name;
        layer.advance(start + 6.0);
        testing_support::drainMainQueue();
        EXPECT_EQ(completions.finished, std::vector<bool>{true}) << c.name << ": reported once";
    }
}

// With no from value, the animation starts from what is shown when it is added: 0.5, mid-way
// through "in". With no to value, it heads for the model value at each moment. At 1.0 s it is half
// way from 0.5 to 0.4, which is 0.45. After the model becomes 0, the same moment shows 0.5 + (0 -
// 0.5) * 0.5 = 0.25.
TEST_F(LayerAnimationTest, MissingEndsComeFromTheLayer) {
    Layer layer;
    {
        Transaction transaction;
        transaction.setDisableActions(true);
        layer.setOpacity(0.4);
    }
    ASSERT_TRUE(layer.add(fade(0.0, 1.0, 1.0), "in"));
    clock.set(start + 0.5);
    // From what is shown now (0.5, mid-way through "in"), to the model value.
    BasicAnimation open("opacity");
    open.setDuration(1.0);
    ASSERT_TRUE(layer.add(open, "open"));
    EXPECT_EQ(layer.animation("open")->fromValue(), std::nullopt);
    EXPECT_NEAR(opacityAt(layer, start + 0.5), 0.5, 1e-12);
    EXPECT_NEAR(opacityAt(layer, start + 1.0), 0.45, 1e-12);
    // The target is the model value at each moment.
    {
        Transaction transaction;
        transaction.setDisableActions(true);
        layer.setOpacity(0.0);
    }
    EXPECT_NEAR(opacityAt(layer, start + 1.0), 0.25, 1e-12);
}

// Without a delegate or a transaction, an implicit change animates over 0.25 s with the default
// curve. A delegate can forbid it, and an outer transaction's disabled actions win over an inner
// duration. An inner transaction can enable actions again and still inherit the outer's 2 s. A
// transaction that has already closed has no effect on later changes.
TEST_F(LayerAnimationTest, ImplicitChangesAnimateUnlessForbidden) {
    struct Case {
        const char* name;
        std::optional<bool> delegateAnimates; // none: no delegate
        std::function<void(Layer&)> change;   // makes opacity 0 in its own way
        std::optional<double> duration;       // none: changed at once
        TimingFunction timing = TimingFunction::defaultCurve();
    };
    const auto plain = [](Layer& layer) {
        layer.setOpacity(0.0);
    };
    const Case cases[] = {
        {"no delegate", std::nullopt, plain, 0.25},
        {"delegate keeps it still", false, plain, std::nullopt},
        {"delegate lets it move", true, plain, 0.25},
        {"actions disabled", std::nullopt,
         [](Layer& layer) {
             Transaction transaction;
             transaction.setDisableActions(true);
             layer.setOpacity(0.0);
         },
         std::nullopt},
        {"disabled by an outer transaction", std::nullopt,
         [](Layer& layer) {
             Transaction outer;
             outer.setDisableActions(true);
             Transaction inner;
             inner.setAnimationDuration(2.0);
             layer.setOpacity(0.0);
         },
         std::nullopt},
        {"enabled again inside", std::nullopt,
         [](Layer& layer) {
             Transaction outer;
             outer.setDisableActions(true);
             outer.setAnimationDuration(2.0);
             Transaction inner;
             inner.setDisableActions(false);
             layer.setOpacity(0.0);
         },
         2.0},
        {"transaction timing", std::nullopt,
         [](Layer& layer) {
             Transaction transaction;
             transaction.setAnimationDuration(1.0);
             transaction.setTimingFunction(TimingFunction::linear());
             layer.setOpacity(0.0);
         },
         1.0, TimingFunction::linear()},
        {"after the transaction closed", std::nullopt,
         [](Layer& layer) {
             {
                 Transaction transaction;
                 transaction.setDisableActions(true);
             }
             layer.setOpacity(0.0);
         },
         0.25},
        {"set by key path", std::nullopt,
         [](Layer& layer) { ASSERT_TRUE(layer.setValue("opacity", 0.0)); }, 0.25},
    };
    for (const Case& c : cases) {
        Layer layer;
        // Lives for the whole iteration, so the pointer given to setDelegate stays valid while the
        // case runs.
        std::optional<FixedDelegate> delegate;
        if (c.delegateAnimates) {
            delegate.emplace(*c.delegateAnimates);
            layer.setDelegate(&*delegate);
        }
        c.change(layer);
        EXPECT_EQ(layer.opacity(), 0.0) << c.name << ": the model changes at once";
        if (!c.duration) {
            EXPECT_EQ(layer.animation("opacity"), nullptr) << c.name;
            EXPECT_EQ(opacityAt(layer, start), 0.0) << c.name;
            continue;
        }
        ASSERT_NE(layer.animation("opacity"), nullptr) << c.name;
        EXPECT_EQ(layer.animation("opacity")->duration(), *c.duration) << c.name;
        // An implicit animation starts from the old value, 1.0, while the model already holds 0.
        EXPECT_EQ(opacityAt(layer, start), 1.0) << c.name;
        EXPECT_NEAR(opacityAt(layer, start + *c.duration / 2), 1.0 - c.timing.valueAt(0.5), 1e-9)
            << c.name;
        EXPECT_EQ(opacityAt(layer, start + *c.duration), 0.0) << c.name;
    }
}

// A linear 1 s change to 0, then a change to 1 half way through it. The second change replaces the
// first under the same key and starts from the shown 0.5, so there is no jump, and 1.0 s shows
// half way from 0.5 to 1.0, which is 0.75.
TEST_F(LayerAnimationTest, AChangeInTheMiddleCarriesOnFromWhatIsShown) {
    Layer layer;
    {
        Transaction transaction;
        transaction.setTimingFunction(TimingFunction::linear());
        transaction.setAnimationDuration(1.0);
        layer.setOpacity(0.0);
        clock.set(start + 0.5);
        layer.setOpacity(1.0);
    }
    EXPECT_EQ(layer.animationKeys().size(), 1u);
    EXPECT_NEAR(opacityAt(layer, start + 0.5), 0.5, 1e-12) << "no jump";
    EXPECT_NEAR(opacityAt(layer, start + 1.0), 0.75, 1e-12);
}

// Setting a property to the value it already holds adds no animation.
TEST_F(LayerAnimationTest, SettingTheSameValueAddsNoAnimation) {
    Layer layer;
    layer.setOpacity(1.0);
    layer.setBackgroundColor(QColor(0, 0, 0, 0));
    EXPECT_TRUE(layer.animationKeys().empty());
    EXPECT_FALSE(layer.hasRunningAnimations());
}

// The frame is stored as its centre position plus its bounds, so (0,0,100,40) gives a position of
// (50,20). Animating to (100,40,200,80) moves the position to (200,80) and the size to 200x80. At
// 0.125 s of the default 0.25 s, linear timing is half way: position (125,50) and size 150x60,
// which is the frame (50,20,150,60).
TEST_F(LayerAnimationTest, SettingTheFrameAnimatesPositionAndBounds) {
    Layer layer;
    {
        Transaction transaction;
        transaction.setDisableActions(true);
        layer.setFrame(QRectF(0, 0, 100, 40));
    }
    EXPECT_EQ(layer.position(), QPointF(50, 20));
    {
        Transaction transaction;
        transaction.setTimingFunction(TimingFunction::linear());
        layer.setFrame(QRectF(100, 40, 200, 80));
    }
    EXPECT_EQ(layer.animationKeys(), (std::vector<std::string>{"position", "bounds"}));
    EXPECT_EQ(layer.presentation(start + 0.125).frame(), QRectF(50, 20, 150, 60));
    EXPECT_EQ(layer.frame(), QRectF(100, 40, 200, 80));
}

// The outer transaction's completion also waits for animations started in the nested transaction.
// Its own 0.25 s fade ending is not enough while the inner 1 s fade runs.
TEST_F(LayerAnimationTest, TransactionCompletionWaitsForItsAnimations) {
    Layer layer;
    Layer other;
    bool outerDone = false;
    bool innerDone = false;
    {
        Transaction outer;
        outer.setCompletion([&] { outerDone = true; });
        layer.setOpacity(0.0); // 0.25 s
        {
            Transaction inner;
            inner.setAnimationDuration(1.0);
            inner.setCompletion([&] { innerDone = true; });
            other.setOpacity(0.0);
        }
    }
    testing_support::drainMainQueue();
    EXPECT_FALSE(innerDone);
    layer.advance(start + 0.25);
    other.advance(start + 0.25);
    testing_support::drainMainQueue();
    EXPECT_FALSE(outerDone) << "the inner transaction's animation still runs";
    other.advance(start + 1.0);
    EXPECT_FALSE(innerDone) << "completions run on the main queue, not inside advance";
    testing_support::drainMainQueue();
    EXPECT_TRUE(innerDone);
    EXPECT_TRUE(outerDone);
}

// A transaction that started no animations still completes, but on the main queue after it
// commits. With two animations, removing one does not complete the transaction. Destroying the
// layer stops the other one and lets the completion run.
TEST_F(LayerAnimationTest, TransactionCompletionRunsWithoutAnimationsAndWhenTheyAreCut) {
    bool empty = false;
    {
        Transaction transaction;
        transaction.setCompletion([&] { empty = true; });
    }
    EXPECT_FALSE(empty) << "not inside the commit";
    testing_support::drainMainQueue();
    EXPECT_TRUE(empty);

    bool cut = false;
    auto layer = std::make_shared<Layer>();
    {
        Transaction transaction;
        transaction.setCompletion([&] { cut = true; });
        layer->setOpacity(0.0);
        layer->setBorderWidth(2.0);
    }
    layer->remove("opacity");
    testing_support::drainMainQueue();
    EXPECT_FALSE(cut);
    layer.reset(); // a layer going away stops what runs on it
    testing_support::drainMainQueue();
    EXPECT_TRUE(cut);
}

// The group's duration and timing apply to implicit changes inside the body, and its
// allowsImplicitAnimation flag holds only while the body runs. The completion waits until advance
// has ended the 0.3 s animation.
TEST_F(LayerAnimationTest, AnimationGroupsSetTheAnimationsOfTheirBody) {
    Layer layer;
    bool inside = false;
    bool completed = false;
    AnimationGroup::run(
        {.duration = 0.3,
         .timing = TimingFunction::easeInEaseOut(),
         .allowsImplicitAnimation = true},
        [&] {
            inside = AnimationGroup::allowsImplicitAnimation();
            layer.setOpacity(0.0);
        },
        [&] { completed = true; });
    EXPECT_TRUE(inside);
    EXPECT_FALSE(AnimationGroup::allowsImplicitAnimation()) << "only while the body runs";
    ASSERT_NE(layer.animation("opacity"), nullptr);
    EXPECT_EQ(layer.animation("opacity")->duration(), 0.3);
    EXPECT_EQ(layer.animation("opacity")->timingFunction(), TimingFunction::easeInEaseOut());
    testing_support::drainMainQueue();
    EXPECT_FALSE(completed);
    layer.advance(start + 0.3);
    testing_support::drainMainQueue();
    EXPECT_TRUE(completed);

    bool allowed = true;
    AnimationGroup::run({.allowsImplicitAnimation = false},
                        [&] { allowed = AnimationGroup::allowsImplicitAnimation(); });
    EXPECT_FALSE(allowed);
}

// Unknown key paths, a gradient-only key on a plain layer, and values of the wrong kind are each
// refused by both add and setValue. The error description names the key path, and the layer keeps
// its defaults: opacity 1.0, empty bounds, no animations.
TEST_F(LayerAnimationTest, RefusedAnimationsAndValuesLeaveTheLayerAlone) {
    struct Case {
        const char* name;
        const char* keyPath;
        AnimatableValue value;
        AnimationError::Kind kind;
    };
    const Case cases[] = {
        {"unknown key path", "wobble", 1.0, AnimationError::Kind::UnknownKeyPath},
        {"a gradient's key on a plain layer", "colors", kit::ColorList{},
         AnimationError::Kind::UnknownKeyPath},
        {"a colour for a number", "opacity", QColor(1, 2, 3),
         AnimationError::Kind::ValueKindMismatch},
        {"a number for a rectangle", "bounds", 4.0, AnimationError::Kind::ValueKindMismatch},
    };
    for (const Case& c : cases) {
        Layer layer;
        BasicAnimation animation(c.keyPath);
        animation.setToValue(c.value);
        const auto added = layer.add(animation, "key");
        ASSERT_FALSE(added) << c.name;
        EXPECT_EQ(added.error().kind, c.kind) << c.name;
        EXPECT_NE(added.error().description().find(c.keyPath), std::string::npos) << c.name;
        EXPECT_TRUE(layer.animationKeys().empty()) << c.name;

        const auto set = layer.setValue(c.keyPath, c.value);
        ASSERT_FALSE(set) << c.name;
        EXPECT_EQ(set.error().kind, c.kind) << c.name;
        EXPECT_EQ(layer.opacity(), 1.0) << c.name;
        EXPECT_EQ(layer.bounds(), QRectF()) << c.name;
    }
}

// advance on the root also reaches sublayers and their masks. At 1.0 s the child's 1 s fade ends
// and is removed while the mask's 2 s fade keeps running, so advance still returns true. At 2.0 s
// nothing runs.
TEST_F(LayerAnimationTest, AdvanceReachesSublayersAndMasks) {
    auto root = std::make_shared<Layer>();
    auto child = std::make_shared<Layer>();
    auto mask = std::make_shared<Layer>();
    root->addSublayer(child);
    child->setMask(mask);
    ASSERT_TRUE(mask->add(fade(0.0, 1.0, 2.0), "fade"));
    ASSERT_TRUE(child->add(fade(0.0, 1.0, 1.0), "fade"));
    EXPECT_TRUE(root->hasRunningAnimations());
    EXPECT_TRUE(root->advance(start + 1.0));
    EXPECT_EQ(child->animation("fade"), nullptr);
    EXPECT_NE(mask->animation("fade"), nullptr);
    EXPECT_FALSE(root->advance(start + 2.0));
    EXPECT_FALSE(root->hasRunningAnimations());
}
