// Deep copies, byte snapshots, masks and pseudo-random pictures for tests of
// the picture operations.
#pragma once

#include "raster/picture/rastra.h"

#include <cstring>
#include <functional>
#include <vector>

namespace tapetra::test {

// A copy with its own pixels, header, colour table and logical palette.
inline TDib DeepCopy(const TDib& dib)
{
    TDib out;
    newdib(out, DibWidth(dib), DibHeight(dib), DibBitCount(dib), dib.Info, dib.HasPalette ? 256 : 0);
    if (out.Bits) {
        std::memcpy(out.Bits, dib.Bits, DibImageSize(dib));
        out.LogPal = dib.LogPal;
        SyncPaletteFromLogPal(out);
    }
    return out;
}

inline std::vector<std::uint8_t> PixelBytes(const TDib& dib)
{
    return std::vector<std::uint8_t>(dib.Bits, dib.Bits + DibImageSize(dib));
}

// A 1-bit mask of w x h; selected(x, y) gives the value 1.
inline TDib MakeMask(int w, int h, const std::function<bool(int, int)>& selected)
{
    TDib mask;
    newdib(mask, w, h, 1, nullptr, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setpixel(mask, x, y, selected(x, y) ? 1 : 0);
    return mask;
}

// Reproducible noise: the same seed gives the same sequence.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    std::uint32_t next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(next()); }

private:
    std::uint32_t state_;
};

// A 24-bit picture of noise.
inline TDib NoisePicture(int w, int h, std::uint32_t seed)
{
    Noise n(seed);
    TDib dib;
    newdib(dib, w, h, 24, nullptr, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setpixel(dib, x, y, RGB(n.byte(), n.byte(), n.byte()));
    return dib;
}

} // namespace tapetra::test
