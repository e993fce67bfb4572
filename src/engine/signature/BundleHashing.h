#pragma once

#include "engine/signature/KnownDigest.h"
#include "engine/signature/ManifestFormat.h"
#include "engine/signature/SignatureProblem.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <vector>

namespace engine {

// A file entry found by the scan of a bundle, still to be hashed.
struct PendingFile {
    size_t entry; // its index in the scan's entries
    std::filesystem::path path;
    std::uintmax_t size; // as the scan saw it, to start the large ones first
};

// Fills in the digest and the executable mark of the entries the pending files
// stand for. A file that is still the one a known digest was taken of is not
// read again. Of several failures, the one of the earliest entry is returned.
std::expected<void, SignatureProblem> hashFiles(Manifest& entries, std::vector<PendingFile> files,
                                                const KnownDigests& known);

} // namespace engine
