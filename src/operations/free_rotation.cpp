// Rotation by a free angle, nearest pixel. Every new pixel is mapped back to
// the old picture on its own (no running sums), so each new row can be
// computed alone.
#include "geometry.h"
#include "picture_rows.h"
#include "pixel_passes.h"
#include "row_bands.h"

#include "raster/picture/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tapetra {

namespace {

// Rounds to nearest, ties to even, for |v| < 2^51: adding 1.5 * 2^52 leaves
// no fraction bits, so the addition itself rounds in the default mode. The
// same as RoundEven, without a library call per pixel.
inline double RoundNear(double v)
{
    constexpr double kShift = 6755399441055744.0;
    return (v + kShift) - kShift;
}

struct Size {
    int w, h;
};

// The extent of the four turned corners, 0 counted among the values.
Size TurnedSize(int w, int h, double c, double s)
{
    const int hw = w / 2, hh = h / 2;
    const double corners[4][2] = {{double(w - hw), double(-hh)},
                                  {double(w - hw), double(h - hh)},
                                  {double(-hw), double(h - hh)},
                                  {double(-hw), double(-hh)}};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const auto& p : corners) {
        const double x = RoundEven(p[0] * c - p[1] * s);
        const double y = RoundEven(p[0] * s + p[1] * c);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return {static_cast<int>(maxX - minX), static_cast<int>(maxY - minY)};
}

} // namespace

TDib DibRotxxx(const TDib& src, bool right, double angle, COLORREF background, const ProgressFn& progress)
{
    if (!ops::Usable(src, nullptr) || !std::isfinite(angle))
        return {};
    const double theta = (right ? -angle : angle) * std::numbers::pi / 180.0;
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    const int w = DibWidth(src);
    const int h = DibHeight(src);
    const Size size = TurnedSize(w, h, c, s);
    TDib dst = ops::NewPictureLike(src, size.w, size.h);
    if (!dst.Bits)
        return dst;

    ops::ProgressBracket bracket(progress);
    const int bits = DibBitCount(src);
    const int cell = ops::CellBytes(src);
    std::uint8_t fill[3];
    ops::FillCells(fill, cell, 1, ops::StorableValue(src, background));
    const int hw = w / 2, hh = h / 2;
    const int halfW = size.w / 2, halfH = size.h / 2;
    std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[static_cast<std::size_t>(y)] = DibRow(src, y);

    const bool done = ops::ForBands(size.h, progress, [&](int begin, int end) {
        std::vector<std::uint8_t> cells(static_cast<std::size_t>(size.w) * static_cast<std::size_t>(cell));
        for (int j = begin; j < end; ++j) {
            const double v = j - halfH;
            const double vs = v * s, vc = v * c;
            std::uint8_t* out = bits >= 8 ? DibRow(dst, j) : cells.data();
            for (int i = 0; i < size.w; ++i) {
                const double u = i - halfW;
                const auto sx = static_cast<long>(RoundNear(u * c - vs)) + hw;
                const auto sy = static_cast<long>(RoundNear(u * s + vc)) + hh;
                std::uint8_t* o = out + static_cast<std::ptrdiff_t>(i) * cell;
                if (sx < 0 || sx >= w || sy < 0 || sy >= h) {
                    o[0] = fill[0];
                    if (cell == 3) {
                        o[1] = fill[1];
                        o[2] = fill[2];
                    }
                    continue;
                }
                const std::uint8_t* row = rows[static_cast<std::size_t>(sy)];
                if (cell == 3) {
                    const std::uint8_t* p = row + 3 * sx;
                    o[0] = p[0];
                    o[1] = p[1];
                    o[2] = p[2];
                } else {
                    o[0] = ops::ReadIndex(row, bits, static_cast<int>(sx));
                }
            }
            if (bits < 8)
                ops::PackIndices(cells.data(), bits, 0, size.w, DibRow(dst, j));
        }
    });
    return done ? dst : TDib{};
}

} // namespace tapetra
