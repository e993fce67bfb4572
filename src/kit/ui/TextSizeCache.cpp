/*
 * Memoises measured sizes by width, dropping the oldest entry first.
 */
#include "kit/ui/TextSizeCache.h"

namespace kit {

QSizeF TextSizeCache::sizeAt(double width, const std::function<QSizeF(double)>& measure) {
    for (const auto& [measuredWidth, size] : sizes_) {
        // Widths match exactly, so 100.0 and 100.0001 are measured separately.
        if (measuredWidth == width) {
            return size;
        }
    }
    constexpr std::size_t kept = 4;
    // A hit does not refresh an entry, so the first one measured goes first.
    if (sizes_.size() == kept) {
        sizes_.erase(sizes_.begin());
    }
    return sizes_.emplace_back(width, measure(width)).second;
}

} // namespace kit
