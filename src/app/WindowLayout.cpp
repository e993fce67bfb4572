/*
 * Holds the constraint sets for each phase of the installer window and passes each set, with the
 * item it belongs to, to the callback given at construction; it never applies constraints itself.
 * ready places the first screen. progress places the hidden progress area below the slogan.
 * installing pins the button container onto the bar. finished and countdown place the success line
 * between the slogan and the button.
 */
#include "WindowLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

using kit::priority;

namespace {

// Equal top, left, bottom and right make the item cover the other exactly.
kit::ConstraintSet edges(const kit::LayoutItem& item, const kit::LayoutItem& other) {
    return {item.top() == other.top(), item.left() == other.left(), item.bottom() == other.bottom(),
            item.right() == other.right()};
}

} // namespace

WindowLayout::WindowLayout(WindowItems items, Constrain constrain)
    : items_(items), constrain_(std::move(constrain)) {}

void WindowLayout::ready() const {
    const auto& [content, title, background, slogan, buttonView, button, policy] = items_;
    constrain_(title, {title.top() == content.top() + 8, title.centerX() == content.centerX()});
    constrain_(background, edges(background, content));
    constrain_(slogan, {slogan.top() == content.top() + 190, slogan.left() >= content.left() + 56,
                        slogan.centerX() == content.centerX(), slogan.height() >= 28});
    // Priority 999 lets this top yield when installing pins the container to the bar, which sits
    // 24 below the slogan rather than 16.
    constrain_(buttonView, {(buttonView.top() == slogan.bottom() + 16) | priority(999),
                            buttonView.centerX() == content.centerX(), buttonView.width() >= 224,
                            buttonView.height() == 32});
    constrain_(button, edges(button, buttonView));
    constrain_(policy,
               {policy.left() >= content.left() + 48, policy.bottom() == content.bottom() - 20,
                policy.centerX() == content.centerX()});
}

void WindowLayout::progress(const ProgressItems& progress, double barHeight,
                            double widestDownloadingText) const {
    const auto& [area, bar, status] = progress;
    // The area is as wide as the wider of the bar and the status line below
    // it: a widget is clipped to its parent, so the line (up to widestLine,
    // the countdown is) must lie inside the area, not only the bar.
    constrain_(area,
               {area.top() == items_.slogan.bottom() + 24,
                area.centerX() == items_.content.centerX(), (area.width() == 0) | priority(1)});
    constrain_(bar, {bar.top() == area.top(), bar.centerX() == area.centerX(),
                     bar.left() >= area.left(), bar.width() == 240, bar.height() == barHeight});
    // A translation wider than widestLine wraps instead of making the two
    // bounds contradict, which would leave the line unplaced.
    const double widest = std::min(std::ceil(widestDownloadingText), widestLine);
    // The bottom and centre at 750 yield to the edge bounds at 999, so the line stays inside the
    // area even when it cannot be centred.
    constrain_(status, {status.top() == bar.bottom() + 14,
                        (status.bottom() == area.bottom()) | priority(750),
                        (status.centerX() == area.centerX()) | priority(750),
                        (status.left() >= area.left()) | priority(999),
                        (status.right() <= area.right()) | priority(999), status.width() >= widest,
                        status.width() <= widestLine});
}

void WindowLayout::installing(const ProgressItems& progress) const {
    constrain_(items_.buttonView, edges(items_.buttonView, progress.bar));
}

void WindowLayout::finished(const ProgressItems& progress, const kit::LayoutItem& succeeded) const {
    const kit::LayoutItem& buttonView = items_.buttonView;
    constrain_(buttonView, {buttonView.centerX() == items_.content.centerX(),
                            buttonView.width() >= 200, buttonView.height() == 32});
    // While finished, the success line may be narrower than widestLine; countdown then fixes it at
    // exactly that width.
    placeSucceeded(succeeded, succeeded.width() <= widestLine);
    constrain_(progress.bar, edges(progress.bar, progress.area));
    constrain_(progress.area, edges(progress.area, buttonView));
}

void WindowLayout::countdown(const kit::LayoutItem& succeeded) const {
    placeSucceeded(succeeded, succeeded.width() == widestLine);
}

void WindowLayout::placeSucceeded(const kit::LayoutItem& succeeded, kit::Constraint width) const {
    constrain_(succeeded, {succeeded.top() == items_.slogan.bottom() + 28,
                           succeeded.bottom() == items_.buttonView.top() - 14,
                           succeeded.centerX() == items_.content.centerX(),
                           succeeded.height() >= 29, std::move(width)});
}
