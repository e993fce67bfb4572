#pragma once

#include <QSize>
#include <optional>

namespace kit {

// The size a widget's content wants in a constraint layout (the width of a
// label's text), per axis. No value on an axis means the content has no size
// of its own there and the constraints alone decide it.
struct IntrinsicSize {
    std::optional<double> width;
    std::optional<double> height;

    // A widget's size hint, whose negative axes mean no size.
    static IntrinsicSize fromSizeHint(const QSize& hint) {
        IntrinsicSize size;
        if (hint.width() >= 0) {
            size.width = hint.width();
        }
        if (hint.height() >= 0) {
            size.height = hint.height();
        }
        return size;
    }

    friend bool operator==(const IntrinsicSize&, const IntrinsicSize&) = default;
};

} // namespace kit
