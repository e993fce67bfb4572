#pragma once

#include <QSizeF>
#include <functional>
#include <utility>
#include <vector>

namespace kit {

// The sizes a text was last measured at, by the width it was given: a layout
// pass asks for the same few widths again and again, and measuring wrapped
// text is not cheap. Keeps the four latest; clear it when the text or its
// font changes.
class TextSizeCache {
public:
    QSizeF sizeAt(double width, const std::function<QSizeF(double)>& measure);
    void clear() { sizes_.clear(); }

private:
    std::vector<std::pair<double, QSizeF>> sizes_;
};

} // namespace kit
