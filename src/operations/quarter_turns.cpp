// Quarter and half turns into a new picture.
//
// A quarter turn makes each new row out of one old column. 8- and 24-bit
// pictures are turned in square tiles, so that the old rows a tile reads stay
// in the cache; 1- and 4-bit pictures in strips of new rows, for which every
// old row is unpacked once.
#include "geometry.h"
#include "picture_rows.h"
#include "pixel_passes.h"
#include "row_bands.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tapetra {

namespace {

constexpr int kTile = 32;  // pixels on a side of the tiles of 8- and 24-bit turns
constexpr int kStrip = 64; // new rows per strip of 1- and 4-bit turns

// Where new pixel (i, j) of a quarter turn comes from: old column col(j) and
// old row row(i).
struct QuarterTurn {
    bool clockwise;
    int w, h; // of the old picture
    int col(int j) const { return clockwise ? j : w - 1 - j; }
    int row(int i) const { return clockwise ? h - 1 - i : i; }
};

template <int Bytes>
void TurnTiles(const TDib& src, const TDib& dst, const QuarterTurn& turn, int rowBegin, int rowEnd)
{
    const int newWidth = turn.h;
    std::vector<const std::uint8_t*> oldRows(static_cast<std::size_t>(newWidth));
    for (int i = 0; i < newWidth; ++i)
        oldRows[static_cast<std::size_t>(i)] = DibRow(src, turn.row(i));
    for (int j0 = rowBegin; j0 < rowEnd; j0 += kTile) {
        const int j1 = std::min(rowEnd, j0 + kTile);
        for (int i0 = 0; i0 < newWidth; i0 += kTile) {
            const int i1 = std::min(newWidth, i0 + kTile);
            for (int j = j0; j < j1; ++j) {
                std::uint8_t* out = DibRow(dst, j) + static_cast<std::ptrdiff_t>(i0) * Bytes;
                const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(turn.col(j)) * Bytes;
                for (int i = i0; i < i1; ++i, out += Bytes) {
                    const std::uint8_t* p = oldRows[static_cast<std::size_t>(i)] + at;
                    if constexpr (Bytes == 3) {
                        out[0] = p[0];
                        out[1] = p[1];
                        out[2] = p[2];
                    } else {
                        out[0] = p[0];
                    }
                }
            }
        }
    }
}

void TurnStrips(const TDib& src, const TDib& dst, const QuarterTurn& turn, int rowBegin, int rowEnd)
{
    const int bits = DibBitCount(src);
    const int newWidth = turn.h;
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(kStrip) * static_cast<std::size_t>(newWidth));
    std::vector<std::uint8_t> oldCells(kStrip);
    for (int j0 = rowBegin; j0 < rowEnd; j0 += kStrip) {
        const int n = std::min(rowEnd - j0, kStrip);
        // The old columns of new rows j0 … j0 + n - 1 are consecutive.
        const int lo = std::min(turn.col(j0), turn.col(j0 + n - 1));
        for (int i = 0; i < newWidth; ++i) {
            ops::UnpackIndices(DibRow(src, turn.row(i)), bits, lo, n, oldCells.data());
            for (int k = 0; k < n; ++k)
                strip[static_cast<std::size_t>(k) * static_cast<std::size_t>(newWidth) + static_cast<std::size_t>(i)] =
                    oldCells[static_cast<std::size_t>(turn.col(j0 + k) - lo)];
        }
        for (int k = 0; k < n; ++k)
            ops::PackIndices(strip.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(newWidth), bits, 0,
                             newWidth, DibRow(dst, j0 + k));
    }
}

TDib QuarterTurnOf(const TDib& src, bool clockwise, const ProgressFn& progress)
{
    if (!ops::Usable(src, nullptr))
        return {};
    const QuarterTurn turn{clockwise, DibWidth(src), DibHeight(src)};
    TDib dst = ops::NewPictureLike(src, turn.h, turn.w);
    if (!dst.Bits)
        return dst;
    std::swap(dst.Info->bmiHeader.biXPelsPerMeter, dst.Info->bmiHeader.biYPelsPerMeter);
    ops::ProgressBracket bracket(progress);
    const int bits = DibBitCount(src);
    ops::ForBands(
        turn.w, progress,
        [&](int begin, int end) {
            if (bits == 24)
                TurnTiles<3>(src, dst, turn, begin, end);
            else if (bits == 8)
                TurnTiles<1>(src, dst, turn, begin, end);
            else
                TurnStrips(src, dst, turn, begin, end);
        },
        kTile);
    return dst;
}

} // namespace

TDib RotLeft(const TDib& src, const ProgressFn& progress) { return QuarterTurnOf(src, false, progress); }

TDib RotRight(const TDib& src, const ProgressFn& progress) { return QuarterTurnOf(src, true, progress); }

TDib Rot180(const TDib& src, const ProgressFn& progress)
{
    if (!ops::Usable(src, nullptr))
        return {};
    const int w = DibWidth(src);
    const int h = DibHeight(src);
    TDib dst = ops::NewPictureLike(src, w, h);
    if (!dst.Bits)
        return dst;
    ops::ProgressBracket bracket(progress);
    const int bits = DibBitCount(src);
    ops::ForBands(h, progress, [&](int begin, int end) {
        std::vector<std::uint8_t> cells(bits < 8 ? static_cast<std::size_t>(w) : 0);
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* in = DibRow(src, h - 1 - y);
            std::uint8_t* out = DibRow(dst, y);
            if (bits == 24) {
                const std::uint8_t* p = in + 3 * (w - 1);
                for (int x = 0; x < w; ++x, p -= 3, out += 3) {
                    out[0] = p[0];
                    out[1] = p[1];
                    out[2] = p[2];
                }
            } else if (bits == 8) {
                std::reverse_copy(in, in + w, out);
            } else {
                ops::UnpackIndices(in, bits, 0, w, cells.data());
                std::reverse(cells.begin(), cells.end());
                ops::PackIndices(cells.data(), bits, 0, w, out);
            }
        }
    });
    return dst;
}

} // namespace tapetra
