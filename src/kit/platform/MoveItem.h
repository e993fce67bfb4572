#pragma once

#include "kit/PosixError.h"

#include <expected>
#include <filesystem>

namespace kit {

// Moves a file or a folder to a new path that must not exist yet. Within one
// file system this is a rename. Across file systems (an Applications folder on
// another disk than the home folder) the item is copied beside the destination
// under a temporary name, renamed into place and only then removed at its old
// place, so the destination never holds half a copy.
std::expected<void, PosixError> moveItem(const std::filesystem::path& from,
                                         const std::filesystem::path& to);

// Copies a file, a symbolic link (as a link) or a folder with everything in it,
// keeping permissions and extended attributes (an application's channel record
// lives in one). to must not exist yet; on failure nothing is left at to.
std::expected<void, PosixError> copyItem(const std::filesystem::path& from,
                                         const std::filesystem::path& to);

// Puts the file at replacement in destination's place in one step, so a reader
// finds the old file or the new one there, never neither and never half of one;
// the replacement's name is gone afterwards. destination need not exist yet.
std::expected<void, PosixError> replaceFile(const std::filesystem::path& replacement,
                                            const std::filesystem::path& destination);

} // namespace kit
