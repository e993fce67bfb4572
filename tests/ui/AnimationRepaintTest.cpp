// What an animation costs a view: a frame repaints only where the animations
// change the picture, a picture that only a moving mask changes is drawn
// once, and a view nobody can see takes no frames at all.

#include "kit/ui/BasicAnimation.h"
#include "kit/ui/DisplayLink.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/LayerRenderer.h"
#include "kit/ui/ManualAnimationClock.h"
#include "kit/ui/TextLayer.h"
#include "kit/ui/Transaction.h"
#include "kit/ui/View.h"
#include "support/MainQueue.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using kit::DisplayLink;
using kit::Layer;
using testing_support::drainMainQueue;
using testing_support::runMainQueueUntil;

namespace {

// The clock's starting time in seconds. Renderer queries add offsets to it, such as start + 0.1,
// to land inside implicit animations begun at that time.
constexpr double start = 1000.0;

// Builds layers without implicit animations, as a view builds its tree.
struct Still {
    // Kept open for as long as the Still lives, with actions disabled, so any property set
    // meanwhile takes effect without an implicit animation.
    kit::Transaction transaction;
    Still() { transaction.setDisableActions(true); }
};

// A view that notes where it was asked to paint.
class PaintRecordingView : public kit::View {
public:
    using View::View;
    // Collects every region painted since nextFrame last cleared it.
    QRegion painted;

protected:
    // Records the region, then paints as usual, so the view's picture stays correct.
    void paintEvent(QPaintEvent* event) override {
        painted |= event->region();
        View::paintEvent(event);
    }
};

// A status line's text under a band that sweeps endlessly, like a
// shimmering label's.
struct ShimmeringLine {
    std::shared_ptr<kit::TextLayer> text = std::make_shared<kit::TextLayer>();
    // The gradient serves as the text's mask. Only its locations move, so the text stays put while
    // the band sweeps across it.
    std::shared_ptr<kit::GradientLayer> band = std::make_shared<kit::GradientLayer>();

    ShimmeringLine(Layer& parent, const QRectF& frame) {
        Still still;
        text->setFrame(frame);
        text->setString(QStringLiteral("Downloading… 42%"));
        text->setFontSize(14);
        // Sized like the text and placed at the origin of the text's own coordinates, so the mask
        // covers the text exactly.
        band->setFrame(QRectF(QPointF(0, 0), frame.size()));
        band->setColors({Qt::black, QColor(0, 0, 0, 26), Qt::black});
        // Stops past 1 start the band beyond the layer's right edge, so it appears only while the
        // sweep moves it across.
        band->setLocations({1.1, 1.2, 1.3});
        band->setStartPoint({0, 0.5});
        band->setEndPoint({1, 0.5});
        text->setMask(band);
        parent.addSublayer(text);
    }

    // Moves the stops from 0–0.2 to 1.1–1.3 over one second, taking the band across the whole
    // line. The default repeat count makes it never end.
    void sweep(double repeatCount = kit::BasicAnimation::endless) {
        kit::BasicAnimation sweep("locations");
        sweep.setFromValue(kit::NumberList{0.0, 0.1, 0.2});
        sweep.setToValue(kit::NumberList{1.1, 1.2, 1.3});
        sweep.setDuration(1.0);
        sweep.setRepeatCount(repeatCount);
        (void)band->add(sweep, "locations");
    }
};

// A plain coloured layer, added without animating, so that only what a test changes afterwards
// moves.
std::shared_ptr<Layer> filled(Layer& parent, const QRectF& frame, const QColor& color) {
    Still still;
    auto layer = std::make_shared<Layer>();
    layer->setFrame(frame);
    layer->setBackgroundColor(color);
    parent.addSublayer(layer);
    return layer;
}

class AnimationRepaintTest : public testing::Test {
protected:
    // The queue is drained after the window is exposed, so paints queued by showing it do not
    // count toward the first frame a test measures.
    AnimationRepaintTest() {
        window.resize(400, 300);
        view = new PaintRecordingView(&window, &link);
        view->setGeometry(0, 0, 400, 300);
        filled(view->layer(), QRectF(0, 0, 400, 300), Qt::white);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        drainMainQueue();
    }

    // The next frame, then its paint.
    QRegion nextFrame(double seconds = 1.0 / 60.0) {
        // The clock moves first and the record is cleared before the tick. The region returned is
        // then only what this frame's paint touched.
        clock.advance(seconds);
        view->painted = {};
        link.tick();
        drainMainQueue();
        return view->painted;
    }

    kit::ManualAnimationClock clock{start};
    DisplayLink link;
    QWidget window;
    PaintRecordingView* view = nullptr;
};

} // namespace

TEST_F(AnimationRepaintTest, AFrameRepaintsOnlyWhereTheAnimationsChangeThePicture) {
    ShimmeringLine line(view->layer(), QRectF(40, 200, 240, 20));
    line.sweep();
    // The first frame after the sweep starts is not measured. The second must lie within the
    // line's 240×20 rectangle grown by 2 on every side: (38, 198), 244×24.
    nextFrame();
    const QRegion shimmer = nextFrame();
    ASSERT_FALSE(shimmer.isEmpty()) << "the band moved: something is painted";
    EXPECT_TRUE(QRegion(40 - 2, 200 - 2, 240 + 4, 20 + 4).contains(shimmer.boundingRect()))
        << "only the line: " << shimmer.boundingRect().x() << "," << shimmer.boundingRect().y()
        << " " << shimmer.boundingRect().width() << "x" << shimmer.boundingRect().height();

    // A box moving from the top left corner: where it was and where it is.
    auto box = filled(view->layer(), QRectF(0, 0, 20, 20), Qt::red);
    // Set outside a Still, so the move is animated. The position is the centre: (10, 10) moves to
    // (110, 10), and the box's frame ends at (100, 0), as checked below.
    box->setPosition(QPointF(110, 10)); // a quarter of a second to get there
    nextFrame(0.01);
    // At 0.11 seconds the box is partway there. The frame must repaint where it started, near the
    // corner, but not the untouched point (300, 100).
    const QRegion moving = nextFrame(0.1);
    EXPECT_TRUE(moving.contains(QRect(0, 0, 1, 1)) || moving.contains(QRect(10, 0, 1, 1)));
    EXPECT_FALSE(moving.contains(QRect(300, 100, 1, 1))) << "far from anything that moves";

    // The last frame of a movement paints its end.
    const QRegion last = nextFrame(1.0);
    EXPECT_TRUE(last.contains(QRect(100, 0, 20, 20))) << "the box where it stays";
    // With the band's animation removed, the first frame after it still paints the band's last
    // change away. The second frame has nothing to paint, and the link stops.
    line.band->removeAll();
    nextFrame();
    EXPECT_TRUE(nextFrame().isEmpty()) << "nothing moves, nothing is painted";
    EXPECT_FALSE(link.isRunning());
}

// Asks the renderer directly, without a view, which area the animations running at a time change.
TEST_F(AnimationRepaintTest, TheAnimatedAreaCoversWhatMovesWithItsShadow) {
    auto root = std::make_shared<Layer>();
    {
        Still still;
        root->setFrame(QRectF(10, 10, 400, 300));
    }
    // The dot lies at (5, 5) inside the card, and the card at (100, 100) inside the root, so the
    // dot's area is at (105, 105). The root's own (10, 10) offset is not added.
    auto card = filled(*root, QRectF(100, 100, 50, 40), Qt::blue);
    auto dot = filled(*card, QRectF(5, 5, 10, 10), Qt::green);
    const kit::LayerRenderer renderer;
    EXPECT_TRUE(renderer.animatedArea(*root, start).isEmpty()) << "nothing moves";

    dot->setOpacity(0.5);
    EXPECT_EQ(renderer.animatedArea(*root, start + 0.1), QRectF(105, 105, 10, 10))
        << "in the coordinates render() paints in: the root's frame at the origin";

    {
        // The shadow is set without animation, so that only the background colour below moves.
        Still still;
        card->setShadowOpacity(1);
        card->setShadowColor(Qt::black);
        card->setShadowRadius(4);
        card->setShadowOffset(QSizeF(0, 0));
    }
    card->setBackgroundColor(Qt::red);
    const QRectF withShadow = renderer.animatedArea(*root, start + 0.1);
    EXPECT_TRUE(withShadow.contains(QRectF(100, 100, 50, 40)));
    // The area must reach at least 5 points past the card on each side, (95, 95) 60×50, which is
    // more than the shadow radius of 4.
    EXPECT_TRUE(withShadow.contains(QRectF(95, 95, 60, 50))) << "the blur reaches out";

    // The root's own opacity animates, so its whole rectangle, 400×300 at the origin, is in play.
    root->setOpacity(0.5);
    EXPECT_TRUE(renderer.animatedArea(*root, start + 0.1).contains(QRectF(0, 0, 400, 300)))
        << "the root itself: everything";
}

TEST_F(AnimationRepaintTest, APictureKeptWhileTheMaskMovesIsDrawnAgainWhenTheLayerChanges) {
    auto root = std::make_shared<Layer>();
    {
        Still still;
        root->setFrame(QRectF(0, 0, 200, 40));
    }
    ShimmeringLine line(*root, QRectF(0, 10, 200, 20));
    line.sweep();
    // Renders the 200×40 root into a 400×80 image at device pixel ratio 2, on white, at the time
    // given.
    const auto render = [&](const kit::LayerRenderer& renderer, double time) {
        QImage image(400, 80, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(painter, *root, time);
        return image;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing but the band",
         [] {
         }},
        {"another text",
         [&] {
             line.text->setString(QStringLiteral("Installing…"));
         }},
        {"another colour",
         [&] {
             line.text->setForegroundColor(Qt::blue);
         }},
        {"a sublayer added",
         [&] {
             filled(*line.text, QRectF(0, 0, 30, 20), Qt::green);
         }},
    };
    // The same renderer is used through every case, so whatever it kept from the previous render
    // is still there when the next case changes the layer.
    const kit::LayerRenderer keeping;
    double time = start;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)render(keeping, time);
        Still still;
        c.change();
        // 0.3 seconds later the band has moved too. The mask and the change are then both under
        // test.
        time += 0.3;
        // A temporary renderer starts with nothing kept, so it shows how the layer must look.
        EXPECT_EQ(render(keeping, time), render(kit::LayerRenderer(), time))
            << "as a renderer that kept nothing draws it";
    }
}

TEST_F(AnimationRepaintTest, AnUnseenViewTakesNoFramesUntilItShowsAgain) {
    ShimmeringLine line(view->layer(), QRectF(40, 200, 240, 20));
    line.sweep();
    nextFrame();
    ASSERT_TRUE(link.isRunning());

    struct Case {
        const char* name;
        std::function<void()> conceal;
        std::function<void()> reveal;
    };
    const Case cases[] = {
        {"window hidden", [&] { window.hide(); },
         [&] {
             window.show();
         }},
        {"window minimised", [&] { window.showMinimized(); },
         [&] {
             window.showNormal();
         }},
        {"view hidden", [&] { view->hide(); },
         [&] {
             view->show();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.conceal();
        drainMainQueue();
        // One frame after concealing, the view should see that it is unseen and stop the link.
        nextFrame();
        EXPECT_FALSE(link.isRunning()) << "no frames while nobody sees the shimmer";
        const auto frames = link.frameCount();
        // A tenth of a second of real time, with the event loop running, in which the frame count
        // must not grow.
        QTest::qWait(100);
        EXPECT_EQ(link.frameCount(), frames);

        c.reveal();
        drainMainQueue();
        EXPECT_TRUE(link.isRunning()) << "the shimmer goes on where it is by now";
        EXPECT_FALSE(nextFrame().isEmpty());
    }
}

// The fade lasts 0.2 seconds and begins while the window is hidden, so the link stops before the
// animation ends.
TEST_F(AnimationRepaintTest, AnAnimationThatEndsWhileUnseenStillEndsOnTime) {
    auto box = filled(view->layer(), QRectF(0, 0, 20, 20), Qt::red);
    bool ended = false;
    kit::BasicAnimation fade("opacity");
    fade.setFromValue(1.0);
    fade.setToValue(0.0);
    fade.setDuration(0.2);
    fade.setCompletion([&](bool finished) { ended = finished; });
    (void)box->add(fade, "fade");
    window.hide();
    // At 0.05 seconds the fade is under way but not finished.
    nextFrame(0.05);
    EXPECT_FALSE(link.isRunning());
    EXPECT_FALSE(ended);

    // The view wakes when the animation is due to end.
    clock.advance(0.2);
    // The clock has now moved 0.25 seconds, past the fade's 0.2. Completion must come with no
    // display frame at all, within two seconds of real time.
    EXPECT_TRUE(runMainQueueUntil([&] { return ended; }, std::chrono::seconds(2)));
    EXPECT_FALSE(link.isRunning());
}
