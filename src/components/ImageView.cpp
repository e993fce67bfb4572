/*
 * A QLabel that shows a picture and handles the mouse itself: it can refuse a click while its
 * window is inactive, and a left-button drag can move its window. The press handler first asks the
 * window system to move the window; only when that is not available does it record a start point,
 * which the move handler follows and the release handler clears. Each construction also calls
 * ImageViewAccessibility::install().
 */
#include "components/ImageView.h"

#include "components/ImageViewAccessibility.h"

#include <QMouseEvent>
#include <QWindow>

namespace components {

ImageView::ImageView(QWidget* parent) : QLabel(parent) {
    ImageViewAccessibility::install();
}

ImageView::ImageView(const QPixmap& image, QWidget* parent) : ImageView(parent) {
    setPixmap(image);
}

bool ImageView::acceptsFirstMouse(const QMouseEvent&) const {
    // Unset, the first click is accepted.
    return acceptsFirstMouse_.value_or(true);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    QWidget* window = this->window();
    // A refused click on an inactive window only activates the window and is consumed.
    if (!window->isActiveWindow() && !acceptsFirstMouse(*event)) {
        // The click only brings the window forward.
        window->activateWindow();
        event->accept();
        return;
    }
    // Other buttons, or a view that may not move its window, get the label's handling.
    if (event->button() != Qt::LeftButton || !mouseDownCanMoveWindow()) {
        QLabel::mousePressEvent(event);
        return;
    }
    event->accept();
    // The window system moves the window where it can (and on some it
    // alone may); elsewhere the drag moves it here.
    QWindow* handle = window->windowHandle();
    // When the platform takes over the move, no drag is recorded, so later move and release events
    // go to QLabel.
    if (handle != nullptr && handle->startSystemMove()) {
        return;
    }
    dragStart_ = event->globalPosition();
    windowStart_ = window->pos();
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStart_) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    // Pressed at (500, 300) with the window at (100, 80), the pointer at (520, 310) puts the
    // window at (120, 90).
    const QPointF moved = event->globalPosition() - *dragStart_;
    window()->move(windowStart_ + moved.toPoint());
    event->accept();
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragStart_) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    // The release ends the drag, so later moves go back to QLabel.
    dragStart_.reset();
    event->accept();
}

} // namespace components
