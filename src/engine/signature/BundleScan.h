#pragma once

#include "engine/signature/KnownDigest.h"
#include "engine/signature/ManifestFormat.h"
#include "engine/signature/SignatureProblem.h"

#include <expected>
#include <filesystem>

namespace engine {

// The entries of the bundle as they are on disk, sorted by path, without
// following links and without the manifest and its signature. Fails on what a
// signed bundle may not hold: special files, names with control characters or
// not in UTF-8, links that are absolute or lead outside the bundle. A file that
// is still the one a known digest was taken of is not read again.
std::expected<Manifest, SignatureProblem> scanBundle(const std::filesystem::path& app,
                                                     const KnownDigests& known = {});

} // namespace engine
