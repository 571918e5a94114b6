// Pictures and comparisons for the picture-file tests.
#pragma once

#include "raster/picture/rastra.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tapetra::test {

// A smooth 24-bit picture with some edges: what JPEG and JPEG 2000 are made for.
inline TDib Photo(int w, int h)
{
    return MakePicture(w, h, 24, [w, h](int x, int y) {
        const int r = x * 255 / (w > 1 ? w - 1 : 1);
        const int g = y * 255 / (h > 1 ? h - 1 : 1);
        const int b = ((x / 16 + y / 16) % 2) ? 200 : 60;
        return RGB(r, g, b);
    });
}

// Every pixel a different-looking colour: a hard case that lossless formats
// must still keep exactly.
inline TDib Noise24(int w, int h, std::uint32_t seed = 1)
{
    std::uint32_t s = seed * 2654435761u + 1;
    return MakePicture(w, h, 24, [&s](int, int) {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    });
}

// A palette picture with a made-up palette of 2^bits colours and indices that
// use all of them.
inline TDib PalettePicture(int w, int h, int bits, std::uint32_t seed = 7)
{
    TDib dib;
    newdib(dib, w, h, bits, nullptr, 0);
    const int n = 1 << bits;
    std::uint32_t s = seed;
    for (int i = 0; i < n; ++i) {
        s = s * 1664525u + 1013904223u;
        dib.Info->bmiColors[i] = RGBQUAD{static_cast<std::uint8_t>(s >> 8), static_cast<std::uint8_t>(s >> 16),
                                         static_cast<std::uint8_t>(s >> 24), 0};
    }
    SyncLogPalFromColorTable(dib);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            setpixel(dib, x, y, ((s >> 12) + static_cast<std::uint32_t>(x + y)) % static_cast<std::uint32_t>(n));
        }
    return dib;
}

// A palette picture whose palette is the grey ramp of its depth.
inline TDib GreyPicture(int w, int h, int bits)
{
    TDib dib;
    newdib(dib, w, h, bits, nullptr, 0);
    const int n = 1 << bits;
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 255 / (n - 1));
        dib.Info->bmiColors[i] = RGBQUAD{v, v, v, 0};
    }
    SyncLogPalFromColorTable(dib);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setpixel(dib, x, y, static_cast<std::uint32_t>((x * 7 + y * 3) % n));
    return dib;
}

// Same size, depth, colour table and pixel values.
inline void ExpectSamePicture(const TDib& expected, const TDib& actual, const std::string& what = {})
{
    ASSERT_NE(actual.Bits, nullptr) << what;
    ASSERT_EQ(DibWidth(actual), DibWidth(expected)) << what;
    ASSERT_EQ(DibHeight(actual), DibHeight(expected)) << what;
    ASSERT_EQ(DibBitCount(actual), DibBitCount(expected)) << what;
    if (DibBitCount(expected) <= 8) {
        const int n = DibColors(expected);
        for (int i = 0; i < n; ++i) {
            const RGBQUAD& a = expected.Info->bmiColors[i];
            const RGBQUAD& b = actual.Info->bmiColors[i];
            ASSERT_TRUE(a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue)
                << what << ": colour " << i;
            const PALETTEENTRY& e = actual.LogPal.palPalEntry[i];
            ASSERT_TRUE(e.peRed == b.rgbRed && e.peGreen == b.rgbGreen && e.peBlue == b.rgbBlue)
                << what << ": logical palette entry " << i << " out of step";
        }
    }
    for (int y = 0; y < DibHeight(expected); ++y)
        for (int x = 0; x < DibWidth(expected); ++x)
            ASSERT_EQ(getpixel(actual, x, y), getpixel(expected, x, y)) << what << " at " << x << "," << y;
}

} // namespace tapetra::test
