/*
 * Tests components::Button, a layer-drawn widget whose colours, title, image, alpha and scale are
 * looked up per state, along with the pure helpers behind it. The fixture hands each button a
 * DisplayLink and holds a ManualAnimationClock, so animations move only when a test advances the
 * clock or ticks the link. settle() paints, advances one second and ticks, which leaves every
 * change finished. Events go either straight to the widget or through the window handle, the way
 * the system delivers them. ButtonContentLayout and ButtonLook are tested as plain values, with
 * placements, image sizes and per-state fallbacks checked against worked numbers.
 */
#include "components/Button.h"
#include "components/ButtonContentLayout.h"
#include "kit/ui/DisplayLink.h"
#include "kit/ui/ManualAnimationClock.h"
#include "kit/ui/TextLayer.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using components::Button;
using components::ButtonContentLayout;
using State = Button::State;
using Content = Button::ColorableContent;
using Position = ButtonContentLayout::ImagePosition;
using Scaling = ButtonContentLayout::ImageScaling;

namespace {

constexpr double start = 1000.0;
const QColor accent(0, 122, 255);
const QColor hoverBlue(86, 83, 239);

// A window holding one button at (40, 30), 100 × 32, with the pointer away
// from it.
class ButtonTest : public testing::Test {
protected:
    // Waiting until the window is exposed lets grab() and the window-level mouse and key events
    // below reach a widget that is actually shown.
    ButtonTest() {
        window.resize(240, 120);
        button = new Button(QStringLiteral("Install"), &window, &link);
        button->setGeometry(40, 30, 100, 32);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Paints the button, which applies the colours of its state, and lets
    // every colour animation run its course.
    void settle() {
        (void)button->grab();
        // One second outlasts the colour changes used here; a hover change arrives within 0.1 s
        // below. The tick then lets the link run with the advanced time, so it is stopped once
        // settle() returns.
        clock.advance(1.0);
        link.tick();
    }

    void pointerIn(Button& target) {
        // The enter event goes to the widget directly, at local point (5, 5), without moving the
        // real pointer.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), target.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&target, &enter);
    }
    void pointerOut(Button& target) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&target, &leave);
    }

    // (50, 16) is near the middle of the 100 × 32 button, and (150, 60) lies past its right and
    // bottom edges.
    QPoint inside() const { return {50, 16}; }
    QPoint outside() const { return {150, 60}; }

    kit::ManualAnimationClock clock{start};
    kit::DisplayLink link;
    QWidget window;
    Button* button = nullptr;
};

// Both colours are converted to RGB and compared at 16 bits per channel, so equal colours held in
// other colour specs still match. A failure prints both as rgba.
testing::AssertionResult sameColor(QColor actual, QColor expected) {
    if (actual.toRgb().rgba64() == expected.toRgb().rgba64()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "rgba(" << actual.red() << ", " << actual.green() << ", " << actual.blue() << ", "
           << actual.alpha() << ") instead of rgba(" << expected.red() << ", " << expected.green()
           << ", " << expected.blue() << ", " << expected.alpha() << ")";
}

} // namespace

// The precedence under test is disabled over pressed, pressed over selected, selected over hover,
// and hover over normal.
TEST_F(ButtonTest, StateFollowsDisabledThenPressedThenSelectedThenHover) {
    struct Case {
        const char* name;
        bool hover;
        bool pressed;
        bool selected;
        bool enabled;
        State expected;
    };
    const Case cases[] = {
        {"nothing", false, false, false, true, State::normal},
        {"hover", true, false, false, true, State::hover},
        {"selected over hover", true, false, true, true, State::selected},
        {"pressed over hover", true, true, false, true, State::pressed},
        {"pressed over selected", true, true, true, true, State::pressed},
        {"disabled over hover and press", true, true, false, false, State::disabled},
        {"disabled over selected", false, false, true, false, State::disabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh button on the stack, so no state carries over from one case to
        // the next.
        Button subject(QStringLiteral("Go"), &window, &link);
        subject.setGeometry(10, 70, 60, 30);
        subject.show();
        std::vector<State> reported;
        subject.setStateChangedHandler([&](State state) { reported.push_back(state); });
        if (c.hover) {
            pointerIn(subject);
        }
        if (c.pressed) {
            QTest::mousePress(&subject, Qt::LeftButton, {}, QPoint(10, 10));
        }
        subject.setSelected(c.selected);
        subject.setEnabled(c.enabled);
        EXPECT_EQ(subject.currentState(), c.expected);
        // Any state other than normal must have been reported through the handler at least once.
        ASSERT_FALSE(reported.empty() && c.expected != State::normal);
        if (!reported.empty()) {
            EXPECT_EQ(reported.back(), c.expected) << "the handler hears of the last change";
        }
    }
}

TEST_F(ButtonTest, ReleasingInsideReturnsToHoverAndClicksOnce) {
    int clicks = 0;
    int handled = 0;
    QObject::connect(button, &Button::clicked, [&] { ++clicks; });
    // The handler receives the press event, not the release, so its position is the press point.
    button->setClickHandler([&](const QMouseEvent& press) {
        ++handled;
        EXPECT_EQ(press.position().toPoint(), inside()) << "the handler gets the press";
    });
    pointerIn(*button);
    QTest::mousePress(button, Qt::LeftButton, {}, inside());
    EXPECT_EQ(button->currentState(), State::pressed);
    QTest::mouseRelease(button, Qt::LeftButton, {}, inside());
    EXPECT_EQ(button->currentState(), State::hover);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(handled, 1);
}

// Dragging out with the button held keeps it pressed. Releasing outside sends no clicked signal,
// yet the click handler still runs once and the press ends.
TEST_F(ButtonTest, DraggingOutBeforeReleaseSendsNoClickButCallsTheHandlerOnce) {
    int clicks = 0;
    int handled = 0;
    QObject::connect(button, &Button::clicked, [&] { ++clicks; });
    button->setClickHandler([&](const QMouseEvent&) { ++handled; });
    QTest::mousePress(button, Qt::LeftButton, {}, inside());
    QTest::mouseMove(button, outside());
    EXPECT_EQ(button->currentState(), State::pressed) << "pressed until released";
    QTest::mouseRelease(button, Qt::LeftButton, {}, outside());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonTest, SecondPressOfADoubleClickIsIgnoredWhenAsked) {
    for (const bool ignores : {true, false}) {
        SCOPED_TRACE(ignores ? "ignores multiple clicks" : "counts every click");
        int clicks = 0;
        button->setIgnoresMultiClick(ignores);
        const auto connection = QObject::connect(button, &Button::clicked, [&] { ++clicks; });
        // Through the window, as the system delivers it: a click, then a
        // second press that the window turns into a double click.
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {},
                           button->geometry().topLeft() + inside());
        // With multi-click ignored, only the first click counts; otherwise the double-click press
        // counts as a second click. Either way the button ends in hover.
        EXPECT_EQ(clicks, ignores ? 1 : 2);
        EXPECT_EQ(button->currentState(), State::hover);
        // The slot captures this pass's loop-local counter, so it must be disconnected before the
        // next pass.
        QObject::disconnect(connection);
    }
}

TEST_F(ButtonTest, DisabledButtonLetsTheClickThroughToWhatLiesBeneath) {
    // A widget with the button's geometry, placed under it, that counts the presses reaching it.
    struct Beneath : QWidget {
        using QWidget::QWidget;
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    };
    auto* beneath = new Beneath(&window);
    beneath->setGeometry(button->geometry());
    beneath->show();
    button->raise();
    int clicks = 0;
    QObject::connect(button, &Button::clicked, [&] { ++clicks; });

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(beneath->presses, 0) << "an enabled button takes the click";

    // A disabled button does not take the press, so it falls through to the widget beneath. Once
    // enabled again, the button takes clicks as before.
    button->setEnabled(false);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(beneath->presses, 1);

    button->setEnabled(true);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    EXPECT_EQ(clicks, 2);
}

// While an application-modal window is active, entering a button in another window sets no hover,
// but the button inside the modal window does get hover. After the modal window closes, hover
// works again.
TEST_F(ButtonTest, NoHoverUnderAnotherWindowThatIsModal) {
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.resize(200, 100);
    auto* inModal = new Button(QStringLiteral("OK"), &modal, &link);
    inModal->setGeometry(10, 10, 80, 30);
    modal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);

    pointerIn(*button);
    pointerIn(*inModal);
    EXPECT_FALSE(button->isHover());
    EXPECT_EQ(button->currentState(), State::normal);
    EXPECT_TRUE(inModal->isHover());

    modal.close();
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    pointerIn(*button);
    EXPECT_EQ(button->currentState(), State::hover);
}

// Only normal's background is set, and hover, pressed, selected and disabled all show it. Contents
// left unset show the defaults: a black title, a grey border of 128 and a clear glow. Each case
// returns to normal before the next one starts.
TEST_F(ButtonTest, ColoursOfNormalStandInForEveryOtherState) {
    button->setColor(accent, Content::background, State::normal);
    const struct {
        const char* name;
        std::function<void()> enter;
        std::function<void()> leave;
        State state;
    } cases[] = {
        {"hover", [&] { pointerIn(*button); }, [&] { pointerOut(*button); }, State::hover},
        {"pressed", [&] { QTest::mousePress(button, Qt::LeftButton, {}, inside()); },
         [&] { QTest::mouseRelease(button, Qt::LeftButton, {}, inside()); }, State::pressed},
        {"selected", [&] { button->setSelected(true); }, [&] { button->setSelected(false); },
         State::selected},
        {"disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); },
         State::disabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.enter();
        ASSERT_EQ(button->currentState(), c.state);
        settle();
        EXPECT_TRUE(sameColor(button->layer().backgroundColor(), accent));
        EXPECT_TRUE(sameColor(button->currentColor(Content::title), Qt::black)) << "default";
        EXPECT_TRUE(sameColor(button->currentColor(Content::border), QColor(128, 128, 128)));
        EXPECT_TRUE(sameColor(button->currentColor(Content::glow), Qt::transparent));
        c.leave();
        ASSERT_EQ(button->currentState(), State::normal);
    }
}

// Setting the hover colour while the button is in normal changes nothing shown. On entering,
// grab() starts the change: after 0.05 s the red channel lies between the accent's 0 and the hover
// colour's 86, and after 0.1 s it has arrived.
TEST_F(ButtonTest, AColourOfAnotherStateWaitsForThatState) {
    button->setColor(accent, Content::background, State::normal);
    settle();
    button->setColor(hoverBlue, Content::background, State::hover);
    settle();
    EXPECT_TRUE(sameColor(button->layer().backgroundColor(), accent));

    pointerIn(*button);
    (void)button->grab();
    clock.advance(0.05);
    // The value in flight mid-animation is read through presentation().
    const QColor halfway = button->layer().presentation().backgroundColor;
    EXPECT_GT(halfway.red(), 0);
    EXPECT_LT(halfway.red(), 86) << "on its way from the accent to the hover colour";
    clock.advance(0.05);
    EXPECT_TRUE(sameColor(button->layer().presentation().backgroundColor, hoverBlue));

    pointerOut(*button);
    settle();
    EXPECT_TRUE(sameColor(button->layer().presentation().backgroundColor, accent));
}

// The look of a button with nothing set: clear background, black title, grey border of width 0, no
// inner shadow layer, container shadow opacity 0, full alpha and no transform.
TEST_F(ButtonTest, ANewButtonShowsABlackTitleOnClearWithNothingElse) {
    settle();
    EXPECT_TRUE(sameColor(button->titleLayer().foregroundColor(), Qt::black));
    EXPECT_TRUE(sameColor(button->layer().backgroundColor(), Qt::transparent));
    EXPECT_TRUE(sameColor(button->layer().borderColor(), QColor(128, 128, 128)));
    EXPECT_EQ(button->layer().borderWidth(), 0.0);
    EXPECT_EQ(button->innerShadowLayer(), nullptr);
    EXPECT_EQ(button->containerLayer().shadowOpacity(), 0.0);
    EXPECT_EQ(button->alphaValue(), 1.0);
    EXPECT_TRUE(button->containerLayer().transform().isIdentity());
}

// After settle() every colour is at its target, so repainting without a change must not start the
// display link again.
TEST_F(ButtonTest, PaintingAgainWithoutAChangeStartsNoAnimation) {
    button->setColor(accent, Content::background, State::normal);
    button->setColor(Qt::white, Content::title, State::normal);
    button->setGlowRadius(4);
    button->setGlowOpacity(0.5);
    button->setInnerShadowRadius(4);
    button->setInnerShadowOpacity(0.2);
    settle();
    ASSERT_FALSE(link.isRunning());
    button->setNeedsDisplay();
    (void)button->grab();
    EXPECT_FALSE(link.isRunning()) << "every colour is already where it should be";
}

// The container's transform holds the scale of the current state, read here as scaleX.
TEST_F(ButtonTest, ScaleAndAlphaFollowTheState) {
    button->setScale(0.98, State::pressed);
    button->setScale(1.0, State::hover);
    button->setAlpha(0.4, State::disabled);
    const auto scale = [&] {
        return button->containerLayer().transform().scaleX;
    };

    pointerIn(*button);
    QTest::mousePress(button, Qt::LeftButton, {}, inside());
    EXPECT_DOUBLE_EQ(scale(), 0.98);
    QTest::mouseRelease(button, Qt::LeftButton, {}, inside());
    EXPECT_DOUBLE_EQ(scale(), 1.0);

    // Scales of 0 or less are ignored: the content keeps the last good one.
    button->setScale(0.0, State::pressed);
    button->setScale(-1.0, State::hover);
    QTest::mousePress(button, Qt::LeftButton, {}, inside());
    EXPECT_DOUBLE_EQ(scale(), 1.0);
    QTest::mouseRelease(button, Qt::LeftButton, {}, inside());

    button->setEnabled(false);
    EXPECT_DOUBLE_EQ(button->alphaValue(), 0.4);
    button->setEnabled(true);
    EXPECT_DOUBLE_EQ(button->alphaValue(), 1.0) << "no alpha stored for hover means 1";
    // Unlike colours, alpha and scale of normal do not stand in for hover.
    button->setAlpha(0.5, State::normal);
    button->setScale(0.9, State::normal);
    // The pointer entered earlier and never left, so the re-enabled button is back in hover.
    ASSERT_EQ(button->currentState(), State::hover);
    EXPECT_DOUBLE_EQ(button->alphaValue(), 1.0);
    EXPECT_DOUBLE_EQ(scale(), 1.0);
}

// The target 1.02 is shown gradually. Just after entering, the shown scale is below it; one second
// later it is exactly 1.02, scaled about the anchor point (0.5, 0.5), the centre.
TEST_F(ButtonTest, ScaleChangesAnimateAboutTheCentre) {
    button->setScale(1.02, State::hover);
    pointerIn(*button);
    const auto shown = [&] {
        return button->containerLayer().presentation().transform.scaleX;
    };
    EXPECT_LT(shown(), 1.02);
    clock.advance(1.0);
    EXPECT_DOUBLE_EQ(shown(), 1.02);
    EXPECT_EQ(button->containerLayer().anchorPoint(), QPointF(0.5, 0.5));
}

// A hover title replaces the shown string only while hovering. The title layer is measured on each
// change: wider for the longer text, and back to the normal width afterwards.
TEST_F(ButtonTest, TitlesPerStateAreShownAndMeasuredOnEntering) {
    const double normalWidth = button->titleLayer().bounds().width();
    button->setTitle(QStringLiteral("Install now, please"), State::hover);
    EXPECT_EQ(button->titleLayer().string(), QStringLiteral("Install"));
    pointerIn(*button);
    EXPECT_EQ(button->titleLayer().string(), QStringLiteral("Install now, please"));
    EXPECT_GT(button->titleLayer().bounds().width(), normalWidth);
    pointerOut(*button);
    EXPECT_EQ(button->titleLayer().string(), QStringLiteral("Install"));
    EXPECT_DOUBLE_EQ(button->titleLayer().bounds().width(), normalWidth);

    // Taking the hover title away while hovering shows the button's title.
    pointerIn(*button);
    button->setTitle(std::nullopt, State::hover);
    EXPECT_EQ(button->titleLayer().string(), QStringLiteral("Install"));
    EXPECT_DOUBLE_EQ(button->titleLayer().bounds().width(), normalWidth);
    pointerOut(*button);

    // An empty title takes the title layer out of the tree.
    button->setTitle(QString());
    EXPECT_FALSE(button->hasTitle());
    EXPECT_EQ(button->titleLayer().superlayer(), nullptr);
}

// Going to 24 points must grow the title by more than half, and the new size carries into fontSize
// and sizeHint.
TEST_F(ButtonTest, FontChangesMeasureTheTitleAgain) {
    const double before = button->titleLayer().bounds().width();
    QFont large = button->font();
    large.setPointSizeF(24);
    button->setFont(large);
    EXPECT_GT(button->titleLayer().bounds().width(), before * 1.5);
    EXPECT_DOUBLE_EQ(button->titleLayer().fontSize(), 24.0);
    EXPECT_GT(button->sizeHint().width(), 2 * 24) << "the size hint follows the font";
}

// Without content spacing, the free width is split into three equal gaps: before the image,
// between image and title, and after the title. With spacing 4, the middle gap is fixed at 4 and
// what remains is halved between the two sides. The 16-point image is centred vertically: (32 −
// 16) / 2 = 8.
TEST_F(ButtonTest, ImageAndTitleShareTheFreeSpaceOrKeepTheContentSpacing) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    button->setImagePosition(Position::imageLeft);
    button->setImage(image);
    ASSERT_EQ(button->imageLayer().superlayer(), &button->containerLayer());

    const auto imageRight = [&] {
        return button->imageLayer().frame().right();
    };
    const auto titleLeft = [&] {
        return button->titleLayer().frame().left();
    };
    const double title = button->titleLayer().bounds().width();
    const double free = 100.0 - 16.0 - title;
    ASSERT_GT(free, 0.0);
    EXPECT_NEAR(button->imageLayer().frame().left(), free / 3.0, 1e-9);
    EXPECT_NEAR(titleLeft() - imageRight(), free / 3.0, 1e-9);

    button->setContentSpacing(4.0);
    EXPECT_NEAR(titleLeft() - imageRight(), 4.0, 1e-9);
    EXPECT_NEAR(button->imageLayer().frame().left(), (free - 4.0) / 2.0, 1e-9);
    EXPECT_NEAR(button->imageLayer().frame().height(), 16.0, 1e-9);
    EXPECT_NEAR(button->imageLayer().frame().top(), 8.0, 1e-9) << "centred in 32 points";

    // The template image masks the image colour.
    EXPECT_EQ(button->imageLayer().mask()->frame(), QRectF(0, 0, 16, 16));
}

// Extra intrinsic size adds straight to the width. Content spacing counts only once both an image
// and a title are shown, and removing it takes those 4 points off again.
TEST_F(ButtonTest, ContentSpacingWidensTheIntrinsicSizeOnlyWithImageAndTitle) {
    const double plain = *button->intrinsicContentSize().width;
    button->setExtraIntrinsicSize(QSizeF(10, 0));
    EXPECT_DOUBLE_EQ(*button->intrinsicContentSize().width, plain + 10);
    button->setContentSpacing(4.0);
    EXPECT_DOUBLE_EQ(*button->intrinsicContentSize().width, plain + 10) << "no image shown";

    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    button->setImagePosition(Position::imageLeft);
    button->setImage(image);
    const double withImage = *button->intrinsicContentSize().width;
    button->setContentSpacing(std::nullopt);
    EXPECT_DOUBLE_EQ(*button->intrinsicContentSize().width, withImage - 4.0);
}

// With zero bounds, the title is not attached to the container. The first real size attaches it,
// centred at (60, 20) in 120 × 40, and the container frame takes that size without animating.
TEST_F(ButtonTest, NothingIsLaidOutUntilTheBoundsHaveASize) {
    Button fresh(&window, &link);
    fresh.resize(0, 0);
    fresh.show();
    fresh.setTitle(QStringLiteral("Later"));
    EXPECT_EQ(fresh.titleLayer().superlayer(), nullptr);
    fresh.resize(120, 40);
    EXPECT_EQ(fresh.titleLayer().superlayer(), &fresh.containerLayer());
    const QRectF title = fresh.titleLayer().frame();
    EXPECT_NEAR(title.center().x(), 60.0, 1e-9);
    EXPECT_NEAR(title.center().y(), 20.0, 1e-9);
    EXPECT_EQ(fresh.containerLayer().frame(), QRectF(0, 0, 120, 40))
        << "the first frame is taken at once";
}

// A new widget has a size (100 × 30) before its first layout that nobody has
// seen: the first layout of a button not yet drawn takes effect at once (no
// growing button in the first frames, no display link ticking after launch);
// once drawn, the same resize animates.
TEST_F(ButtonTest, OnlyADrawnSizeIsResizedFrom) {
    // A button never drawn lands on the new size at once, and the link stays still. A button drawn
    // before starts from its old size with the link running, then arrives after one second and a
    // tick, and the link stops.
    for (const bool drawnBefore : {false, true}) {
        SCOPED_TRACE(drawnBefore ? "drawn before" : "never drawn");
        Button fresh(QStringLiteral("Install"), &window, &link);
        fresh.show();
        ASSERT_TRUE(fresh.isVisible());
        ASSERT_FALSE(fresh.size().isEmpty());
        if (drawnBefore) {
            (void)fresh.grab();
        }
        fresh.resize(224, 32);
        const auto arrived = [&] {
            return fresh.containerLayer().presentation().bounds == QRectF(0, 0, 224, 32);
        };
        EXPECT_EQ(link.isRunning(), drawnBefore);
        EXPECT_NE(arrived(), drawnBefore);
        clock.advance(1.0);
        link.tick();
        EXPECT_TRUE(arrived());
        EXPECT_FALSE(link.isRunning());
    }
}

// The inner shadow layer sits on top of the content with the button's frame and corner radius. Its
// shadow path is a ring of weight 3 just outside the bounds: (-2, 16) and (50, 34) lie within 3
// points of an edge, (-4, 16) lies beyond the ring, and the centre is open. The shadow shows the
// pressed colour only while pressed; otherwise it is clear.
TEST_F(ButtonTest, InnerShadowCastsFromARingJustOutsideTheBounds) {
    button->setColor(QColor(64, 64, 64), Content::innerShadow, State::pressed);
    button->setInnerShadowOpacity(0.2);
    button->setInnerShadowRadius(4);
    button->setInnerShadowWeight(3);
    button->setCornerRadius(8);
    kit::Layer* shadow = button->innerShadowLayer();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(button->layer().sublayers().back().get(), shadow) << "on top of the content";
    EXPECT_EQ(shadow->frame(), QRectF(0, 0, 100, 32));
    EXPECT_EQ(shadow->cornerRadius(), 8.0);
    ASSERT_TRUE(shadow->shadowPath());
    QPainterPath ring = *shadow->shadowPath();
    // Winding fill covers at least what odd-even fill covers, so the centre must be open even
    // under the fuller rule.
    ring.setFillRule(Qt::WindingFill);
    EXPECT_TRUE(ring.contains(QPointF(-2, 16))) << "the ring is 3 points thick";
    EXPECT_TRUE(ring.contains(QPointF(50, 34)));
    EXPECT_FALSE(ring.contains(QPointF(50, 16))) << "the inside is open";
    EXPECT_FALSE(ring.contains(QPointF(-4, 16)));

    settle();
    EXPECT_TRUE(sameColor(shadow->shadowColor(), Qt::transparent));
    QTest::mousePress(button, Qt::LeftButton, {}, inside());
    settle();
    EXPECT_TRUE(sameColor(shadow->shadowColor(), QColor(64, 64, 64)));
    QTest::mouseRelease(button, Qt::LeftButton, {}, inside());
}

// Weight alone creates no layer. Adding opacity while the radius is still 0 creates the layer but
// leaves it without a path.
TEST_F(ButtonTest, InnerShadowWeightDoesNothingWhileTheShadowIsOff) {
    button->setInnerShadowWeight(5);
    EXPECT_EQ(button->innerShadowLayer(), nullptr);
    button->setInnerShadowOpacity(0.2); // radius still 0: off
    button->setInnerShadowWeight(2);
    ASSERT_NE(button->innerShadowLayer(), nullptr);
    EXPECT_FALSE(button->innerShadowLayer()->shadowPath());
}

// Space presses the focused button, and releasing it clicks. A key equivalent clicks from the
// window, but not while the button is disabled or hidden. After "\r" is replaced with escape,
// Return no longer clicks, so only the Escape press counts.
TEST_F(ButtonTest, SpaceClicksTheFocusedButtonAndKeyEquivalentsClickFromTheWindow) {
    int clicks = 0;
    QObject::connect(button, &Button::clicked, [&] { ++clicks; });
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus(Qt::TabFocusReason);
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_EQ(button->currentState(), State::pressed);
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);

    button->setKeyEquivalent(QStringLiteral("\r"));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    button->setEnabled(false);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(clicks, 2) << "a disabled button ignores its key";
    button->setEnabled(true);
    button->setKeyEquivalent(QStringLiteral("\x1b"));
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(clicks, 3);
    button->hide();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(clicks, 3) << "a hidden button ignores its key";
}

// The accessible role is a push button, its name follows the current title, and the press action
// emits clicked just as a mouse click does.
TEST_F(ButtonTest, AssistiveTechnologiesSeeAPushButtonNamedByItsTitle) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Install"));
    button->setTitle(QStringLiteral("Get Started"));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Get Started"));

    int clicks = 0;
    QObject::connect(button, &Button::clicked, [&] { ++clicks; });
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

// When a clicked slot deletes the button, the release must end without touching the button again,
// so the click handler never runs.
TEST_F(ButtonTest, ActionThatDeletesTheButtonEndsThePressSafely) {
    bool handled = false;
    button->setClickHandler([&](const QMouseEvent&) { handled = true; });
    QObject::connect(button, &Button::clicked, [&] { delete button; });
    QPointer<Button> watched(button);
    QTest::mousePress(button, Qt::LeftButton, {}, inside());
    QTest::mouseRelease(button, Qt::LeftButton, {}, inside());
    EXPECT_TRUE(watched.isNull());
    EXPECT_FALSE(handled);
}

// Content placement, as numbers.

TEST(ButtonContentLayoutTest, PlacesTitleAndImageForEveryPosition) {
    // Vertical centring gives the image y (30 − 16) / 2 = 7 and the title y (30 − 10) / 2 = 10.
    const QSizeF bounds(100, 30);
    const QSizeF title(40, 10);
    const QSizeF image(16, 16);
    struct Case {
        const char* name;
        Position position;
        std::optional<double> spacing;
        std::optional<QPointF> title;
        std::optional<QPointF> image;
    };
    // The free width is 100 − 40 − 16 = 44, and a third of it is about 14.67. With spacing 4 the
    // row is 40 + 4 + 16 = 60 wide, leaving 20 on each side. Stacked, 10 + 2 + 16 = 28 in 30
    // leaves a margin of 1, so title y is 1 and image y is 13 (below), or image y is 1 and title y
    // is 19 (above).
    const double third = 44.0 / 3.0;
    const Case cases[] = {
        {"left, even", Position::imageLeft, std::nullopt, QPointF(100 - 40 - third, 10),
         QPointF(third, 7)},
        {"left, spacing 4", Position::imageLeft, 4.0, QPointF(40, 10), QPointF(20, 7)},
        {"leading as left", Position::imageLeading, 4.0, QPointF(40, 10), QPointF(20, 7)},
        {"right, spacing 4", Position::imageRight, 4.0, QPointF(20, 10), QPointF(64, 7)},
        {"trailing as right", Position::imageTrailing, std::nullopt, QPointF(third, 10),
         QPointF(100 - 16 - third, 7)},
        {"below: title on top", Position::imageBelow, 2.0, QPointF(30, 1), QPointF(42, 13)},
        {"above: image on top", Position::imageAbove, 2.0, QPointF(30, 19), QPointF(42, 1)},
        {"overlaps: both centred", Position::imageOverlaps, 4.0, QPointF(30, 10), QPointF(42, 7)},
        {"no image: title centred", Position::noImage, 4.0, QPointF(30, 10), std::nullopt},
        {"unknown position: nothing moves", static_cast<Position>(9), 4.0, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto placement =
            ButtonContentLayout::place(bounds, title, image, c.position, c.spacing);
        ASSERT_EQ(placement.title.has_value(), c.title.has_value());
        ASSERT_EQ(placement.image.has_value(), c.image.has_value());
        if (c.title) {
            EXPECT_NEAR(placement.title->x(), c.title->x(), 1e-9);
            EXPECT_NEAR(placement.title->y(), c.title->y(), 1e-9);
        }
        if (c.image) {
            EXPECT_NEAR(placement.image->x(), c.image->x(), 1e-9);
            EXPECT_NEAR(placement.image->y(), c.image->y(), 1e-9);
        }
    }
}

// The same row with a 12-point title gives image x 14.67 and title x 100 − 40 − 14.67 = 45.33, or
// 20 and 40 with spacing 4.
TEST(ButtonContentLayoutTest, TheNumbersOfAHundredPointButton) {
    const auto even = ButtonContentLayout::place(QSizeF(100, 30), QSizeF(40, 12), QSizeF(16, 16),
                                                 Position::imageLeft, std::nullopt);
    EXPECT_NEAR(even.image->x(), 14.67, 0.005);
    EXPECT_NEAR(even.title->x(), 45.33, 0.005);
    const auto spaced = ButtonContentLayout::place(QSizeF(100, 30), QSizeF(40, 12), QSizeF(16, 16),
                                                   Position::imageLeft, 4.0);
    EXPECT_DOUBLE_EQ(spaced.image->x(), 20.0);
    EXPECT_DOUBLE_EQ(spaced.title->x(), 40.0);
}

// Content wider than the bounds overflows by half the excess, 10, on each side, and the title
// follows the image with no gap even though spacing is unset.
TEST(ButtonContentLayoutTest, TooWideContentOverflowsEquallyWithNoGap) {
    // 80 + 40 in 100: 20 too wide.
    const auto placement = ButtonContentLayout::place(
        QSizeF(100, 30), QSizeF(80, 12), QSizeF(40, 40), Position::imageLeft, std::nullopt);
    EXPECT_DOUBLE_EQ(placement.image->x(), -10.0);
    EXPECT_DOUBLE_EQ(placement.title->x(), 30.0) << "right after the image";
    EXPECT_DOUBLE_EQ(placement.title->x() + 80.0, 110.0);
}

// proportionallyDown shrinks only an image that does not fit, by the smaller ratio: 20 × 80 times
// 40/80 = 0.5 gives 10 × 40. proportionallyUpOrDown uses the smaller ratio whether it grows or
// shrinks: 16 × 16 times min(100/16, 40/16) = 2.5 gives 40 × 40, and 50 × 10 times min(2, 4) = 2
// gives 100 × 20.
TEST(ButtonContentLayoutTest, ImageSizeForEveryScaling) {
    const QSizeF wide(100, 40);
    struct Case {
        const char* name;
        QSizeF image;
        Scaling scaling;
        QSizeF expected;
    };
    const Case cases[] = {
        {"down: small stays", QSizeF(16, 16), Scaling::proportionallyDown, QSizeF(16, 16)},
        {"down: too tall shrinks to the height", QSizeF(20, 80), Scaling::proportionallyDown,
         QSizeF(10, 40)},
        {"down: too wide shrinks to the width", QSizeF(200, 40), Scaling::proportionallyDown,
         QSizeF(100, 20)},
        {"axes independently fill", QSizeF(16, 16), Scaling::axesIndependently, wide},
        {"up or down grows to the height", QSizeF(16, 16), Scaling::proportionallyUpOrDown,
         QSizeF(40, 40)},
        {"up or down grows to the width", QSizeF(50, 10), Scaling::proportionallyUpOrDown,
         QSizeF(100, 20)},
        {"none keeps the size", QSizeF(200, 80), Scaling::none, QSizeF(200, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ButtonContentLayout::imageSize(c.image, wide, c.scaling), c.expected);
    }
}

// The look of every state, as values.

TEST(ButtonLookTest, ColoursTitlesAndImagesFallBackToNormalAlphaAndScaleToOne) {
    using components::ButtonLook;
    QImage dot(4, 4, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::red);
    // Colours, titles and images left unset for a state show normal's, while alpha and scale left
    // unset show 1.0. Contents with no colour anywhere show the defaults: black title, grey border
    // and clear glow.
    ButtonLook look;
    look.setColor(accent, Content::background, State::normal);
    look.setColor(hoverBlue, Content::background, State::hover);
    look.setTitle(QStringLiteral("Install"), State::normal);
    look.setTitle(QStringLiteral("Now"), State::pressed);
    look.setImage(dot, State::normal);
    look.setImage(QImage(), State::hover); // null: none, so normal's shows
    look.setAlpha(0.5, State::normal);
    look.setAlpha(0.4, State::disabled);
    look.setScale(0.9, State::normal);
    look.setScale(0.98, State::pressed);

    struct Case {
        State state;
        QColor background;
        QString title;
        double alpha;
        double scale;
    };
    const Case cases[] = {
        {State::normal, accent, "Install", 0.5, 0.9},
        {State::hover, hoverBlue, "Install", 1.0, 1.0},
        {State::pressed, accent, "Now", 1.0, 0.98},
        {State::disabled, accent, "Install", 0.4, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        const components::ShownLook shown = look.shown(c.state);
        EXPECT_TRUE(sameColor(shown.color(Content::background), c.background));
        EXPECT_TRUE(sameColor(shown.color(Content::title), Qt::black)) << "the default";
        EXPECT_TRUE(sameColor(shown.color(Content::border), QColor(128, 128, 128)));
        EXPECT_TRUE(sameColor(shown.color(Content::glow), Qt::transparent));
        EXPECT_EQ(shown.title, c.title);
        ASSERT_TRUE(shown.image.has_value());
        // The matching cache key shows the shown image shares normal's image data. The null image
        // set for hover counts as none, so normal's image shows there too.
        EXPECT_EQ(shown.image->cacheKey(), dot.cacheKey());
        EXPECT_DOUBLE_EQ(shown.alpha, c.alpha);
        EXPECT_DOUBLE_EQ(shown.scale, c.scale);
    }

    // setColor reports whether the look changed: an equal colour returns false, and clearing with
    // nullopt returns true and leaves states that fall back to normal with a clear background.
    EXPECT_FALSE(look.setColor(QColor(0, 122, 255), Content::background, State::normal))
        << "an equal colour is no change";
    EXPECT_TRUE(look.setColor(std::nullopt, Content::background, State::normal));
    EXPECT_TRUE(sameColor(look.shown(State::selected).color(Content::background), Qt::transparent));
    // A look with nothing set shows no title and no image.
    EXPECT_TRUE(ButtonLook().shown(State::hover).title.isEmpty());
    EXPECT_FALSE(ButtonLook().shown(State::hover).image.has_value());
}
