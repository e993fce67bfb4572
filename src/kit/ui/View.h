#pragma once

#include "kit/ui/DisplayLinkClient.h"
#include "kit/ui/IntrinsicSize.h"
#include "kit/ui/Layer.h"
#include "kit/ui/LayerDelegate.h"
#include "kit/ui/LayerHost.h"
#include "kit/ui/LayerRenderer.h"

#include <QColor>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace kit {

class DisplayLink;
class ViewAnimator;

// A widget whose look is a layer tree: its backing layer, painted at the
// widget's device pixel ratio whenever the tree changes, and every frame
// while something in it animates: then only where the animations change it.
// While the view is hidden or its window minimised the link's timer gives it
// no frames; the animations go on in time, those that end still end on time,
// and the frames come again once the view shows.
//
// The backing layer's frame is the widget's geometry in its parent, and its
// opacity is the view's alpha, which fades the view and every widget inside
// it as one picture.
// The view is the backing layer's delegate, so changes to it take effect at
// once, except inside an animation group that allows implicit animation or
// through animator(). Coordinates run from the top left, y downwards: a view
// is always flipped.
//
// Before painting after setNeedsDisplay() (and before the first paint) the
// view updates its layer: updateLayer() puts the background and border
// colours on the backing layer and then runs the update handler. The colours
// are plain values until then.
class View : public QWidget, private LayerDelegate, private LayerHost, private DisplayLinkClient {
    Q_OBJECT

public:
    // Frames come from the given link, the application's shared one if none.
    explicit View(QWidget* parent = nullptr, DisplayLink* link = nullptr);
    ~View() override;

    Layer& layer() const { return *layer_; }
    const std::shared_ptr<Layer>& layerPointer() const { return layer_; }

    bool isFlipped() const { return true; }

    const std::optional<QColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<QColor> color) { backgroundColor_ = std::move(color); }
    const std::optional<QColor>& borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<QColor> color) { borderColor_ = std::move(color); }
    // Runs at the end of every layer update.
    void setUpdateLayerHandler(std::function<void()> handler) {
        updateLayerHandler_ = std::move(handler);
    }

    double alphaValue() const { return layer_->opacity(); }
    void setAlphaValue(double alpha);
    // The frame in the parent; while it animates, the target.
    QRectF frame() const;
    // Moves and resizes the view; animated inside an animation group that
    // allows it, or through the animator, with the widget following the
    // animation frame by frame.
    void setFrame(const QRectF& frame);

    // Changes that animate whatever the rules for the backing layer say.
    ViewAnimator animator();

    // The layer is to be updated and the view painted again.
    void setNeedsDisplay();

    // The size the view's content wants in a constraint layout; what
    // sizeHint() gives unless a subclass knows better.
    virtual IntrinsicSize intrinsicContentSize() const;
    // Tells the layout that the content wants another size, even while the
    // view is hidden.
    void invalidateIntrinsicContentSize();

protected:
    // Applies the colours, then runs the handler. Overrides call this first.
    virtual void updateLayer();

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ViewAnimator;

    bool allowsImplicitAnimation(const Layer& layer, LayerProperty property) const override;
    void layerTreeDidChange() override;
    bool displayLinkFrame(double time) override;

    // The layer follows the widget when someone else moves or resizes it.
    void adoptGeometry();
    // Whether the widget is no longer where the view put it: someone else
    // moved it, perhaps while it was hidden and told nobody.
    bool movedByOthers() const { return geometry() != placed_; }
    void place(const QRect& geometry);
    // The widget follows the layer's frame as shown at the time.
    void followLayer(double time);
    bool frameAnimates() const;
    // Fades the widget and its children to the alpha shown at the time.
    void followAlpha(double time);
    // Whether anybody can see the view: shown, in a window not minimised.
    bool isSeen() const;
    bool isUnseen() const override;
    // Unseen, the view takes no frames from the link's timer: it wakes when
    // the next animation ends, to end it, and takes frames again once seen.
    void sleepUntilNextEnd(double time);
    void wake();
    void sleepEnded();
    void stopWatchingWindow();
    bool isAsleep() const { return sleep_.isActive(); }

    std::shared_ptr<Layer> layer_;
    DisplayLink& link_;
    LayerRenderer renderer_;
    std::optional<QColor> backgroundColor_;
    std::optional<QColor> borderColor_;
    std::function<void()> updateLayerHandler_;
    QRect placed_;
    // What the animations changed at the last frame, to be painted again.
    QRectF animatedArea_;
    QTimer sleep_;
    // Watches the window for leaving its minimised state while unseen.
    QPointer<QObject> windowWatcher_;
    // Present only while the view is not fully opaque.
    QPointer<QGraphicsOpacityEffect> fade_;
    bool needsLayerUpdate_ = true;
    bool painting_ = false;
    bool following_ = false;
    int animatorDepth_ = 0;
};

} // namespace kit
