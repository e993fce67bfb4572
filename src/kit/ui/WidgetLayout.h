#pragma once

#include "kit/layout/ConstraintSet.h"
#include "kit/layout/Layout.h"
#include "kit/layout/LayoutItem.h"
#include "kit/layout/SolverError.h"
#include "kit/ui/IntrinsicSize.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <expected>
#include <optional>
#include <unordered_map>
#include <vector>

class QWidget;

namespace kit {

// Lays out the widgets inside one host widget (a window's content, a dialog)
// by constraints. The host is the layout's root, its size the root's size
// (or, where required constraints cap the content's size, the nearest size
// they allow); every widget that takes part has an item, placed under the
// item of its parent widget, whose constraints are written against the
// items' anchors:
//
//     WidgetLayout layout(content);
//     LayoutItem& title = layout.item(*titleLabel);
//     layout.setConstraints(*titleLabel, {title.top() == layout.root().top() + 8,
//                                         title.centerX() == layout.root().centerX()});
//
// A widget's intrinsic size comes from the widget: a View reports its
// intrinsicContentSize(), any other widget its sizeHint() (an invalid axis
// being no size of its own).
//
// A layout pass sets the geometry of every widget whose frame changed, Views
// through View::setFrame, so a pass run inside an animation group that allows
// implicit animation animates them. Passes are asked for when the host is
// resized or shown, when constraints or priorities change and when a widget
// announces a new intrinsic size (updateGeometry(), QEvent::LayoutRequest),
// and run once per turn of the event loop however often they were asked for;
// layoutSubtreeIfNeeded() runs the pass at once. Hidden widgets keep their
// constraints and their place in the layout.
//
// Main thread only.
class WidgetLayout : public QObject {
    Q_OBJECT

public:
    explicit WidgetLayout(QWidget& host);
    ~WidgetLayout() override;
    WidgetLayout(const WidgetLayout&) = delete;
    WidgetLayout& operator=(const WidgetLayout&) = delete;

    QWidget& host() const { return *host_; }
    // The host's item.
    LayoutItem& root() { return layout_.root(); }

    // The widget's item, made on first use. The widget must lie inside the
    // host; a parent widget that does not take part yet is made to, so that
    // every item's frame is relative to its widget's parent.
    LayoutItem& item(QWidget& widget);

    // Replaces all of the widget's constraints with the set, or, refused
    // because a required constraint cannot hold, keeps the old ones and the
    // frames they gave.
    std::expected<void, SolverError> setConstraints(QWidget& widget, ConstraintSet set);
    // The same for an item of this layout's widgets.
    std::expected<void, SolverError> setConstraints(const LayoutItem& item, ConstraintSet set);
    const ConstraintSet& constraintsOf(QWidget& widget);

    // How strongly a widget keeps to its intrinsic size: hugging (250 unless
    // changed) against growing, compression resistance (750) against
    // shrinking.
    std::expected<void, SolverError> setContentHuggingPriority(QWidget& widget, LayoutAxis axis,
                                                               int priority);
    std::expected<void, SolverError>
    setCompressionResistancePriority(QWidget& widget, LayoutAxis axis, int priority);

    // Asks for a pass in the next turn of the event loop.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Runs the pass now if one was asked for.
    void layoutSubtreeIfNeeded();

    // What the layout takes as the widget's intrinsic size.
    static IntrinsicSize intrinsicSizeOf(const QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> widget;
        LayoutItem* item = nullptr;
    };

    void layOut();
    // The root takes the host's size, or the nearest one the required
    // constraints allow.
    void pinRoot(double width, double height);
    // Takes in the widgets' intrinsic sizes; whether any changed.
    bool refreshIntrinsicSizes();
    void place(const FrameChange& change);
    // A destroyed widget's constraints go with it; its item stays, unused.
    void forget(const QWidget* widget);

    QPointer<QWidget> host_;
    Layout layout_;
    // In the order the items were made, parents before their children.
    std::vector<Entry> entries_;
    std::unordered_map<const QWidget*, LayoutItem*> items_;
    std::unordered_map<const LayoutItem*, QWidget*> widgets_;
    ConstraintSet rootPins_;
    std::optional<QSizeF> rootSize_;
    bool needsLayout_ = false;
    bool scheduled_ = false;
};

} // namespace kit
