#pragma once

namespace kit {

class LayoutItem;

// Where a layout pass put an item: its origin relative to its parent's origin
// (the root's is 0, 0), y growing downwards, and its size.
struct LayoutFrame {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    friend bool operator==(const LayoutFrame&, const LayoutFrame&) = default;
};

// One item whose frame a layout pass changed, with the frame before and after,
// which is what an animated layout change moves between.
struct FrameChange {
    const LayoutItem* item = nullptr;
    LayoutFrame before;
    LayoutFrame after;
};

} // namespace kit
