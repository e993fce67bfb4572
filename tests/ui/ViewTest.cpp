/*
 * Tests how View, its layer, DisplayLink and AnimationGroup work together, using a
 * ManualAnimationClock so that time moves only when a test says so. Each test builds views tied to
 * the fixture's link and changes them inside or outside a transaction or animation group. It then
 * advances the clock and ticks the link, or drains the main queue, and checks geometry, opacity,
 * completion handlers or grabbed pixels. Two helpers count timer events and idle the event loop
 * without a timer of its own, which shows that the link stops waking the application once nothing
 * animates.
 */
#include "kit/ui/View.h"
#include "kit/ui/AnimationGroup.h"
#include "kit/ui/DisplayLink.h"
#include "kit/ui/ManualAnimationClock.h"
#include "kit/ui/Transaction.h"
#include "kit/ui/ViewAnimator.h"
#include "support/MainQueue.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

using kit::AnimationGroup;
using kit::DisplayLink;
using kit::TimingFunction;
using kit::View;
using testing_support::drainMainQueue;
using testing_support::runMainQueueUntil;

namespace {

// The clock's starting time; presentation times are written as offsets from it, so start + 0.2 is
// 0.2 s into a fade begun before the clock was advanced.
constexpr double start = 1000.0;

class ViewTest : public testing::Test {
protected:
    // Declared before the link, so it is constructed first and destroyed after it.
    kit::ManualAnimationClock clock{start};
    DisplayLink link;
};

// Counts the timer events delivered to any object of the application.
class TimerEventCounter : public QObject {
public:
    TimerEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    // Removing the filter here leaves no filter behind on the application once the counter goes
    // out of scope.
    ~TimerEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            ++count;
        }
        // Returning false lets every event reach its target: the counter only watches.
        return false;
    }
    int count = 0;
};

// Paints itself green, the way a label paints its text: with a painter,
// not by filling its background.
class GreenWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Filling with a painter rather than an auto-filled background makes the alpha test cover
    // content drawn in paintEvent.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 255, 0)); }
};

// Lets the event loop wait for events for a while. Another thread ends the
// wait, so that the loop has no timer of its own.
void idle(std::chrono::milliseconds period) {
    QEventLoop loop;
    // The lambda holds the loop by reference; the queued quit wakes the loop through a posted
    // event instead of a timer.
    std::thread waker([&] {
        std::this_thread::sleep_for(period);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // Joining after exec returns makes sure the thread has finished before the loop it refers to
    // is destroyed.
    waker.join();
}

} // namespace

TEST_F(ViewTest, FramesRunOnlyWhileSomethingAnimates) {
    View view(nullptr, &link);
    view.resize(100, 50);
    view.show();
    auto dot = std::make_shared<kit::Layer>();
    {
        kit::Transaction still;
        // With actions disabled, adding the sublayer starts no animation, so after draining the
        // link is still stopped.
        still.setDisableActions(true);
        view.layer().addSublayer(dot);
    }
    drainMainQueue();
    EXPECT_FALSE(link.isRunning());

    // The view is its layer's delegate: its own changes do not animate.
    view.setAlphaValue(0.5);
    view.layer().setBackgroundColor(Qt::red);
    EXPECT_FALSE(link.isRunning());

    dot->setOpacity(0.0); // no delegate: animates for 0.25 s
    EXPECT_TRUE(link.isRunning());
    // The clock is not advanced here, so frames keep coming while the animation's time stays at
    // start.
    ASSERT_TRUE(runMainQueueUntil([&] { return link.frameCount() >= 3; }));
    EXPECT_TRUE(link.isRunning()) << "the animation's time has not come yet";

    // 0.25 s is the animation's full length; the next frame ends it, removes it and stops the
    // link.
    clock.advance(0.25);
    ASSERT_TRUE(runMainQueueUntil([&] { return !link.isRunning(); }));
    EXPECT_EQ(dot->animation("opacity"), nullptr);

    const auto frames = link.frameCount();
    // Created only after the link has stopped, so any timer event counted during the idle would
    // come from something waking with nothing to animate.
    TimerEventCounter timers;
    idle(std::chrono::milliseconds(200));
    EXPECT_EQ(link.frameCount(), frames);
    EXPECT_EQ(timers.count, 0) << "nothing moves, nothing wakes up";
}

TEST_F(ViewTest, FrameChangesAnimateOnlyInAGroupThatAllowsIt) {
    View parent(nullptr, &link);
    parent.resize(300, 200);
    View child(&parent, &link);
    child.setFrame(QRectF(0, 0, 100, 40));
    EXPECT_EQ(child.geometry(), QRect(0, 0, 100, 40));

    bool completed = false;
    AnimationGroup::run({.duration = 0.3, .timing = TimingFunction::linear()},
                        [&] { child.setFrame(QRectF(100, 40, 120, 60)); });
    // Without allowsImplicitAnimation the frame change lands at once and the link stays stopped.
    EXPECT_EQ(child.geometry(), QRect(100, 40, 120, 60)) << "implicit animation not allowed";
    EXPECT_FALSE(link.isRunning());

    AnimationGroup::run(
        {.duration = 0.3, .timing = TimingFunction::linear(), .allowsImplicitAnimation = true},
        [&] { child.setFrame(QRectF(0, 0, 100, 40)); }, [&] { completed = true; });
    EXPECT_EQ(child.frame(), QRectF(0, 0, 100, 40)) << "the frame is the target";
    EXPECT_EQ(child.geometry(), QRect(100, 40, 120, 60)) << "the widget has not moved yet";
    ASSERT_TRUE(link.isRunning());

    clock.advance(0.15);
    link.tick();
    // Linear at 0.15 of 0.3 s is half way: x 100→0 gives 50, y 40→0 gives 20, width 120→100 gives
    // 110, height 60→40 gives 50.
    EXPECT_EQ(child.geometry(), QRect(50, 20, 110, 50));
    clock.advance(0.15);
    link.tick();
    EXPECT_EQ(child.geometry(), QRect(0, 0, 100, 40));
    EXPECT_FALSE(link.isRunning());
    // The completion handler runs through the main queue, so it is seen only after draining.
    drainMainQueue();
    EXPECT_TRUE(completed);

    // A layout that moves the widget itself wins over an animation under way.
    AnimationGroup::run({.allowsImplicitAnimation = true},
                        [&] { child.setFrame(QRectF(10, 10, 50, 50)); });
    // Setting the geometry directly also sets the frame, and the animation already under way no
    // longer moves the widget.
    child.setGeometry(5, 6, 70, 80);
    EXPECT_EQ(child.frame(), QRectF(5, 6, 70, 80));
    clock.advance(0.1);
    link.tick();
    EXPECT_EQ(child.geometry(), QRect(5, 6, 70, 80));
}

TEST_F(ViewTest, FadingOutThroughTheAnimator) {
    View view(nullptr, &link);
    view.show();
    bool hidden = false;
    AnimationGroup::run(
        {.duration = 0.4, .timing = TimingFunction::easeInEaseOut()},
        [&] { view.animator().setAlphaValue(0.0); },
        [&] {
            view.hide();
            hidden = true;
        });
    EXPECT_EQ(view.alphaValue(), 0.0);
    // An ease-in-ease-out curve is symmetric, so half the duration gives half the opacity; at a
    // quarter the fade has barely begun.
    EXPECT_NEAR(view.layer().presentation(start + 0.2).opacity, 0.5, 1e-9);
    EXPECT_GT(view.layer().presentation(start + 0.1).opacity, 0.75) << "eased: slow at first";
    // 0.39 s is short of the 0.4 s duration, so the completion must not have run yet.
    clock.advance(0.39);
    link.tick();
    drainMainQueue();
    EXPECT_FALSE(hidden);
    // The last 0.01 s reaches the full duration; the tick ends the animation and the drain runs
    // the handler that hides the view.
    clock.advance(0.01);
    link.tick();
    drainMainQueue();
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(view.isHidden());
}

TEST_F(ViewTest, LayerUpdatesApplyTheColoursThenRunTheHandler) {
    View view(nullptr, &link);
    view.resize(40, 40);
    int updates = 0;
    QColor seenByHandler;
    view.setUpdateLayerHandler([&] {
        ++updates;
        seenByHandler = view.layer().backgroundColor();
    });
    view.setBackgroundColor(QColor(10, 20, 30));
    view.setBorderColor(QColor(40, 50, 60));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view)); // the first paint updates the layer
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(seenByHandler, QColor(10, 20, 30));
    EXPECT_EQ(view.layer().borderColor(), QColor(40, 50, 60));

    view.setBackgroundColor(QColor(70, 80, 90));
    // A repaint alone does not update the layer; the new colour is only stored.
    view.repaint();
    EXPECT_EQ(view.layer().backgroundColor(), QColor(10, 20, 30))
        << "a stored colour waits for the next layer update";
    EXPECT_EQ(updates, 1);

    // Marking the view for display makes the next repaint apply the stored colours and call the
    // handler a second time.
    view.setNeedsDisplay();
    view.repaint();
    EXPECT_EQ(view.layer().backgroundColor(), QColor(70, 80, 90));
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(view.layer().animationKeys().empty()) << "the view's own layer changes at once";
}

TEST_F(ViewTest, AViewsAlphaFadesEverythingInsideItAsOnePicture) {
    QWidget window;
    window.resize(150, 60);
    window.setAutoFillBackground(true);
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    View outer(&window, &link);
    outer.setFrame(QRectF(0, 0, 150, 60));
    outer.setBackgroundColor(QColor(0, 0, 255));
    View inner(&outer, &link);
    inner.setFrame(QRectF(50, 0, 50, 60));
    inner.setBackgroundColor(QColor(255, 0, 0));
    // A widget that knows nothing of layers fades with the view around it.
    GreenWidget plain(&outer);
    plain.setGeometry(100, 0, 50, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // What the window shows: painted into its backing store the way the screen
    // gets it.
    const auto shot = [&](const char* name) {
        window.repaint();
        const QImage image = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
        QDir().mkpath(TAVO_RENDER_OUTPUT_DIR);
        image.save(QString(TAVO_RENDER_OUTPUT_DIR "/%1.png").arg(name));
        return image;
    };
    const auto expect = [](const QImage& image, int x, QColor color, const char* what) {
        // Sampling scales by the device pixel ratio; y 30 is the vertical middle of the 60-high
        // window.
        const double ratio = image.devicePixelRatio();
        const QColor actual =
            image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(30 * ratio));
        EXPECT_NEAR(actual.red(), color.red(), 3) << what;
        EXPECT_NEAR(actual.green(), color.green(), 3) << what;
        EXPECT_NEAR(actual.blue(), color.blue(), 3) << what;
    };

    outer.setAlphaValue(0.5);
    const QImage half = shot("view_alpha_half");
    // Half blue over white: (0,0,255)·0.5 + (255,255,255)·0.5 ≈ (128,128,255), within the
    // tolerance of 3.
    expect(half, 20, QColor(128, 128, 255), "the outer view's own blue");
    // The red covers the blue under it before the whole is faded.
    expect(half, 75, QColor(255, 128, 128), "a view inside");
    expect(half, 125, QColor(128, 255, 128), "a plain widget inside");

    inner.setAlphaValue(0.5);
    const QImage nested = shot("view_alpha_nested");
    // Half red over blue gives about (128,0,128); half of that over white gives about
    // (191,128,191).
    expect(nested, 75, QColor(191, 128, 191), "half red over blue, then half over white");

    outer.setAlphaValue(1.0);
    inner.setAlphaValue(1.0);
    const QImage opaque = shot("view_alpha_opaque");
    expect(opaque, 20, QColor(0, 0, 255), "opaque again");
    expect(opaque, 75, QColor(255, 0, 0), "opaque again");
    expect(opaque, 125, QColor(0, 255, 0), "opaque again");
}
