// Mirroring in place, whole rows at a time.
#include "geometry.h"
#include "picture_rows.h"
#include "pixel_passes.h"
#include "row_bands.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tapetra {

namespace {

// Swaps 3-byte pixels from both ends toward the middle until the pointers meet or cross: for w =
// 5, pixels 0 and 4, then 1 and 3 change places, and pixel 2 stays.
void Reverse24(std::uint8_t* row, int w)
{
    std::uint8_t* a = row;
    std::uint8_t* b = row + 3 * (w - 1);
    for (; a < b; a += 3, b -= 3) {
        std::swap(a[0], b[0]);
        std::swap(a[1], b[1]);
        std::swap(a[2], b[2]);
    }
}

} // namespace

OpStatus FlipH(TDib& dib, const ProgressFn& progress)
{
    if (!ops::Usable(dib, nullptr))
        return OpStatus::BadInput;
    ops::ProgressBracket bracket(progress);
    const int w = DibWidth(dib);
    const int bits = DibBitCount(dib);
    const bool done = ops::ForBands(DibHeight(dib), progress, [&](int begin, int end) {
        // One index byte per pixel, only for depths below 8, allocated once per band. Reversing
        // packed bytes would not do, since several pixels share a byte, so the row is unpacked,
        // reversed and packed again.
        std::vector<std::uint8_t> cells(bits < 8 ? static_cast<std::size_t>(w) : 0);
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = DibRow(dib, y);
            if (bits == 24) {
                Reverse24(row, w);
            } else if (bits == 8) {
                std::reverse(row, row + w);
            } else {
                ops::UnpackIndices(row, bits, 0, w, cells.data());
                std::reverse(cells.begin(), cells.end());
                ops::PackIndices(cells.data(), bits, 0, w, row);
            }
        }
    });
    return done ? OpStatus::Done : OpStatus::NoMemory;
}

OpStatus FlipV(TDib& dib, const ProgressFn& progress)
{
    if (!ops::Usable(dib, nullptr))
        return OpStatus::BadInput;
    ops::ProgressBracket bracket(progress);
    const int h = DibHeight(dib);
    // The whole stride is swapped, padding included, so each row moves as one block.
    const auto bytes = static_cast<std::size_t>(dib.Stride);
    // Row y swaps with row h - 1 - y; the middle row of an odd height stays.
    const bool done = ops::ForBands(h / 2, progress, [&](int begin, int end) {
        // Each band has its own swap buffer, so bands can run at the same time; the row pairs of
        // different bands never overlap.
        std::vector<std::uint8_t> swap(bytes);
        for (int y = begin; y < end; ++y) {
            std::uint8_t* a = DibRow(dib, y);
            std::uint8_t* b = DibRow(dib, h - 1 - y);
            std::memcpy(swap.data(), a, bytes);
            std::memcpy(a, b, bytes);
            std::memcpy(b, swap.data(), bytes);
        }
    });
    return done ? OpStatus::Done : OpStatus::NoMemory;
}

} // namespace tapetra
