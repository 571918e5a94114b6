// Quarter and half turns into a new picture.
//
// A quarter turn makes each new row out of one old column. 8- and 24-bit
// pictures are turned in tiles of 256 new rows by 16 new columns: a tile
// reads 16 old rows, a few cache lines each, which are fetched ahead while
// the tile before is worked on. 1- and 4-bit pictures are turned in strips
// of new rows, for which every old row is unpacked once.
#include "geometry.h"
#include "picture_rows.h"
#include "pixel_passes.h"
#include "quarter_turn_sse.h"
#include "row_bands.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tapetra {

namespace {

constexpr int kTileRows = 256;   // new rows (old columns) per tile of 8- and 24-bit turns
constexpr int kTileColumns = 16; // new columns (old rows) per tile
// The 24-bit tiles in SSE registers move 4 x 4 blocks; they are fastest with
// wider, shorter tiles (measured on 6000 x 4000 pictures).
constexpr int kSseTileRows = 32;
constexpr int kSseTileColumns = 256;
constexpr int kStrip = 64; // new rows per strip of 1- and 4-bit turns

// Where new pixel (i, j) of a quarter turn comes from: old column col(j) and
// old row row(i).
struct QuarterTurn {
    bool clockwise;
    int w, h; // of the old picture
    int col(int j) const { return clockwise ? j : w - 1 - j; }
    int row(int i) const { return clockwise ? h - 1 - i : i; }
};

// The old pixel of new pixel (i0, j) and the step to that of (i0 + 1, j):
// successive new columns read successive old rows, one stride apart.
struct Column {
    const std::uint8_t* first;
    std::ptrdiff_t step;
};

inline Column OldColumn(const TDib& src, const QuarterTurn& turn, int i0, int j, int bytes)
{
    return {DibRow(src, turn.row(i0)) + static_cast<std::ptrdiff_t>(turn.col(j)) * bytes,
            turn.clockwise ? src.Stride : -static_cast<std::ptrdiff_t>(src.Stride)};
}

// Asks for the old rows of new columns i0 … i1 - 1, bytes `from` … `from` +
// `span` - 1 of each, to be brought into the cache.
void FetchAhead(const TDib& src, const QuarterTurn& turn, int i0, int i1, std::ptrdiff_t from, std::ptrdiff_t span)
{
    for (int i = i0; i < i1; ++i) {
        const std::uint8_t* row = DibRow(src, turn.row(i)) + from;
        for (std::ptrdiff_t b = 0; b < span; b += 64)
            __builtin_prefetch(row + b);
        __builtin_prefetch(row + span - 1);
    }
}

// 24-bit pixels move as four bytes at a time, each store running one byte
// into the next pixel, which is written after it. Only the last pixel of a
// new row (which has nothing after it in the row) and the old column W - 1
// (whose fourth byte may lie past the end of the pixels) move as three bytes.
template <int Bytes>
void TurnTiles(const TDib& src, const TDib& dst, const QuarterTurn& turn, int rowBegin, int rowEnd)
{
    const int newWidth = turn.h;
    if constexpr (Bytes == 3) {
        if (ops::QuarterTurnSseAvailable()) {
            for (int j0 = rowBegin; j0 < rowEnd; j0 += kSseTileRows) {
                const int j1 = std::min(rowEnd, j0 + kSseTileRows);
                for (int i0 = 0; i0 < newWidth; i0 += kSseTileColumns)
                    ops::TurnTile24Sse(src, dst, turn.clockwise, j0, j1, i0, std::min(newWidth, i0 + kSseTileColumns));
            }
            return;
        }
    }
    for (int j0 = rowBegin; j0 < rowEnd; j0 += kTileRows) {
        const int j1 = std::min(rowEnd, j0 + kTileRows);
        const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(std::min(turn.col(j0), turn.col(j1 - 1))) * Bytes;
        const std::ptrdiff_t span = static_cast<std::ptrdiff_t>(j1 - j0) * Bytes;
        for (int i0 = 0; i0 < newWidth; i0 += kTileColumns) {
            const int i1 = std::min(newWidth, i0 + kTileColumns);
            FetchAhead(src, turn, i1, std::min(newWidth, i1 + kTileColumns), from, span);
            for (int j = j0; j < j1; ++j) {
                const Column c = OldColumn(src, turn, i0, j, Bytes);
                const std::uint8_t* p = c.first;
                std::uint8_t* out = DibRow(dst, j) + static_cast<std::ptrdiff_t>(i0) * Bytes;
                if constexpr (Bytes == 1) {
                    for (int i = i0; i < i1; ++i, p += c.step)
                        *out++ = *p;
                } else {
                    int wide = i1 - i0; // pixels moved as four bytes
                    if (turn.col(j) == turn.w - 1)
                        wide = 0;
                    else if (i1 == newWidth)
                        --wide;
                    for (int i = 0; i < wide; ++i, p += c.step, out += 3) {
                        std::uint32_t v;
                        std::memcpy(&v, p, 4);
                        std::memcpy(out, &v, 4);
                    }
                    for (int i = wide; i < i1 - i0; ++i, p += c.step, out += 3) {
                        out[0] = p[0];
                        out[1] = p[1];
                        out[2] = p[2];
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
    const bool done = ops::ForBands(
        turn.w, progress,
        [&](int begin, int end) {
            if (bits == 24)
                TurnTiles<3>(src, dst, turn, begin, end);
            else if (bits == 8)
                TurnTiles<1>(src, dst, turn, begin, end);
            else
                TurnStrips(src, dst, turn, begin, end);
        },
        kTileColumns);
    return done ? dst : TDib{};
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
    const bool done = ops::ForBands(h, progress, [&](int begin, int end) {
        std::vector<std::uint8_t> cells(bits < 8 ? static_cast<std::size_t>(w) : 0);
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* in = DibRow(src, h - 1 - y);
            std::uint8_t* out = DibRow(dst, y);
            if (bits == 24) {
                // Four bytes at a time as in the quarter turns; the first old
                // pixel read (the row's last) and the last new pixel written
                // move as three.
                const std::uint8_t* p = in + 3 * (w - 1);
                auto three = [](std::uint8_t* o, const std::uint8_t* q) {
                    o[0] = q[0];
                    o[1] = q[1];
                    o[2] = q[2];
                };
                three(out, p);
                for (int x = 1; x < w - 1; ++x) {
                    p -= 3;
                    out += 3;
                    std::uint32_t v;
                    std::memcpy(&v, p, 4);
                    std::memcpy(out, &v, 4);
                }
                if (w > 1)
                    three(out + 3, in);
            } else if (bits == 8) {
                std::reverse_copy(in, in + w, out);
            } else {
                ops::UnpackIndices(in, bits, 0, w, cells.data());
                std::reverse(cells.begin(), cells.end());
                ops::PackIndices(cells.data(), bits, 0, w, out);
            }
        }
    });
    return done ? dst : TDib{};
}

} // namespace tapetra
