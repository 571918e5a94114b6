/*
 * Builds a 24-bit test picture. Each column takes a hue from a full-saturation colour wheel, each
 * row scales it by a brightness falling from top to bottom, and a white grid with black diagonals
 * is laid over it. hueToRgb turns a position on six 256-step ramps into red, green and blue.
 */
#include "demo_picture.h"

#include "rastra.h"

#include <algorithm>

namespace tapetra {

namespace {

// Hue 0..1535 (six ramps of 256) at full saturation.
void hueToRgb(int hue, int& r, int& g, int& b)
{
    // There are six sectors of 256 steps. Hue 300 is sector 1 with f = 44, giving red 211, green
    // 255 and blue 0.
    const int sector = hue / 256, f = hue % 256;
    switch (sector) {
    case 0: r = 255, g = f, b = 0; break;
    case 1: r = 255 - f, g = 255, b = 0; break;
    case 2: r = 0, g = 255, b = f; break;
    case 3: r = 0, g = 255 - f, b = 255; break;
    case 4: r = f, g = 0, b = 255; break;
    default: r = 255, g = 0, b = 255 - f; break;
    }
}

} // namespace

TDib MakeDemoPicture(int width, int height)
{
    TDib dib;
    newdib(dib, width, height, 24, nullptr, 0);
    if (!dib.Bits)
        return dib;
    const int grid = std::max(8, std::min(width, height) / 16);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = DibRow(dib, y);
        // Brightness from 255 at the top to 64 at the bottom.
        const int light = 255 - 191 * y / std::max(1, height - 1);
        for (int x = 0; x < width; ++x, p += 3) {
            int r, g, b;
            // Column 0 gets hue 0 and the last column gets 1535. The 64-bit product keeps x * 1535
            // from overflowing on wide pictures.
            hueToRgb(static_cast<int>(static_cast<long long>(x) * 1535 / std::max(1, width - 1)), r, g, b);
            r = r * light / 255, g = g * light / 255, b = b * light / 255;
            // Grid lines win over diagonals. Adding height * grid keeps x - y non-negative, so %
            // gives a true remainder.
            if (x % grid == 0 || y % grid == 0)
                r = g = b = 255;
            else if ((x + y) % grid == 0 || (x - y + height * grid) % grid == 0)
                r = g = b = 0;
            p[0] = static_cast<std::uint8_t>(b);
            p[1] = static_cast<std::uint8_t>(g);
            p[2] = static_cast<std::uint8_t>(r);
        }
    }
    return dib;
}

} // namespace tapetra
