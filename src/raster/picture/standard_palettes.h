// The 16-colour standard palette, the 256-colour halftone palette and the
// tables for ordered dithering into the halftone palette.
#pragma once

#include "dib_types.h"

#include <array>
#include <cstdint>
#include <span>

namespace tapetra {

struct Rgb {
    std::uint8_t r, g, b;
};

extern const std::array<Rgb, 16> kStandard16;
extern const std::array<Rgb, 256> kHalftone256;
// Threshold matrix, index 8 * (x mod 8) + (y mod 8), y counted from the bottom row.
extern const std::array<std::uint8_t, 64> kDitherMatrix;
// Colour cube cell r + 6 g + 36 b (each 0..5) to its halftone palette index.
extern const std::array<std::uint8_t, 216> kCubeToHalftone;

// Writes `count` colours into a colour table (blue, green, red order).
template <std::size_t N>
void FillColorTable(RGBQUAD* table, const std::array<Rgb, N>& colors)
{
    for (std::size_t i = 0; i < N; ++i)
        table[i] = RGBQUAD{colors[i].b, colors[i].g, colors[i].r, 0};
}

// Fills the colours with evenly spaced greys from black to white: colour i of
// n is Round(i * 255 / (n - 1)), halves rounded up; one colour is black.
void GreyRamp(std::span<Rgb> colors);
// True when the n entries of a colour table are exactly that grey ramp.
bool IsGreyRamp(const RGBQUAD* colors, int n);

} // namespace tapetra
