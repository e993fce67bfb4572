#pragma once

#include <filesystem>
#include <optional>

namespace kit {

// The user's Trash (the freedesktop Trash on Linux).
class Trash {
public:
    // Moves a file or folder to the Trash; returns where it went, or nothing when
    // it could not be moved (then it is still where it was).
    static std::optional<std::filesystem::path> moveItem(const std::filesystem::path& item);
};

} // namespace kit
