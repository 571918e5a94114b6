// Selection masks as the picture operations see them.
//
// A mask is a 1-bit picture of exactly the picture's size; a set bit (value 1)
// selects the pixel, whatever colours the mask's palette holds. Operations
// take it as a pointer: nullptr means everything is selected.
#pragma once

#include "raster/picture/tdib.h"

#include <cstdint>
#include <optional>

namespace tapetra {

// True when `mask` is absent or a 1-bit picture with pixels and the size of `dib`.
bool MaskFits(const TDib& dib, const TDib* mask);

// Makes a mask of the picture's size that selects every pixel whose colour
// is not black (0, 0, 0). Returns false, `mask` without pixels, when the
// picture has none or the mask cannot be allocated.
bool MaskFromPicture(const TDib& picture, TDib& mask);

// The inclusive bounding box of the selected pixels (SelMinX, SelMinY,
// SelMaxX, SelMaxY); nullopt when the mask selects nothing.
struct SelectionBox {
    int minX, minY, maxX, maxY;
};
std::optional<SelectionBox> FindSelectionBox(const TDib& mask);

// Calls fn(x, count) for every run of consecutive selected pixels in one mask
// row of `width` pixels, left to right. Whole mask bytes of 0x00 and 0xFF are
// taken at once; the bits beyond `width` in the last byte are never looked at.
template <class RunFn>
inline void ForEachSelectedRun(const std::uint8_t* maskRow, int width, RunFn&& fn)
{
    int runStart = -1;
    const int fullBytes = width >> 3;
    auto bit = [&](int x, bool on) {
        if (on) {
            if (runStart < 0)
                runStart = x;
        } else if (runStart >= 0) {
            fn(runStart, x - runStart);
            runStart = -1;
        }
    };
    for (int i = 0; i < fullBytes; ++i) {
        const std::uint8_t m = maskRow[i];
        if (m == 0xFF) {
            if (runStart < 0)
                runStart = i << 3;
        } else if (m == 0x00) {
            if (runStart >= 0) {
                fn(runStart, (i << 3) - runStart);
                runStart = -1;
            }
        } else {
            for (int b = 0; b < 8; ++b)
                bit((i << 3) + b, (m & (0x80 >> b)) != 0);
        }
    }
    const int rest = width & 7;
    if (rest != 0) {
        const std::uint8_t m = maskRow[fullBytes];
        for (int b = 0; b < rest; ++b)
            bit((fullBytes << 3) + b, (m & (0x80 >> b)) != 0);
    }
    if (runStart >= 0)
        fn(runStart, width - runStart);
}

} // namespace tapetra
