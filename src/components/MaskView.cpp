#include "components/MaskView.h"

#include "kit/ui/ShapeLayer.h"
#include "kit/ui/Transaction.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainterPath>
#include <QShortcut>
#include <algorithm>
#include <iterator>
#include <vector>

namespace components {

namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

bool isWithin(const QObject* object, const QObject* ancestor) {
    for (; object != nullptr; object = object->parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

MaskView::MaskView(QWidget* parent) : kit::View(parent) {
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    // Keys go to whichever widget has the focus, often one beneath the mask,
    // so only the application sees them all first.
    qApp->installEventFilter(this);
    followParent();
}

MaskView::~MaskView() {
    qApp->removeEventFilter(this);
    for (const Hosted& hosted : hosted_) {
        if (hosted.view && hosted.view->parentWidget() == this) {
            hosted.view->hide();
            hosted.view->setParent(nullptr);
        }
    }
    giveBackShortcuts(nullptr);
}

void MaskView::setShowed(bool showed) {
    isShowed_ = showed;
    if (showed) {
        giveBackShortcuts(nullptr);
        return;
    }
    // The key equivalents of a dialog on its way out stand aside until it
    // leaves the mask. The next dialog may already be coming in over this one
    // as it fades, and Qt acts on no shortcut of a key that two of them answer:
    // the next dialog's Return or Escape would do nothing, and this dialog's
    // must not act twice.
    for (QShortcut* shortcut : findChildren<QShortcut*>()) {
        if (shortcut->isEnabled()) {
            shortcut->setEnabled(false);
            setAside_.emplace_back(shortcut);
        }
    }
}

void MaskView::giveBackShortcuts(const QObject* leaving) {
    std::erase_if(setAside_, [leaving](const QPointer<QShortcut>& shortcut) {
        if (!shortcut) {
            return true;
        }
        if (leaving != nullptr && !isWithin(shortcut, leaving)) {
            return false;
        }
        shortcut->setEnabled(true);
        return true;
    });
}

void MaskView::setHighlightedRects(QList<QRectF> rects) {
    highlightedRects_ = std::move(rects);
}

void MaskView::host(QWidget& view) {
    std::erase_if(hosted_, [&](const Hosted& hosted) { return hosted.view == &view; });
    view.setParent(this);
    // Taken once the view is inside: a view that fits itself to the mask (a
    // dialog no taller than the window) has done so by now.
    const QSize minimum = view.size();
    hosted_.push_back({&view, minimum});
    view.show();
    placeHosted();
}

kit::ShapeLayer& MaskView::shapeLayer() {
    if (!shapeLayer_) {
        kit::Transaction still;
        still.setDisableActions(true);
        shapeLayer_ = std::make_shared<kit::ShapeLayer>();
        shapeLayer_->setFillColor(Qt::transparent);
        shapeLayer_->setFillRule(kit::FillRule::EvenOdd);
        layer().addSublayer(shapeLayer_);
    }
    return *shapeLayer_;
}

// The mask takes every pointer event that reaches it: none goes on to the
// views it covers or to their parents.
void MaskView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void MaskView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void MaskView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void MaskView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void MaskView::wheelEvent(QWheelEvent* event) {
    event->accept();
}

void MaskView::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

void MaskView::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

void MaskView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

void MaskView::resizeEvent(QResizeEvent* event) {
    kit::View::resizeEvent(event);
    layout();
    placeHosted();
}

bool MaskView::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        // A hosted view's wanted size changed.
        placeHosted();
    } else if (event->type() == QEvent::ParentChange) {
        followParent();
    } else if (event->type() == QEvent::Show) {
        placeHosted();
    } else if (event->type() == QEvent::ChildRemoved) {
        // A hosted view taken elsewhere (by the next mask) takes its keys along.
        giveBackShortcuts(static_cast<QChildEvent*>(event)->child());
    }
    return kit::View::event(event);
}

bool MaskView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == parentWidget() && type == QEvent::Resize) {
        followParent();
        return false;
    }
    if (type == QEvent::Close && isShowed_ && watched == window()) {
        event->ignore();
        return true;
    }
    if (!isInput(type)) {
        return false;
    }
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr || widget->window() != window()) {
        return false;
    }
    if (!isShowed_) {
        return isHostedInput(widget);
    }
    if (type == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::ShiftModifier;
        if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
            others == Qt::NoModifier) {
            moveFocus(key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    // Nothing outside the mask hears a key, nor keeps one from the key
    // equivalents of the dialog on it.
    return !isInside(widget);
}

void MaskView::moveFocus(bool forward) {
    // In the window's own tab order.
    std::vector<QWidget*> controls;
    QWidget* start = window();
    for (QWidget* widget = start->nextInFocusChain(); widget != nullptr && widget != start;
         widget = widget->nextInFocusChain()) {
        if (isHostedInput(widget) && (widget->focusPolicy() & Qt::TabFocus) != 0 &&
            widget->focusProxy() == nullptr && widget->isVisible() && widget->isEnabled()) {
            controls.push_back(widget);
        }
    }
    if (controls.empty()) {
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(controls.size());
    const auto focused = std::ranges::find(controls, QApplication::focusWidget());
    std::ptrdiff_t next = 0;
    if (focused == controls.end()) {
        next = forward ? 0 : count - 1;
    } else {
        next = (std::distance(controls.begin(), focused) + (forward ? 1 : count - 1)) % count;
    }
    controls[static_cast<std::size_t>(next)]->setFocus(forward ? Qt::TabFocusReason
                                                               : Qt::BacktabFocusReason);
}

void MaskView::layout() {
    const QRectF bounds = rect();
    if (shapeLayer().frame() == bounds) {
        return;
    }
    kit::Transaction still;
    still.setDisableActions(true);
    shapeLayer().setFrame(bounds);
    QPainterPath path;
    path.addRect(bounds);
    for (const QRectF& highlighted : highlightedRects_) {
        path.addRoundedRect(highlighted, 4, 4);
    }
    shapeLayer().setPath(path);
}

void MaskView::placeHosted() {
    std::erase_if(hosted_, [&](const Hosted& hosted) {
        return !hosted.view || hosted.view->parentWidget() != this;
    });
    for (const Hosted& hosted : hosted_) {
        const QSize wanted = hosted.view->sizeHint();
        const QSize size = wanted.isValid() ? wanted.expandedTo(hosted.minimum) : hosted.minimum;
        hosted.view->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                                 size.width(), size.height());
    }
}

void MaskView::followParent() {
    if (QWidget* parent = parentWidget()) {
        setFrame(QRectF(parent->rect()));
    }
}

bool MaskView::isInside(const QObject* object) const {
    return isWithin(object, this);
}

bool MaskView::isHostedInput(const QObject* object) const {
    return object != this && isInside(object);
}

} // namespace components
