#include "kit/http/PiecePlanner.h"

namespace kit {

std::optional<PieceTaken> takeFarHalf(const std::vector<ByteRange>& inFree,
                                      const std::vector<ByteRange>& inFlight,
                                      std::uint64_t minimumPiece) {
    std::optional<PieceTaken> best;
    for (const auto& piece : inFree) {
        if (!piece.empty() && (!best || piece.size() > best->piece.size())) {
            best = PieceTaken{std::nullopt, piece};
        }
    }
    for (std::size_t index = 0; index < inFlight.size(); ++index) {
        const ByteRange& running = inFlight[index];
        // The far half is the larger one when the size is odd.
        const ByteRange farHalf{running.begin + running.size() / 2, running.end};
        if (farHalf.size() >= minimumPiece && !farHalf.empty() &&
            (!best || farHalf.size() > best->piece.size())) {
            best = PieceTaken{index, farHalf};
        }
    }
    return best;
}

std::vector<ByteRange> freePieces(std::uint64_t total, const ByteRanges& onDisk,
                                  const std::vector<ByteRange>& owned) {
    ByteRanges taken = onDisk;
    for (const auto& piece : owned) {
        taken.add(piece);
    }
    return taken.missing(total);
}

} // namespace kit
