#include "kit/ui/WidgetLayout.h"

#include "kit/ui/View.h"

#include <QEvent>
#include <QWidget>
#include <cmath>

namespace kit {

namespace {

// A wrapping text wants a height for the width it was given, which a pass
// only then knows; a few rounds settle it, and a content that never settles
// must not hang the window.
constexpr int maximumRounds = 4;

QRect pixelAligned(const LayoutFrame& frame) {
    return {static_cast<int>(std::lround(frame.x)), static_cast<int>(std::lround(frame.y)),
            static_cast<int>(std::lround(frame.width)),
            static_cast<int>(std::lround(frame.height))};
}

} // namespace

WidgetLayout::WidgetLayout(QWidget& host) : host_(&host) {
    host.installEventFilter(this);
    setNeedsLayout();
}

WidgetLayout::~WidgetLayout() {
    for (const Entry& entry : entries_) {
        if (entry.widget) {
            entry.widget->removeEventFilter(this);
        }
    }
    if (host_) {
        host_->removeEventFilter(this);
    }
}

LayoutItem& WidgetLayout::item(QWidget& widget) {
    if (auto found = items_.find(&widget); found != items_.end()) {
        return *found->second;
    }
    QWidget* parent = widget.parentWidget();
    LayoutItem& parentItem = parent == nullptr || parent == host_ ? root() : item(*parent);
    const QString name = widget.objectName().isEmpty()
                             ? QString::fromLatin1(widget.metaObject()->className())
                             : widget.objectName();
    LayoutItem& made =
        parentItem.addChild(QStringLiteral("%1#%2").arg(name).arg(entries_.size()).toStdString());
    entries_.push_back(Entry{&widget, &made});
    items_.emplace(&widget, &made);
    widgets_.emplace(&made, &widget);
    // A widget with children of its own hears of their new sizes first.
    widget.installEventFilter(this);
    connect(&widget, &QObject::destroyed, this, [this, gone = &widget] { forget(gone); });
    const IntrinsicSize size = intrinsicSizeOf(widget);
    // A new item has no constraints that could contradict its content yet.
    (void)made.setIntrinsicSize(size.width, size.height);
    setNeedsLayout();
    return made;
}

std::expected<void, SolverError> WidgetLayout::setConstraints(QWidget& widget, ConstraintSet set) {
    return setConstraints(item(widget), std::move(set));
}

std::expected<void, SolverError> WidgetLayout::setConstraints(const LayoutItem& item,
                                                              ConstraintSet set) {
    auto replaced = layout_.setConstraints(item, std::move(set));
    if (replaced) {
        setNeedsLayout();
    }
    return replaced;
}

const ConstraintSet& WidgetLayout::constraintsOf(QWidget& widget) {
    return layout_.constraintsOf(item(widget));
}

std::expected<void, SolverError>
WidgetLayout::setContentHuggingPriority(QWidget& widget, LayoutAxis axis, int priority) {
    auto changed = item(widget).setContentHuggingPriority(axis, priority);
    if (changed) {
        setNeedsLayout();
    }
    return changed;
}

std::expected<void, SolverError>
WidgetLayout::setCompressionResistancePriority(QWidget& widget, LayoutAxis axis, int priority) {
    auto changed = item(widget).setCompressionResistancePriority(axis, priority);
    if (changed) {
        setNeedsLayout();
    }
    return changed;
}

void WidgetLayout::setNeedsLayout() {
    needsLayout_ = true;
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            scheduled_ = false;
            layoutSubtreeIfNeeded();
        },
        Qt::QueuedConnection);
}

void WidgetLayout::layoutSubtreeIfNeeded() {
    if (!needsLayout_) {
        return;
    }
    needsLayout_ = false;
    layOut();
}

IntrinsicSize WidgetLayout::intrinsicSizeOf(const QWidget& widget) {
    if (const auto* view = qobject_cast<const View*>(&widget)) {
        return view->intrinsicContentSize();
    }
    return IntrinsicSize::fromSizeHint(widget.sizeHint());
}

bool WidgetLayout::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
        if (watched == host_) {
            setNeedsLayout();
        }
        break;
    case QEvent::LayoutRequest:
        setNeedsLayout();
        break;
    default:
        break;
    }
    return false;
}

void WidgetLayout::layOut() {
    if (!host_) {
        return;
    }
    pinRoot(host_->width(), host_->height());
    for (int round = 0; round < maximumRounds; ++round) {
        refreshIntrinsicSizes();
        for (const FrameChange& change : layout_.layOut()) {
            place(change);
        }
        if (!refreshIntrinsicSizes()) {
            break;
        }
    }
}

void WidgetLayout::pinRoot(double width, double height) {
    if (rootSize_ == QSizeF(width, height)) {
        return;
    }
    layout_.deactivate(rootPins_);
    rootSize_ = QSizeF(width, height);
    rootPins_ = {root().width() == width, root().height() == height};
    if (layout_.activate(rootPins_)) {
        return;
    }
    // The required constraints cap the content's size (a line at most 380
    // wide between fixed margins), and the window is larger or smaller than
    // they allow. Refusing the window's size would leave every widget where
    // the last size put it; instead the content takes the size nearest to
    // the window's that they allow.
    rootPins_ = {(root().width() == width) | priority(Strength::requiredPriority - 1),
                 (root().height() == height) | priority(Strength::requiredPriority - 1)};
    // Optional constraints are never refused.
    (void)layout_.activate(rootPins_);
}

bool WidgetLayout::refreshIntrinsicSizes() {
    bool changed = false;
    for (const Entry& entry : entries_) {
        if (!entry.widget) {
            continue;
        }
        const IntrinsicSize size = intrinsicSizeOf(*entry.widget);
        const IntrinsicSize current{entry.item->intrinsicSize(LayoutAxis::Horizontal),
                                    entry.item->intrinsicSize(LayoutAxis::Vertical)};
        // Refused, when a required priority makes the content contradict the
        // constraints, the item keeps the size it had.
        if (size != current && entry.item->setIntrinsicSize(size.width, size.height)) {
            changed = true;
        }
    }
    return changed;
}

void WidgetLayout::place(const FrameChange& change) {
    auto found = widgets_.find(change.item);
    if (found == widgets_.end()) {
        return;
    }
    QWidget* widget = found->second;
    const LayoutFrame& frame = change.after;
    if (auto* view = qobject_cast<View*>(widget)) {
        view->setFrame(QRectF(frame.x, frame.y, frame.width, frame.height));
    } else {
        widget->setGeometry(pixelAligned(frame));
    }
}

void WidgetLayout::forget(const QWidget* widget) {
    auto found = items_.find(widget);
    if (found == items_.end()) {
        return;
    }
    LayoutItem& gone = *found->second;
    // Its constraints go with it; they can only have held with it there.
    (void)layout_.setConstraints(gone, {});
    (void)gone.setIntrinsicSize(std::nullopt, std::nullopt);
    widgets_.erase(&gone);
    items_.erase(found);
    setNeedsLayout();
}

} // namespace kit
