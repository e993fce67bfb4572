#include "kit/ui/View.h"

#include "kit/ui/AnimationClock.h"
#include "kit/ui/AnimationGroup.h"
#include "kit/ui/DisplayLink.h"
#include "kit/ui/Transaction.h"
#include "kit/ui/ViewAnimator.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The longest sleep of an unseen view: endless animations never end, and an
// hourly look costs nothing.
constexpr double longestSleep = 3600.0;

// Tells its owner when the window shows or its state changes (minimised or
// not); it goes with the window.
class WindowWatcher final : public QObject {
public:
    WindowWatcher(QWidget& window, std::function<void()> changed)
        : QObject(&window), changed_(std::move(changed)) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Show) {
            changed_();
        }
        return false;
    }

private:
    std::function<void()> changed_;
};

QRect pixelAligned(const QRectF& frame) {
    return {static_cast<int>(std::lround(frame.x())), static_cast<int>(std::lround(frame.y())),
            static_cast<int>(std::lround(frame.width())),
            static_cast<int>(std::lround(frame.height()))};
}

} // namespace

View::View(QWidget* parent, DisplayLink* link)
    : QWidget(parent), layer_(std::make_shared<Layer>()),
      link_(link != nullptr ? *link : DisplayLink::shared()) {
    layer_->setDelegate(this);
    layer_->setHost(this);
    sleep_.setSingleShot(true);
    connect(&sleep_, &QTimer::timeout, this, &View::sleepEnded);
    adoptGeometry();
}

View::~View() {
    delete windowWatcher_;
    link_.remove(this);
    layer_->setHost(nullptr);
    layer_->setDelegate(nullptr);
}

void View::setAlphaValue(double alpha) {
    layer_->setOpacity(std::clamp(alpha, 0.0, 1.0));
}

QRectF View::frame() const {
    return frameAnimates() && !movedByOthers() ? layer_->frame() : QRectF(geometry());
}

void View::setFrame(const QRectF& frame) {
    if (movedByOthers()) {
        adoptGeometry();
    }
    layer_->setFrame(frame);
    if (!frameAnimates()) {
        place(pixelAligned(frame));
    }
}

void View::place(const QRect& geometry) {
    following_ = true;
    setGeometry(geometry);
    following_ = false;
    placed_ = this->geometry();
}

ViewAnimator View::animator() {
    return ViewAnimator(*this);
}

void View::setNeedsDisplay() {
    needsLayerUpdate_ = true;
    update();
}

IntrinsicSize View::intrinsicContentSize() const {
    return IntrinsicSize::fromSizeHint(sizeHint());
}

void View::invalidateIntrinsicContentSize() {
    updateGeometry();
    // updateGeometry() says nothing for a hidden widget or to a hidden
    // parent, but a hidden view keeps its place in the layout.
    if (QWidget* container = parentWidget()) {
        QCoreApplication::postEvent(container, new QEvent(QEvent::LayoutRequest));
    }
}

void View::updateLayer() {
    if (backgroundColor_) {
        layer_->setBackgroundColor(*backgroundColor_);
    }
    if (borderColor_) {
        layer_->setBorderColor(*borderColor_);
    }
    if (updateLayerHandler_) {
        updateLayerHandler_();
    }
}

void View::paintEvent(QPaintEvent* event) {
    // Layer changes while painting are painted now; they need no new paint.
    painting_ = true;
    if (movedByOthers()) {
        adoptGeometry();
    }
    if (needsLayerUpdate_) {
        needsLayerUpdate_ = false;
        updateLayer();
    }
    QPainter painter(this);
    // Often only an animation's area: the renderer skips what lies outside.
    painter.setClipRegion(event->region());
    renderer_.render(painter, *layer_, AnimationClock::current().now(),
                     LayerRenderer::RootOpacity::LeftToHost);
    painting_ = false;
}

void View::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (isAsleep() && isSeen()) {
        wake();
    }
}

// A widget shown for the first time gets the move and resize events of its
// creation; they are no news while it is where the view put it, and adopting
// them would stop a frame animation that began while it was hidden.
void View::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (movedByOthers()) {
        adoptGeometry();
    }
}

void View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (movedByOthers()) {
        adoptGeometry();
    }
}

void View::adoptGeometry() {
    if (following_) {
        return;
    }
    // Whoever moved the widget meant it to be there now: a frame animation in
    // progress would drag it back.
    Transaction transaction;
    transaction.setDisableActions(true);
    layer_->remove("position");
    layer_->remove("bounds");
    layer_->setFrame(QRectF(geometry()));
    placed_ = geometry();
}

bool View::frameAnimates() const {
    return layer_->animation("position") != nullptr || layer_->animation("bounds") != nullptr;
}

void View::followLayer(double time) {
    LayerState storage;
    const QRect target = pixelAligned(layer_->presentation(time, storage).frame());
    if (target != geometry()) {
        place(target);
    }
}

void View::followAlpha(double time) {
    LayerState storage;
    const double alpha = std::clamp(layer_->presentation(time, storage).opacity, 0.0, 1.0);
    if (alpha >= 1.0) {
        // Opaque views paint straight to the window, the cheap way.
        if (fade_) {
            setGraphicsEffect(nullptr);
        }
        return;
    }
    if (!fade_) {
        fade_ = new QGraphicsOpacityEffect;
        setGraphicsEffect(fade_);
    }
    fade_->setOpacity(alpha);
}

bool View::allowsImplicitAnimation(const Layer&, LayerProperty) const {
    return animatorDepth_ > 0 || AnimationGroup::allowsImplicitAnimation();
}

void View::layerTreeDidChange() {
    if (!painting_) {
        followAlpha(AnimationClock::current().now());
        update();
    }
    if (layer_->hasRunningAnimations()) {
        link_.add(this);
    }
}

bool View::displayLinkFrame(double time) {
    if (movedByOthers()) {
        adoptGeometry();
    }
    const bool followsFrame = frameAnimates();
    if (!isSeen()) {
        // Animations that end by now end, and the widget goes where its layer
        // is, but nothing is painted.
        const bool running = layer_->advance(time);
        if (followsFrame) {
            followLayer(time);
        }
        followAlpha(time);
        animatedArea_ = QRectF();
        if (running) {
            sleepUntilNextEnd(time);
        } else {
            sleep_.stop();
        }
        return running;
    }
    const QRectF animated = renderer_.animatedArea(*layer_, time);
    const bool running = layer_->advance(time);
    if (followsFrame) {
        followLayer(time);
    }
    followAlpha(time);
    // What the animations show now, and where they were at the last frame;
    // anti-aliased edges reach into the next pixel.
    update((animated | animatedArea_).toAlignedRect().adjusted(-1, -1, 1, 1));
    animatedArea_ = running ? animated : QRectF();
    return running;
}

bool View::isSeen() const {
    return isVisible() && !window()->isMinimized();
}

bool View::isUnseen() const {
    return !isSeen();
}

void View::sleepUntilNextEnd(double time) {
    const double wait = std::clamp(layer_->nextEndTime() - time, 0.0, longestSleep);
    sleep_.start(static_cast<int>(std::ceil(wait * 1000.0)));
    if (!windowWatcher_) {
        windowWatcher_ = new WindowWatcher(*window(), [this] {
            if (isAsleep() && isSeen()) {
                wake();
            }
        });
    }
}

void View::wake() {
    sleep_.stop();
    stopWatchingWindow();
    link_.add(this);
}

void View::stopWatchingWindow() {
    if (windowWatcher_) {
        // Perhaps from inside the watcher's own event filter: it goes later.
        windowWatcher_->deleteLater();
        windowWatcher_ = nullptr;
    }
}

void View::sleepEnded() {
    if (isSeen()) {
        wake();
        return;
    }
    if (!displayLinkFrame(AnimationClock::current().now())) {
        stopWatchingWindow();
        link_.remove(this);
    }
}

} // namespace kit
