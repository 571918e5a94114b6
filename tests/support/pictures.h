// Small pictures for tests, built pixel by pixel.
#pragma once

#include "raster/picture/rastra.h"

#include <functional>

namespace tapetra::test {

// A picture whose pixel (x, y) gets value(x, y) (a colour value as setpixel takes it).
inline TDib MakePicture(int w, int h, int bits, const std::function<std::uint32_t(int, int)>& value)
{
    TDib dib;
    newdib(dib, w, h, bits, nullptr, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setpixel(dib, x, y, value(x, y));
    return dib;
}

// A 24-bit picture whose pixel encodes its own position: red = x, green = y.
inline TDib PositionPicture(int w, int h)
{
    return MakePicture(w, h, 24, [](int x, int y) { return RGB(x, y, 77); });
}

// A white 24-bit page.
inline TDib WhitePage(int w, int h)
{
    return MakePicture(w, h, 24, [](int, int) { return RGB(255, 255, 255); });
}

} // namespace tapetra::test
