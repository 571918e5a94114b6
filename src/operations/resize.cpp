// Resampling in fixed point with 10 fraction bits.
//
// Steps: stepX = W * 1024 div newW, stepY = H * 1024 div newH; new column c
// reads old column (c * stepX) shr 10. Rows: 1-bit pictures count them from
// the top, the others in storage order from the bottom, so that new stored
// row r reads old stored row (r * stepY) shr 10.
//
// Bilinear (24 bits, interpolate, neither side smaller): px = c * stepX,
// x0 = px shr 10, fx = px mod 1024, x1 = min(x0 + 1, W - 1), and likewise
// for the stored rows; per channel
//   top    = (P(x0, y0) (1024 - fx) + P(x1, y0) fx) shr 10
//   bottom = (P(x0, y1) (1024 - fx) + P(x1, y1) fx) shr 10
//   value  = (top (1024 - fy) + bottom fy) shr 10.
// The weights add up to 1024, so a flat area keeps its value exactly (with
// 1023 - f and f each pass lost one level and white came out as 253).
#include "geometry.h"
#include "picture_rows.h"
#include "pixel_passes.h"
#include "row_bands.h"

#include "raster/picture/rastra.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tapetra {

namespace {

struct Steps {
    std::int64_t x, y;
};

// Old stored row (from the bottom) read by new stored row r.
inline int OldStoredRow(int r, const Steps& steps) { return static_cast<int>((r * steps.y) >> 10); }

inline const std::uint8_t* StoredRow(const TDib& dib, int r)
{
    return dib.Bits + static_cast<std::ptrdiff_t>(r) * dib.Stride;
}

void NearestRows(const TDib& src, const TDib& dst, const Steps& steps, const std::vector<int>& columns,
                 int begin, int end)
{
    const int bits = DibBitCount(src);
    const int w = DibWidth(src), h = DibHeight(src);
    const int newW = DibWidth(dst), newH = DibHeight(dst);
    std::vector<std::uint8_t> oldCells(bits < 8 ? static_cast<std::size_t>(w) : 0);
    std::vector<std::uint8_t> newCells(bits < 8 ? static_cast<std::size_t>(newW) : 0);
    int lastOld = -1; // the old row the previous new row of this band was made from
    std::uint8_t* lastOut = nullptr;
    for (int y = begin; y < end; ++y) {
        // The old row, counted from the top.
        const int old = bits == 1 ? static_cast<int>((y * steps.y) >> 10)
                                  : h - 1 - OldStoredRow(newH - 1 - y, steps);
        std::uint8_t* out = DibRow(dst, y);
        if (old == lastOld) {
            std::memcpy(out, lastOut, static_cast<std::size_t>(dst.Stride));
            continue;
        }
        const std::uint8_t* in = DibRow(src, old);
        if (bits == 24) {
            for (int c = 0; c < newW; ++c, out += 3) {
                const std::uint8_t* p = in + 3 * columns[static_cast<std::size_t>(c)];
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
            }
        } else if (bits == 8) {
            for (int c = 0; c < newW; ++c)
                out[c] = in[columns[static_cast<std::size_t>(c)]];
        } else {
            ops::UnpackIndices(in, bits, 0, w, oldCells.data());
            for (int c = 0; c < newW; ++c)
                newCells[static_cast<std::size_t>(c)] = oldCells[static_cast<std::size_t>(columns[static_cast<std::size_t>(c)])];
            ops::PackIndices(newCells.data(), bits, 0, newW, out);
        }
        lastOld = old;
        lastOut = DibRow(dst, y);
    }
}

// One old stored row interpolated across: the "top" or "bottom" of the
// formula for every new column.
struct AcrossRow {
    int row = -1;
    std::vector<std::uint8_t> values;
};

struct Columns {
    std::vector<int> at0, at1; // byte offsets of x0 and x1
    std::vector<int> fx;
};

void Across(const std::uint8_t* in, const Columns& cols, std::uint8_t* out, int newW)
{
    for (int c = 0; c < newW; ++c, out += 3) {
        const std::uint8_t* p0 = in + cols.at0[static_cast<std::size_t>(c)];
        const std::uint8_t* p1 = in + cols.at1[static_cast<std::size_t>(c)];
        const int f = cols.fx[static_cast<std::size_t>(c)];
        const int g = 1024 - f;
        out[0] = static_cast<std::uint8_t>((p0[0] * g + p1[0] * f) >> 10);
        out[1] = static_cast<std::uint8_t>((p0[1] * g + p1[1] * f) >> 10);
        out[2] = static_cast<std::uint8_t>((p0[2] * g + p1[2] * f) >> 10);
    }
}

void BilinearRows(const TDib& src, const TDib& dst, const Steps& steps, const Columns& cols, int begin, int end)
{
    const int h = DibHeight(src);
    const int newW = DibWidth(dst), newH = DibHeight(dst);
    AcrossRow slots[2];
    for (AcrossRow& s : slots)
        s.values.resize(static_cast<std::size_t>(newW) * 3);
    auto find = [&](int r) -> AcrossRow* {
        for (AcrossRow& s : slots)
            if (s.row == r)
                return &s;
        return nullptr;
    };
    auto make = [&](int r, AcrossRow* slot) {
        Across(StoredRow(src, r), cols, slot->values.data(), newW);
        slot->row = r;
        return slot;
    };
    for (int y = begin; y < end; ++y) {
        const int r = newH - 1 - y; // stored row of the new picture
        const std::int64_t py = r * steps.y;
        const int y0 = static_cast<int>(py >> 10);
        const int y1 = std::min(y0 + 1, h - 1);
        const int fy = static_cast<int>(py & 1023);
        const int gy = 1024 - fy;
        // Each old row is interpolated across once while consecutive new
        // rows need it.
        AcrossRow* t = find(y0);
        AcrossRow* b = find(y1);
        if (!t)
            t = make(y0, b == &slots[0] ? &slots[1] : &slots[0]);
        if (!b)
            b = y1 == y0 ? t : make(y1, t == &slots[0] ? &slots[1] : &slots[0]);
        const std::uint8_t* top = t->values.data();
        const std::uint8_t* bottom = b->values.data();
        std::uint8_t* out = DibRow(dst, y);
        const int n = newW * 3;
        if (fy == 0) {
            std::memcpy(out, top, static_cast<std::size_t>(n));
            continue;
        }
        for (int i = 0; i < n; ++i)
            out[i] = static_cast<std::uint8_t>((top[i] * gy + bottom[i] * fy) >> 10);
    }
}

} // namespace

TDib Resize(const TDib& src, int newWidth, int newHeight, bool interpolate, const ProgressFn& progress)
{
    if (!ops::Usable(src, nullptr) || newWidth < 1 || newHeight < 1 || newWidth > kMaxDibSide ||
        newHeight > kMaxDibSide)
        return {};
    const int w = DibWidth(src), h = DibHeight(src);
    TDib dst = ops::NewPictureLike(src, newWidth, newHeight);
    if (!dst.Bits)
        return dst;
    ops::ProgressBracket bracket(progress);
    const Steps steps{std::int64_t{w} * 1024 / newWidth, std::int64_t{h} * 1024 / newHeight};

    const bool bilinear = interpolate && DibBitCount(src) == 24 && newWidth >= w && newHeight >= h;
    if (bilinear) {
        Columns cols;
        for (int c = 0; c < newWidth; ++c) {
            const std::int64_t px = c * steps.x;
            const int x0 = static_cast<int>(px >> 10);
            cols.at0.push_back(3 * x0);
            cols.at1.push_back(3 * std::min(x0 + 1, w - 1));
            cols.fx.push_back(static_cast<int>(px & 1023));
        }
        const bool done = ops::ForBands(
            newHeight, progress, [&](int begin, int end) { BilinearRows(src, dst, steps, cols, begin, end); });
        return done ? dst : TDib{};
    }
    std::vector<int> columns(static_cast<std::size_t>(newWidth));
    for (int c = 0; c < newWidth; ++c)
        columns[static_cast<std::size_t>(c)] = static_cast<int>((c * steps.x) >> 10);
    const bool done = ops::ForBands(
        newHeight, progress, [&](int begin, int end) { NearestRows(src, dst, steps, columns, begin, end); });
    return done ? dst : TDib{};
}

} // namespace tapetra
