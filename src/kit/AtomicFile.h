#pragma once

#include "kit/PosixError.h"

#include <expected>
#include <filesystem>
#include <span>
#include <string_view>
#include <sys/types.h>

namespace kit {

struct AtomicWriteOptions {
    mode_t permissions = 0644;
    // Waits for the new content to reach the disk before it takes the file's
    // name, so that after a power cut the file holds the old content or the new
    // one. A record rewritten many times a second does without: that wait would
    // cost more than its writing.
    bool syncToDisk = true;
};

// Replaces the file's content with bytes in one step: they are written to a
// temporary file of this call's own beside the file (writers of the same file at
// the same time never share one) and put in the file's place with
// replaceFile(), so a reader finds the old content or the new, never part of
// either. On failure the file is as it was and the temporary is gone. The
// file's folder must exist.
std::expected<void, PosixError> writeFileAtomically(const std::filesystem::path& file,
                                                    std::string_view bytes,
                                                    AtomicWriteOptions options = {});

inline std::expected<void, PosixError> writeFileAtomically(const std::filesystem::path& file,
                                                           std::span<const unsigned char> bytes,
                                                           AtomicWriteOptions options = {}) {
    return writeFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), options);
}

// Waits until the file's bytes have reached the disk.
std::expected<void, PosixError> syncFile(const std::filesystem::path& file);

// Writes all of bytes to the open file, going on after interruptions.
std::expected<void, PosixError> writeAll(int fd, std::string_view bytes);

} // namespace kit
