#pragma once

#include "engine/signature/ManifestFormat.h"

#include <optional>
#include <string>

namespace engine {

// Why a link of the bundle may not be signed, or nothing when it stays inside
// the bundle: its target is resolved from the link's own folder, by the text
// alone but through the bundle's other links (sorted holds them all), so "up ->
// .." followed by "up/../.." leaves the bundle although its text alone would
// stay inside it.
std::optional<std::string> linkFault(const Manifest& sorted, const ManifestEntry& link);

} // namespace engine
