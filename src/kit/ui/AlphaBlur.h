#pragma once

#include <cstdint>
#include <vector>

namespace kit {

// Blurs a plane of 8-bit alpha values (row after row, `width` to a row) in
// place, close to a Gaussian of the given standard deviation in pixels: three
// box blurs one after the other across and down. Outside the plane counts as
// transparent. Shadows are drawn from such a blurred plane.
void blurAlpha(std::vector<std::uint8_t>& alpha, int width, int height, double sigma);

} // namespace kit
