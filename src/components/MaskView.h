#pragma once

#include "kit/ui/View.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <memory>
#include <vector>

class QShortcut;

namespace kit {
class ShapeLayer;
}

namespace components {

// The transparent cover laid over a window's content while a dialog is shown
// on it. It takes the mouse, the wheel and the keyboard away from the views
// beneath, shows the arrow cursor, and keeps the window from closing; the
// views it hosts (the dialog) sit centred on it and work normally.
//
// Keys typed anywhere else in the window reach nothing, while the key
// equivalents of the hosted dialog work whatever had the focus; Tab and
// Shift-Tab go round the hosted dialog's controls only. Once the
// mask stops showing (it fades out), its hosted views get no input either:
// a dialog on its way out cannot be clicked twice, and its key equivalents
// leave their keys to the dialog that may already be coming in.
//
// The mask never owns what it hosts: it lets go of its hosted views when it
// is destroyed, and their owner decides what becomes of them.
class MaskView : public kit::View {
    Q_OBJECT

public:
    explicit MaskView(QWidget* parent = nullptr);
    ~MaskView() override;

    bool isShowed() const { return isShowed_; }
    // Showing, the window refuses to close; not showing, it closes again.
    void setShowed(bool showed);

    // Rectangles cut out of the mask's shape.
    const QList<QRectF>& highlightedRects() const { return highlightedRects_; }
    void setHighlightedRects(QList<QRectF> rects);

    // Takes the view in, centred, never smaller than it is now.
    void host(QWidget& view);

    kit::ShapeLayer& shapeLayer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Hosted {
        QPointer<QWidget> view;
        QSize minimum;
    };

    void layout();
    void placeHosted();
    void followParent();
    // Tab and Shift-Tab: the next (or previous) control of the hosted views,
    // round and round, never one beneath the mask.
    void moveFocus(bool forward);
    bool isInside(const QObject* object) const;
    bool isHostedInput(const QObject* object) const;
    // Enables again the shortcuts set aside when the mask stopped showing:
    // those inside the object leaving the mask, or all of them (nullptr).
    void giveBackShortcuts(const QObject* leaving);

    bool isShowed_ = false;
    QList<QRectF> highlightedRects_;
    std::shared_ptr<kit::ShapeLayer> shapeLayer_;
    std::vector<Hosted> hosted_;
    std::vector<QPointer<QShortcut>> setAside_;
};

} // namespace components
