// Paints a window-sized (600 x 400 points) tree of 30 layers, one of them a
// gradient mask whose locations sweep endlessly (the shimmer over the status
// line), frame after frame into an image, and the same picture drawn with
// plain QPainter calls in the same run. Then shows the tree in a View and
// counts the timer wake-ups and the CPU time of the process while an
// animation runs (the view repaints only the status line then), while it runs
// in a hidden window and once nothing moves, when both should be nothing in
// the last two. The last frames of each kind are left in the working folder
// as PNGs.
//
//     bench_LayerPaint [frames]      (300 by default, at each pixel ratio)
#include "kit/ui/BasicAnimation.h"
#include "kit/ui/DisplayLink.h"
#include "kit/ui/GradientLayer.h"
#include "kit/ui/Layer.h"
#include "kit/ui/LayerRenderer.h"
#include "kit/ui/ManualAnimationClock.h"
#include "kit/ui/ShapeLayer.h"
#include "kit/ui/TextLayer.h"
#include "kit/ui/Transaction.h"
#include "kit/ui/View.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLinearGradient>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <thread>
#include <utility>

using Clock = std::chrono::steady_clock;

namespace {

const QColor accent(121, 126, 254);
const QColor gray53(53, 53, 53);
const QColor gray136(136, 136, 136);
const QColor fillStart(43, 179, 255);
const QColor fillEnd(121, 126, 254);
const QColor dimmed(0, 0, 0, 26);
// Seconds per sweep, shared by the animation's duration and by paintPlain's fmod, so both pictures
// sweep with the same period.
constexpr double sweepDuration = 1.8;
// Each card adds three layers (the card, its icon and its label), so the six cards make 18 of the
// tree's 30.
constexpr int cards = 6;

// 1200 x 800 pixels, twice the 600 x 400 points it is drawn into, so it maps pixel for pixel at
// ratio 2 and is scaled down at ratio 1; the twelve circles climb from (0, 700) to (1100, 260).
QImage backgroundPicture() {
    QImage picture(1200, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 1200, 800);
    sky.setColorAt(0, QColor(235, 240, 255));
    sky.setColorAt(1, QColor(250, 236, 246));
    painter.fillRect(picture.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor(200, 210, 255, 40));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(100 * i, 700 - 40 * i), 160, 160);
    }
    return picture;
}

QFont font(int weight = QFont::Normal) {
    QFont font("DejaVu Sans");
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// Cards sit 92 points apart with a width of 80, leaving 12-point gaps; card 5 starts at x 490 and
// ends at 570.
QRectF cardFrame(int index) {
    return {30.0 + index * 92.0, 290.0, 80.0, 64.0};
}

// The installer window's look as layers: 30 of them, counting the mask.
struct WindowTree {
    // Kept so startShimmer and main can add and remove its animation after build; it is a mask,
    // not a sublayer, so make is not used for it.
    std::shared_ptr<kit::GradientLayer> shimmer;
    int layers = 0;

    // Creates the layer, frames it in its parent's coordinates, attaches and counts it, and
    // returns it so the caller can set its properties.
    template <typename Kind> std::shared_ptr<Kind> make(kit::Layer& parent, const QRectF& frame) {
        auto layer = std::make_shared<Kind>();
        layer->setFrame(frame);
        parent.addSublayer(layer);
        ++layers;
        return layer;
    }

    void build(kit::Layer& root, const QImage& picture) {
        // Every property set in build happens inside this transaction with actions disabled; it
        // ends when build returns.
        kit::Transaction still;
        still.setDisableActions(true);
        // Counts the root itself, which make never sees.
        ++layers;
        root.setBackgroundColor(Qt::white);
        make<kit::Layer>(root, QRectF(0, 0, 600, 400))->setContents(picture);
        auto title = make<kit::TextLayer>(root, QRectF(0, 8, 600, 16));
        title->setString("Tavo Installer");
        title->setFont(font());
        title->setFontSize(12);
        title->setForegroundColor(gray53);
        title->setAlignment(kit::TextAlignment::Center);
        auto slogan = make<kit::TextLayer>(root, QRectF(56, 150, 488, 36));
        slogan->setString("Empower Your PDFs with the Ultimate AI PDF Editor.");
        slogan->setFont(font());
        slogan->setFontSize(12);
        slogan->setForegroundColor(gray136);
        slogan->setAlignment(kit::TextAlignment::Center);
        slogan->setWrapped(true);
        auto button = make<kit::Layer>(root, QRectF(188, 190, 224, 32));
        button->setBackgroundColor(accent);
        button->setCornerRadius(8);
        // Relative to the button at (188, 190), so the caption lands at (188, 197), the box
        // paintPlain uses for the same text.
        auto caption = make<kit::TextLayer>(*button, QRectF(0, 7, 224, 20));
        caption->setString("Install");
        caption->setFont(font(QFont::DemiBold));
        caption->setFontSize(14);
        caption->setForegroundColor(Qt::white);
        caption->setAlignment(kit::TextAlignment::Center);
        auto progress = make<kit::Layer>(root, QRectF(180, 232, 240, 50));
        auto track = make<kit::Layer>(*progress, QRectF(0, 0, 240, 16));
        track->setBackgroundColor(Qt::white);
        track->setCornerRadius(8);
        // Inset 2 points inside the track, at (182, 234) in window coordinates, with the same 0.2
        // to 1.0 stops as the plain gradient from x 182 to 300.
        auto fill = make<kit::GradientLayer>(*track, QRectF(2, 2, 118, 12));
        fill->setCornerRadius(6);
        fill->setColors({fillStart, fillEnd});
        fill->setLocations({0.2, 1.0});
        fill->setStartPoint({0, 0.5});
        fill->setEndPoint({1, 0.5});
        auto status = make<kit::TextLayer>(*progress, QRectF(0, 30, 240, 20));
        status->setString("Downloading\u2026 49%");
        status->setFont(font());
        status->setFontSize(14);
        status->setAlignment(kit::TextAlignment::Center);
        shimmer = std::make_shared<kit::GradientLayer>();
        ++layers;
        // Runs from -120 to 360 over the 240-point status line, 120 points past each side;
        // paintPlain's band spans the same x range.
        shimmer->setFrame(QRectF(-120, 0, 480, 20));
        shimmer->setColors({Qt::black, dimmed, Qt::black});
        // All three stops lie past the gradient's end, so at rest the mask is black throughout and
        // the text shows fully.
        shimmer->setLocations({1.1, 1.2, 1.3});
        shimmer->setStartPoint({0, 0.5});
        shimmer->setEndPoint({1, 0.525});
        // The status line is drawn through the shimmer's alpha: black stops keep the text, the
        // dimmed stop leaves a faint trace.
        status->setMask(shimmer);
        for (int i = 0; i < cards; ++i) {
            auto card = make<kit::Layer>(root, cardFrame(i));
            card->setBackgroundColor(QColor(255, 255, 255, 200));
            card->setBorderColor(QColor(218, 218, 218));
            card->setBorderWidth(1);
            card->setCornerRadius(6);
            auto icon = make<kit::ShapeLayer>(*card, QRectF(28, 8, 24, 24));
            QPainterPath circle;
            circle.addEllipse(QRectF(0, 0, 24, 24));
            icon->setPath(circle);
            icon->setFillColor(accent);
            auto label = make<kit::TextLayer>(*card, QRectF(0, 40, 80, 16));
            label->setString(QString("Feature %1").arg(i + 1));
            label->setFont(font());
            label->setFontSize(10);
            label->setForegroundColor(gray53);
            label->setAlignment(kit::TextAlignment::Center);
        }
        auto policy = make<kit::TextLayer>(root, QRectF(48, 366, 504, 14));
        policy->setString("By installing you agree to the Terms of Use and the Privacy Policy.");
        policy->setFont(font());
        policy->setFontSize(10);
        policy->setForegroundColor(gray136);
        policy->setAlignment(kit::TextAlignment::Center);
    }

    // Animates the mask's locations from {0, 0.1, 0.2} to {1.1, 1.2, 1.3} over 1.8 s, repeating;
    // the model values stay at 1.1 to 1.3, so once the animation is removed the band rests off the
    // right edge.
    void startShimmer() {
        kit::BasicAnimation sweep("locations");
        sweep.setFromValue(kit::NumberList{0.0, 0.1, 0.2});
        sweep.setToValue(kit::NumberList{1.1, 1.2, 1.3});
        sweep.setDuration(sweepDuration);
        sweep.setRepeatCount(kit::BasicAnimation::endless);
        (void)shimmer->add(sweep, "locations");
    }
};

// Sizes are given in pixels per point like TextLayer's font size; a point size of size * 72 / dpi
// renders at size pixels, e.g. 12 at 96 dpi becomes 9 pt, drawn 12 pixels high.
void drawText(QPainter& painter, const QRectF& box, const QString& text, double size,
              const QColor& color, int flags, int weight = QFont::Normal) {
    QFont face = font(weight);
    face.setPointSizeF(size * 72.0 / painter.device()->logicalDpiY());
    painter.setFont(face);
    painter.setPen(color);
    painter.drawText(box, flags, text);
}

// The same picture without layers: what a hand-written paintEvent would do.
void paintPlain(QPainter& painter, const QImage& picture, double elapsed, QImage& scratch) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    // The frame image is reused for every frame of both ways, so each frame starts by covering the
    // whole window, as the root's white background does.
    painter.fillRect(QRectF(0, 0, 600, 400), Qt::white);
    painter.drawImage(QRectF(0, 0, 600, 400), picture);
    const int centred = Qt::AlignHCenter | Qt::AlignTop;
    drawText(painter, QRectF(0, 8, 600, 16), "Tavo Installer", 12, gray53, centred);
    drawText(painter, QRectF(56, 150, 488, 36),
             "Empower Your PDFs with the Ultimate AI PDF Editor.", 12, gray136,
             centred | Qt::TextWordWrap);
    QPainterPath button;
    button.addRoundedRect(QRectF(188, 190, 224, 32), 8, 8);
    painter.fillPath(button, accent);
    drawText(painter, QRectF(188, 197, 224, 20), "Install", 14, Qt::white, centred,
             QFont::DemiBold);
    QPainterPath track;
    track.addRoundedRect(QRectF(180, 232, 240, 16), 8, 8);
    painter.fillPath(track, Qt::white);
    // Spans exactly the fill's width, 182 + 118 = 300, so the stop positions mean the same as on
    // the gradient layer.
    QLinearGradient gradient(182, 240, 300, 240);
    gradient.setColorAt(0.2, fillStart);
    gradient.setColorAt(1.0, fillEnd);
    QPainterPath fill;
    fill.addRoundedRect(QRectF(182, 234, 118, 12), 6, 6);
    painter.fillPath(fill, gradient);

    // The status line through its sweeping mask, composed by hand.
    const double ratio = painter.device()->devicePixelRatioF();
    // Scratch is reused across frames and must start empty; it is 240 x 20 points times the pixel
    // ratio, hence the scaled painter so drawing stays in points.
    scratch.fill(Qt::transparent);
    {
        QPainter text(&scratch);
        text.setRenderHints(painter.renderHints());
        text.scale(ratio, ratio);
        drawText(text, QRectF(0, 0, 240, 20), "Downloading\u2026 49%", 14, Qt::black, centred);
        // Fraction of the current sweep: at 2.0 s, fmod gives 0.2 and 0.2 / 1.8 = 0.111, shifting
        // each stop by 0.122, so the stops run from the animation's from values at 0 to its to
        // values at 1.
        const double progress = std::fmod(elapsed, sweepDuration) / sweepDuration;
        QLinearGradient band(-120, 0, 360, 480 * 0.025);
        const double locations[] = {0.0 + 1.1 * progress, 0.1 + 1.1 * progress,
                                    0.2 + 1.1 * progress};
        const QColor colors[] = {Qt::black, dimmed, Qt::black};
        for (int i = 0; i < 3; ++i) {
            // Gradient positions must lie in 0..1, so stops past the end are dropped; at progress
            // 0.9 the stops are 0.99, 1.09 and 1.19 and only the first, black, stays, leaving the
            // text fully shown.
            if (locations[i] <= 1.0) {
                band.setColorAt(locations[i], colors[i]);
            }
        }
        // DestinationIn keeps the text scaled by the band's alpha: 255 where black, 26 of 255,
        // about a tenth, at the dimmed stop.
        text.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        text.fillRect(QRectF(0, 0, 240, 20), band);
    }
    painter.drawImage(QRectF(180, 262, 240, 20), scratch);

    for (int i = 0; i < cards; ++i) {
        const QRectF frame = cardFrame(i);
        QPainterPath card;
        card.addRoundedRect(frame, 6, 6);
        painter.fillPath(card, QColor(255, 255, 255, 200));
        // The outer rounded rect plus one inset by 1 point, filled odd-even, leaves a 1-point
        // ring: the border of width 1 around radius 6, inner radius 5.
        QPainterPath ring = card;
        ring.addRoundedRect(frame.adjusted(1, 1, -1, -1), 5, 5);
        ring.setFillRule(Qt::OddEvenFill);
        painter.fillPath(ring, QColor(218, 218, 218));
        QPainterPath circle;
        circle.addEllipse(QRectF(frame.x() + 28, frame.y() + 8, 24, 24));
        painter.fillPath(circle, accent);
        drawText(painter, QRectF(frame.x(), frame.y() + 40, 80, 16),
                 QString("Feature %1").arg(i + 1), 10, gray53, centred);
    }
    drawText(painter, QRectF(48, 366, 504, 14),
             "By installing you agree to the Terms of Use and the Privacy Policy.", 10, gray136,
             centred);
}

// Frames per second of two ways of painting, frame by frame in turn, so that
// whatever else the machine does weighs on both alike.
std::pair<double, double> framesPerSecond(int frames, const std::function<void(int)>& first,
                                          const std::function<void(int)>& second) {
    // Twenty untimed frames of each first, so warm-up costs such as glyph caches fall outside the
    // figures.
    for (int i = 0; i < 20; ++i) {
        first(i);
        second(i);
    }
    Clock::duration firstTime{};
    Clock::duration secondTime{};
    // Each frame times first, then second, back to back; the layered side advances its clock on
    // every call, warm-up included.
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        first(i);
        const auto middle = Clock::now();
        second(i);
        secondTime += Clock::now() - middle;
        firstTime += middle - start;
    }
    // E.g. 300 frames in 1.5 s of summed time give 200 frames per second.
    const auto perSecond = [frames](Clock::duration time) {
        return frames / std::chrono::duration<double>(time).count();
    };
    return {perSecond(firstTime), perSecond(secondTime)};
}

// User plus system time of the whole process: 1 s 250000 µs user and 0 s 500000 µs system give
// 1.75 s.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Counts the timer events delivered to any object of the application.
class TimerEvents : public QObject {
public:
    // An application-wide filter sees the events of every object in the application's thread; it
    // counts only between construction and destruction.
    TimerEvents() { QCoreApplication::instance()->installEventFilter(this); }
    ~TimerEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Timer ? 1 : 0;
        // Never consumes the event, so every timer still reaches its receiver.
        return false;
    }
    long count = 0;
};

// Wall seconds of the wait, timer events, display-link frames and CPU seconds, all over the same
// span.
struct Activity {
    double seconds;
    long timerEvents;
    std::uint64_t frames;
    double cpu;
};

// Runs the event loop for a while. Another thread ends the wait, so that the
// loop itself has no timer of its own to count.
Activity measure(double seconds, const kit::DisplayLink& link) {
    // Counting starts before the loop runs and the count is read at return, before the filter is
    // removed.
    TimerEvents timers;
    const auto frames = link.frameCount();
    const double cpu = cpuSeconds();
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    // The thread sleeps, then posts a queued quit, so the quit runs inside the loop's own thread;
    // it is joined once exec returns.
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    waker.join();
    // The measured span, not the requested one, since the loop may end later than the sleep.
    const double span = elapsed.elapsed() / 1000.0;
    return {span, timers.count, link.frameCount() - frames, cpuSeconds() - cpu};
}

// Figures per second of the span: e.g. 120 frames in 2.0 s print as 60 frames/s, and 0.1 s of CPU
// as 50 ms/s.
void report(const char* label, const Activity& activity) {
    std::printf("%-22s %5.2f s: %6.1f timer wake-ups/s, %6.1f frames/s, CPU %5.1f ms/s\n", label,
                activity.seconds, activity.timerEvents / activity.seconds,
                activity.frames / activity.seconds, 1000.0 * activity.cpu / activity.seconds);
}

} // namespace

int main(int argc, char** argv) {
    // Runs without a display unless a platform is chosen; one already set is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    // A value that is not a number parses as 0 and becomes 1.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const QImage picture = backgroundPicture();

    {
        // The first block takes its time only from this clock, advanced 1/60 s per layered frame,
        // so runs are repeatable.
        kit::ManualAnimationClock clock;
        auto root = std::make_shared<kit::Layer>();
        WindowTree tree;
        tree.build(*root, picture);
        root->setFrame(QRectF(0, 0, 600, 400));
        tree.startShimmer();
        std::printf("window tree: %d layers, 600 x 400 points, shimmer sweeping endlessly\n",
                    tree.layers);
        const kit::LayerRenderer renderer;
        for (const double ratio : {1.0, 2.0}) {
            // Pixel size doubles at ratio 2 while the device pixel ratio keeps both painters
            // working in 600 x 400 points.
            QImage frame(QSize(600, 400) * ratio, QImage::Format_ARGB32_Premultiplied);
            frame.setDevicePixelRatio(ratio);
            QImage scratch(QSize(240, 20) * ratio, QImage::Format_ARGB32_Premultiplied);
            // Both ways paint into the same frame, each covering the other's picture; the plain
            // way derives its time from the frame index at 60 frames per second.
            const auto [layered, plain] = framesPerSecond(
                frames,
                [&](int) {
                    clock.advance(1.0 / 60.0);
                    root->advance(clock.now());
                    QPainter painter(&frame);
                    renderer.render(painter, *root, clock.now());
                },
                [&](int i) {
                    QPainter painter(&frame);
                    paintPlain(painter, picture, i / 60.0, scratch);
                });
            std::printf("pixel ratio %.0f: layers %7.1f frames/s, plain QPainter %7.1f frames/s, "
                        "layers / plain %.2f\n",
                        ratio, layered, plain, layered / plain);
            // The two pictures, to compare by eye.
            {
                QPainter painter(&frame);
                // One more frame of each, after timing, saved under the pixel ratio in its name.
                renderer.render(painter, *root, clock.now());
            }
            frame.save(QString("layer-paint-layers-%1x.png").arg(ratio));
            {
                QPainter painter(&frame);
                // At the same 60-per-second time as the last timed frame of the run.
                paintPlain(painter, picture, frames / 60.0, scratch);
            }
            frame.save(QString("layer-paint-plain-%1x.png").arg(ratio));
        }
    }

    // The same tree on screen, on the real clock.
    kit::DisplayLink& link = kit::DisplayLink::shared();
    kit::View view;
    WindowTree tree;
    // Built into the view's own root layer; sizes and colours are the same as offscreen.
    tree.build(view.layer(), picture);
    view.resize(600, 400);
    view.show();
    // Untimed settling, so the first paints of the shown window fall outside the figures.
    measure(0.3, link);
    // Started on the real clock now.
    tree.startShimmer();
    report("shimmer running", measure(2.0, link));
    view.hide();
    report("shimmer, window hidden", measure(2.0, link));
    view.show();
    // Takes the sweep off, so the mask returns to its resting locations and stops moving.
    tree.shimmer->removeAll();
    measure(0.3, link); // the last frame, showing the shimmer gone
    report("nothing moving", measure(2.0, link));
    // Prints whether the shared link still runs once nothing moves.
    std::printf("display link running when idle: %s\n", link.isRunning() ? "yes" : "no");
    return 0;
}
