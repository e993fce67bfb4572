#pragma once

#include <QPointF>
#include <Qt>
#include <optional>

class QMouseEvent;

// Tells which click of a series a mouse press is: 1 for a single click, 2 for
// the second of a double click, 3 for a triple click and so on. Presses of
// the same button that follow each other within the double-click interval
// and distance belong to one series.
class ClickSeries {
public:
    // Takes a press (or the double click Qt sends in place of the second
    // press) and returns its number in the series.
    int count(const QMouseEvent& press);

private:
    struct Press {
        unsigned long long timestamp = 0;
        QPointF position;
        Qt::MouseButton button = Qt::NoButton;
    };

    std::optional<Press> last_;
    int count_ = 0;
};
