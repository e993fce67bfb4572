#pragma once

#include "kit/layout/ConstraintSet.h"
#include "kit/layout/LayoutItem.h"

#include <functional>

// The items of the window's views that its layouts place.
struct WindowItems {
    // The content, the size of the background picture.
    kit::LayoutItem& content;
    kit::LayoutItem& title;
    kit::LayoutItem& background;
    kit::LayoutItem& slogan;
    // The main button and the view that holds it (and animates into the bar).
    kit::LayoutItem& buttonView;
    kit::LayoutItem& button;
    kit::LayoutItem& policy;
};

// The progress area, hidden under the button until the installation starts:
// the bar and the status line below it.
struct ProgressItems {
    kit::LayoutItem& area;
    kit::LayoutItem& bar;
    kit::LayoutItem& status;
};

// The window's layouts, as the constraint sets of its views: the ready
// window, the progress area below the slogan, the button shrunk onto the bar
// while installing, and the finished window with the success line above the
// button. Each layout hands its sets to the layout the window (or a test)
// lays out with.
class WindowLayout {
public:
    static constexpr double width = 560;
    static constexpr double height = 400;
    // The widest the status line and the success line grow before they wrap.
    static constexpr double widestLine = 380;

    using Constrain = std::function<void(const kit::LayoutItem&, kit::ConstraintSet)>;

    WindowLayout(WindowItems items, Constrain constrain);

    void ready() const;
    // The status line is never narrower than the widest downloading text (in
    // the interface language), up to widestLine.
    void progress(const ProgressItems& progress, double barHeight,
                  double widestDownloadingText) const;
    void installing(const ProgressItems& progress) const;
    void finished(const ProgressItems& progress, const kit::LayoutItem& succeeded) const;
    // The success line telling the countdown takes the whole width it may
    // have; its height follows its lines.
    void countdown(const kit::LayoutItem& succeeded) const;

private:
    void placeSucceeded(const kit::LayoutItem& succeeded, kit::Constraint width) const;

    WindowItems items_;
    Constrain constrain_;
};
