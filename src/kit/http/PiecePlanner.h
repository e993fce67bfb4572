#pragma once

#include "kit/http/ByteRanges.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kit {

// The piece a connection is to fetch next.
struct PieceTaken {
    // The connection whose piece was split (its index in the pieces in flight):
    // it keeps the near half, up to piece.begin. None when the piece was
    // nobody's.
    std::optional<std::size_t> from;
    ByteRange piece;

    friend bool operator==(const PieceTaken&, const PieceTaken&) = default;
};

// What a connection that has nothing to fetch takes: the largest piece left.
// A piece that no connection fetches (inFree: given back by a connection that
// stopped, or left between the ranges of an earlier download) is taken whole;
// a connection's (inFlight: what it has still to receive) is split, and the far
// half is taken, if that half is at least minimumPiece: a smaller part is not
// worth the new request. Between the two, the larger part wins; a free piece
// when they are equal. Nothing when there is nothing worth taking.
std::optional<PieceTaken> takeFarHalf(const std::vector<ByteRange>& inFree,
                                      const std::vector<ByteRange>& inFlight,
                                      std::uint64_t minimumPiece);

// The bytes of [0, total) that neither are on disk nor belong to a connection.
std::vector<ByteRange> freePieces(std::uint64_t total, const ByteRanges& onDisk,
                                  const std::vector<ByteRange>& owned);

} // namespace kit
