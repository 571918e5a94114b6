/*
 * Builds the pure hue colour from six 256-step segments, then blends it toward grey by saturation
 * and toward white or black by lightness.
 */
#include "hsl.h"

#include <algorithm>

namespace tapetra {

Rgb HSLtoRGB(int hue, int sat, int light)
{
    hue = std::clamp(hue, 0, 255);
    sat = std::clamp(sat, 0, 255);
    light = std::clamp(light, 0, 255);

    // The pure colour: six segments of 256 steps round the circle.
    const int h = hue * 1535 / 255;
    int c[3]; // red, green, blue
    if (h < 256) {
        c[0] = 255, c[1] = h, c[2] = 0;
    } else if (h < 512) {
        c[0] = 511 - h, c[1] = 255, c[2] = 0;
    } else if (h < 768) {
        c[0] = 0, c[1] = 255, c[2] = h - 512;
    } else if (h < 1024) {
        c[0] = 0, c[1] = 1023 - h, c[2] = 255;
    } else if (h < 1280) {
        c[0] = h - 1024, c[1] = 0, c[2] = 255;
    } else {
        c[0] = 255, c[1] = 0, c[2] = 1535 - h;
    }

    for (int& v : c) {
        v = (v * sat + (255 - sat) * 128) / 255;
        // Lightness 255 adds all of 255 - v, so each channel reaches 255; lightness 0 subtracts v
        // * 127 >> 7, so 255 drops to 2.
        if (light > 127)
            v += ((255 - v) * (light - 127)) >> 7;
        else if (light < 127)
            v -= (v * (127 - light)) >> 7;
    }
    return Rgb{static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2])};
}

} // namespace tapetra
