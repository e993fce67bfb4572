/*
 * Keeps ranges_ sorted and merged. add folds every kept range that overlaps or touches the new one
 * into a single range. The queries binary-search for the first range whose end lies past an
 * offset.
 */
#include "kit/http/ByteRanges.h"

#include <algorithm>

namespace kit {

ByteRanges::ByteRanges(const std::vector<ByteRange>& ranges) {
    for (const auto& range : ranges) {
        add(range);
    }
}

void ByteRanges::add(ByteRange range) {
    if (range.empty()) {
        return;
    }
    // The first range that ends at or after the new one's start can touch it.
    auto first = std::lower_bound(
        ranges_.begin(), ranges_.end(), range.begin,
        [](const ByteRange& kept, std::uint64_t begin) { return kept.end < begin; });
    auto last = first;
    // Touching ranges merge too, because begin equal to range.end passes. Example: with [0,10) and
    // [20,30) kept, adding [10,20) merges both into [0,30), erases them and inserts that one
    // range.
    while (last != ranges_.end() && last->begin <= range.end) {
        range.begin = std::min(range.begin, last->begin);
        range.end = std::max(range.end, last->end);
        ++last;
    }
    const auto at = ranges_.erase(first, last);
    ranges_.insert(at, range);
}

std::uint64_t ByteRanges::count() const {
    std::uint64_t total = 0;
    for (const auto& range : ranges_) {
        total += range.size();
    }
    return total;
}

bool ByteRanges::contains(std::uint64_t offset) const {
    return runFrom(offset) > 0;
}

std::uint64_t ByteRanges::runFrom(std::uint64_t offset) const {
    // This finds the first range ending after offset, and the check below requires that it also
    // starts at or before offset. Example: with [0,10) and [20,30), offset 25 gives 5, and offset
    // 15 gives 0.
    const auto found = std::upper_bound(
        ranges_.begin(), ranges_.end(), offset,
        [](std::uint64_t value, const ByteRange& range) { return value < range.end; });
    if (found == ranges_.end() || found->begin > offset) {
        return 0;
    }
    return found->end - offset;
}

std::optional<std::uint64_t> ByteRanges::nextFrom(std::uint64_t offset) const {
    const auto found = std::upper_bound(
        ranges_.begin(), ranges_.end(), offset,
        [](std::uint64_t value, const ByteRange& range) { return value < range.end; });
    if (found == ranges_.end()) {
        return std::nullopt;
    }
    // Example: with [0,10) and [20,30), offset 15 gives 20, while offset 5 gives 5 itself.
    return std::max(offset, found->begin);
}

std::vector<ByteRange> ByteRanges::missing(std::uint64_t total) const {
    std::vector<ByteRange> gaps;
    std::uint64_t from = 0;
    for (const auto& range : ranges_) {
        // Ranges starting at or past total add nothing; one that starts before total but runs past
        // it moves from beyond total, so no tail gap follows. Example: [0,10) and [20,30) with
        // total 25 give only [10,20).
        if (range.begin >= total) {
            break;
        }
        if (range.begin > from) {
            gaps.push_back({from, range.begin});
        }
        from = std::max(from, range.end);
    }
    if (from < total) {
        gaps.push_back({from, total});
    }
    return gaps;
}

} // namespace kit
