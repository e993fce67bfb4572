#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace engine {

// Bytes an unprivileged user may still write on the file system that holds
// path; absent when the system cannot tell.
std::optional<std::uint64_t> availableDiskSpace(const std::filesystem::path& path);

using DiskSpaceProbe = std::function<std::optional<std::uint64_t>(const std::filesystem::path&)>;

} // namespace engine
