// New pictures that take a rectangle of the old one: the canvas size,
// borders, and the crop to the selection.
#include "geometry.h"
#include "picture_rows.h"
#include "pixel_passes.h"
#include "row_bands.h"
#include "selection.h"

#include "raster/picture/rastra.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tapetra {

// Places src in a newWidth x newHeight picture with its top-left corner at (left, top), and fills
// the rest with fill. A negative offset cuts off old columns or rows.
TDib NewCanvas(const TDib& src, int newWidth, int newHeight, int left, int top, COLORREF fill,
               const ProgressFn& progress)
{
    if (!ops::Usable(src, nullptr))
        return {};
    // If the new picture could not be made, it is returned as is, without Bits.
    TDib dst = ops::NewPictureLike(src, newWidth, newHeight);
    if (!dst.Bits)
        return dst;
    ops::ProgressBracket bracket(progress);
    const int w = DibWidth(src), h = DibHeight(src);
    const int bits = DibBitCount(src);
    const int cell = ops::CellBytes(src);
    const COLORREF value = ops::StorableValue(src, fill);
    // The new columns that show old pixels: x0 … x1 - 1, old column x - left.
    const int x0 = static_cast<int>(std::clamp<std::int64_t>(left, 0, newWidth));
    // Example: with old width 100, left -30 and new width 50, x0 = 0 and x1 = 50, so new column 0
    // shows old column 30.
    const int x1 = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{left} + w, 0, newWidth));

    const bool done = ops::ForBands(newHeight, progress, [&](int begin, int end) {
        // Pictures below 8 bits are built here at one byte per pixel and packed once per row. Each
        // band call makes its own buffer.
        std::vector<std::uint8_t> cells(bits < 8 ? static_cast<std::size_t>(newWidth) : 0);
        for (int y = begin; y < end; ++y) {
            std::uint8_t* out = bits >= 8 ? DibRow(dst, y) : cells.data();
            const std::int64_t old = std::int64_t{y} - top;
            // A row above or below the old picture, or a row with no overlapping columns, is
            // filled entirely.
            if (old < 0 || old >= h || x0 >= x1) {
                ops::FillCells(out, cell, newWidth, value);
            } else {
                ops::FillCells(out, cell, x0, value);
                const std::uint8_t* in = DibRow(src, static_cast<int>(old));
                if (bits >= 8)
                    std::memcpy(out + static_cast<std::ptrdiff_t>(x0) * cell,
                                in + (static_cast<std::ptrdiff_t>(x0) - left) * cell,
                                static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(cell));
                else
                    ops::UnpackIndices(in, bits, x0 - left, x1 - x0, out + x0);
                // newWidth - x1 is 0 when the old picture reaches the right edge.
                ops::FillCells(out + static_cast<std::ptrdiff_t>(x1) * cell, cell, newWidth - x1, value);
            }
            if (bits < 8)
                ops::PackIndices(cells.data(), bits, 0, newWidth, DibRow(dst, y));
        }
    });
    // When ForBands reports failure, an empty picture is returned rather than a partly written
    // one.
    return done ? dst : TDib{};
}

TDib AddBorders(const TDib& src, int top, int bottom, int right, int left, COLORREF background,
                const ProgressFn& progress)
{
    // Negative border widths are rejected, and the sums below are taken in 64 bits so the size
    // check cannot overflow.
    if (!ops::Usable(src, nullptr) || top < 0 || bottom < 0 || right < 0 || left < 0)
        return {};
    const std::int64_t w = std::int64_t{left} + DibWidth(src) + right;
    const std::int64_t h = std::int64_t{top} + DibHeight(src) + bottom;
    if (w > kMaxDibSide || h > kMaxDibSide)
        return {};
    // Borders are a larger canvas with the old picture at (left, top).
    return NewCanvas(src, static_cast<int>(w), static_cast<int>(h), left, top, background, progress);
}

TDib CropToSelection(const TDib& src, const TDib& mask, const ProgressFn& progress)
{
    if (!ops::Usable(src, &mask))
        return {};
    // An empty selection gives an empty picture.
    const std::optional<SelectionBox> box = FindSelectionBox(mask);
    if (!box)
        return {};
    // The box is inclusive, so minX == maxX gives a width of 1.
    const int w = box->maxX - box->minX + 1;
    const int h = box->maxY - box->minY + 1;
    TDib dst = ops::NewPictureLike(src, w, h);
    if (!dst.Bits)
        return dst;
    ops::ProgressBracket bracket(progress);
    const int bits = DibBitCount(src);
    const int cell = ops::CellBytes(src);
    const int maskWidth = DibWidth(mask);
    const bool done = ops::ForBands(h, progress, [&](int begin, int end) {
        std::vector<std::uint8_t> cells(bits < 8 ? static_cast<std::size_t>(w) : 0);
        std::vector<std::uint8_t> oldCells(bits < 8 ? static_cast<std::size_t>(w) : 0);
        for (int y = begin; y < end; ++y) {
            const int old = box->minY + y;
            const std::uint8_t* in = DibRow(src, old);
            std::uint8_t* out = bits >= 8 ? DibRow(dst, y) : cells.data();
            if (bits < 8) {
                // Each low-depth row starts at index 0, so pixels in the box outside the selection
                // get index 0.
                std::fill(cells.begin(), cells.end(), 0);
                // The box part of the old row is unpacked once; the runs then copy from it by
                // offset from minX.
                ops::UnpackIndices(in, bits, box->minX, w, oldCells.data());
            }
            // Runs use old columns from the full mask row. Each run lies within the box, so from
            // stays in 0 … w - 1.
            ForEachSelectedRun(DibRow(mask, old), maskWidth, [&](int x, int n) {
                const int from = x - box->minX;
                if (bits >= 8)
                    std::memcpy(out + static_cast<std::ptrdiff_t>(from) * cell,
                                in + static_cast<std::ptrdiff_t>(x) * cell,
                                static_cast<std::size_t>(n) * static_cast<std::size_t>(cell));
                else
                    std::memcpy(out + from, oldCells.data() + from, static_cast<std::size_t>(n));
            });
            if (bits < 8)
                ops::PackIndices(cells.data(), bits, 0, w, DibRow(dst, y));
        }
    });
    return done ? dst : TDib{};
}

} // namespace tapetra
