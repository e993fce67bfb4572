#include "kit/ui/AlphaBlur.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kit {

namespace {

// The widths of three successive box blurs whose sum approaches a Gaussian of
// the deviation (each box is odd, so that the blur stays centred).
std::array<int, 3> boxWidths(double sigma) {
    constexpr int passes = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const int upper = lower + 2;
    const double split =
        (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
        (-4.0 * lower - 4.0);
    const int lowerCount = static_cast<int>(std::lround(split));
    std::array<int, 3> widths{};
    for (int i = 0; i < passes; ++i) {
        widths[static_cast<std::size_t>(i)] = i < lowerCount ? lower : upper;
    }
    return widths;
}

// One box blur of `radius` along lines of `count` values `stride` apart,
// `lines` of them starting `lineStride` apart, from source to target.
void boxBlur(const std::vector<float>& source, std::vector<float>& target, int count, int stride,
             int lines, int lineStride, int radius) {
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        const float* in = source.data() + static_cast<std::ptrdiff_t>(line) * lineStride;
        float* out = target.data() + static_cast<std::ptrdiff_t>(line) * lineStride;
        const auto at = [&](int i) {
            return i < 0 || i >= count ? 0.0f : in[static_cast<std::ptrdiff_t>(i) * stride];
        };
        float sum = 0.0f;
        for (int i = -radius; i <= radius; ++i) {
            sum += at(i);
        }
        for (int i = 0; i < count; ++i) {
            out[static_cast<std::ptrdiff_t>(i) * stride] = sum * scale;
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

} // namespace

void blurAlpha(std::vector<std::uint8_t>& alpha, int width, int height, double sigma) {
    if (!(sigma >= 0.5) || width <= 0 || height <= 0) {
        return; // less than half a pixel: nothing a viewer could tell
    }
    std::vector<float> plane(alpha.begin(), alpha.end());
    std::vector<float> scratch(plane.size());
    for (const int boxWidth : boxWidths(sigma)) {
        const int radius = (boxWidth - 1) / 2;
        if (radius <= 0) {
            continue;
        }
        boxBlur(plane, scratch, width, 1, height, width, radius);
        boxBlur(scratch, plane, height, width, width, 1, radius);
    }
    std::ranges::transform(plane, alpha.begin(), [](float value) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    });
}

} // namespace kit
