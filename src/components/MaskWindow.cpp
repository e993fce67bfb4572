/*
 * Wraps one content view in a frameless, translucent top-level window sized to the content's size
 * hint, and refits it on every layout request. A left-button press records the pointer's offset
 * from the frame. Moves while the left button is held place the window at that offset, and a
 * release ends the drag. The destructor hides the content and unparents it if it is still a child.
 */
#include "components/MaskWindow.h"

#include <QMouseEvent>
#include <QShortcut>

namespace components {

MaskWindow::MaskWindow(QWidget& content)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), content_(&content) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    content.setParent(this);
    content.move(0, 0);
    content.show();
    fitContent();
}

MaskWindow::~MaskWindow() {
    if (content_ && content_->parentWidget() == this) {
        content_->hide();
        content_->setParent(nullptr);
    }
}

void MaskWindow::showCloseButton() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void MaskWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Example: a press at global (300, 200) with the frame at (250, 180) stores (50, 20); a move
    // to (400, 260) then moves the window to (350, 240).
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void MaskWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!dragOffset_ || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    move(event->globalPosition().toPoint() - *dragOffset_);
    event->accept();
}

void MaskWindow::mouseReleaseEvent(QMouseEvent* event) {
    dragOffset_.reset();
    QWidget::mouseReleaseEvent(event);
}

void MaskWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit hidden();
}

bool MaskWindow::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        fitContent();
    }
    return QWidget::event(event);
}

void MaskWindow::fitContent() {
    if (!content_) {
        return;
    }
    const QSize wanted = content_->sizeHint();
    // An invalid hint, as from content without a layout, keeps the content's current size.
    const QSize size = wanted.isValid() ? wanted : content_->size();
    content_->resize(size);
    resize(size);
}

} // namespace components
