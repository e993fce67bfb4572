#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kit {

// The bytes from begin up to, not including, end.
struct ByteRange {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;

    std::uint64_t size() const { return end > begin ? end - begin : 0; }
    bool empty() const { return end <= begin; }
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// A set of bytes of a file, kept as few ranges as it takes: sorted, with no
// two touching or overlapping.
class ByteRanges {
public:
    ByteRanges() = default;
    // Any ranges, in any order, overlapping or not.
    explicit ByteRanges(const std::vector<ByteRange>& ranges);

    void add(ByteRange range);
    const std::vector<ByteRange>& ranges() const { return ranges_; }
    std::uint64_t count() const;
    bool empty() const { return ranges_.empty(); }
    bool contains(std::uint64_t offset) const;
    // How many bytes from offset on are in the set without a gap.
    std::uint64_t runFrom(std::uint64_t offset) const;
    // The first byte at or after offset that is in the set, if any.
    std::optional<std::uint64_t> nextFrom(std::uint64_t offset) const;
    // The end of the last range; 0 for none.
    std::uint64_t end() const { return ranges_.empty() ? 0 : ranges_.back().end; }
    // The bytes of [0, total) that are not in the set.
    std::vector<ByteRange> missing(std::uint64_t total) const;

    friend bool operator==(const ByteRanges&, const ByteRanges&) = default;

private:
    std::vector<ByteRange> ranges_;
};

} // namespace kit
