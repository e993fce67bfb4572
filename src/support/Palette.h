#pragma once

#include <cstdint>

namespace support {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The installer's colours, shared by the window and the components.
// The accent comes from the bundle's "AccentColor" resource (a "#RRGGBB" text),
// else the system blue; the primary colour is the accent itself.
const Rgb& themeAccent();
const Rgb& themePrimary();
inline constexpr Rgb themeAlert{255, 103, 103};
inline constexpr Rgb themeWhite{255, 255, 255};
inline constexpr Rgb themeGray247{247, 247, 247};
inline constexpr Rgb themeGray240{240, 240, 240};
inline constexpr Rgb themeGray218{218, 218, 218};
inline constexpr Rgb themeGray136{136, 136, 136};
inline constexpr Rgb themeGray53{53, 53, 53};
inline constexpr Rgb systemBlue{0, 122, 255};

} // namespace support
