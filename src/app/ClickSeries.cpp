/*
 * Compares each press with the previous one kept in last_, which must have the same button and lie
 * within the platform's double-click interval and Manhattan distance; otherwise the series
 * restarts at 1.
 */
#include "ClickSeries.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <cmath>

int ClickSeries::count(const QMouseEvent& press) {
    const Press current{press.timestamp(), press.globalPosition(), press.button()};
    const QStyleHints* hints = QGuiApplication::styleHints();
    // An earlier timestamp ends the series before the unsigned subtraction could wrap.
    const bool continues =
        last_ && current.button == last_->button && current.timestamp >= last_->timestamp &&
        current.timestamp - last_->timestamp <=
            static_cast<unsigned long long>(hints->mouseDoubleClickInterval()) &&
        (current.position - last_->position).manhattanLength() <= hints->mouseDoubleClickDistance();
    count_ = continues ? count_ + 1 : 1;
    last_ = current;
    return count_;
}
