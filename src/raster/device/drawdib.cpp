#include "drawdib.h"

#include "raster/picture/rastra.h"
#include "raster/picture/rounding.h"
#include "raster/base/user_messages.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace tapetra {

DrawRect ClipDrawRect(int dibWidth, int dibHeight, DrawRect r)
{
    // Right edge.
    if (dibWidth < static_cast<std::int64_t>(r.srcX) + r.srcWidth && r.srcWidth != 0) {
        const std::int64_t w = static_cast<std::int64_t>(dibWidth) - r.srcX;
        r.destWidth = static_cast<int>(RoundDiv(static_cast<std::int64_t>(r.destWidth) * w, r.srcWidth));
        r.srcWidth = static_cast<int>(w);
    }
    // Bottom edge: only the height shrinks, the destination keeps its top.
    if (r.srcY < 0 && r.srcHeight != 0) {
        r.destHeight = static_cast<int>(
            RoundDiv(static_cast<std::int64_t>(r.destHeight) * (static_cast<std::int64_t>(r.srcHeight) + r.srcY),
                     r.srcHeight));
        r.srcHeight = r.srcHeight + r.srcY;
        r.srcY = 0;
    }
    // Top edge: the drawn part moves down to stay where it would have been.
    if (dibHeight < static_cast<std::int64_t>(r.srcY) + r.srcHeight && r.srcHeight != 0) {
        const std::int64_t h = static_cast<std::int64_t>(dibHeight) - r.srcY;
        const auto t = static_cast<int>(RoundDiv(static_cast<std::int64_t>(r.destHeight) * h, r.srcHeight));
        r.y = r.y + r.destHeight - t;
        r.destHeight = t;
        r.srcHeight = static_cast<int>(h);
    }
    // Left edge: the drawn part moves right.
    if (r.srcX < 0 && r.srcWidth != 0) {
        const auto t = static_cast<int>(RoundDiv(
            static_cast<std::int64_t>(r.destWidth) * (static_cast<std::int64_t>(r.srcX) + r.srcWidth), r.srcWidth));
        r.x = r.x + r.destWidth - t;
        r.destWidth = t;
        r.srcWidth = r.srcWidth + r.srcX;
        r.srcX = 0;
    }
    return r;
}

namespace {

// Column map of the row routines: for each destination column the source
// value map[i] = scale * (srcX + srcWidth * i div destWidth), plus the first
// and last column whose value lies within 0 .. limit - 1.
struct Span {
    int from = 0, to = 0; // from .. to - 1
    bool empty() const { return to <= from; }
};

struct ColumnMap {
    std::vector<int> map;
    int first = 0;
    int last = -1;
};

// Only the destination columns from0 .. to0 - 1 are mapped; map[k] belongs to
// column from0 + k.
ColumnMap makeColumnMap(int destWidth, int srcX, int srcWidth, int scale, std::int64_t limit, int from0, int to0)
{
    ColumnMap m;
    const int count = to0 - from0;
    m.map.resize(static_cast<std::size_t>(count));
    m.first = count;
    m.last = 0;
    for (int k = 0; k < count; ++k) {
        const std::int64_t i = from0 + k;
        const std::int64_t v = scale * (srcX + static_cast<std::int64_t>(srcWidth) * i / destWidth);
        m.map[static_cast<std::size_t>(k)] = static_cast<int>(v);
        if (v >= 0 && v < limit) {
            if (k < m.first)
                m.first = k;
            m.last = k;
        }
    }
    return m;
}

// Copies the mapped 3-byte pixels first..last of a source row into a row
// buffer. `next` (may be nullptr) is the source row needed next: it lies far
// away in memory, so it is fetched ahead while this row is copied.
void copyPixels24(const std::uint8_t* src, const std::uint8_t* next, const int* map, int first, int last,
                  std::uint8_t* dst, int rowBytes)
{
    // Whole 4-byte moves while the fourth byte is still inside the source row;
    // it is overwritten by the next pixel in the destination. The map rises,
    // so only the tail of the row needs the exact 3-byte move.
    int safeEnd = last; // [first, safeEnd) may use 4-byte moves
    while (safeEnd > first && map[safeEnd - 1] + 4 > rowBytes)
        --safeEnd;
    int i = first;
    std::uint8_t* out = dst + 3 * first;
    for (; i + 4 <= safeEnd; i += 4, out += 12) {
        if (next) {
            __builtin_prefetch(next + map[i]);
            __builtin_prefetch(next + map[i + 2]);
        }
        std::uint32_t a, b, c, d;
        std::memcpy(&a, src + map[i], 4);
        std::memcpy(&b, src + map[i + 1], 4);
        std::memcpy(&c, src + map[i + 2], 4);
        std::memcpy(&d, src + map[i + 3], 4);
        std::memcpy(out, &a, 4);
        std::memcpy(out + 3, &b, 4);
        std::memcpy(out + 6, &c, 4);
        std::memcpy(out + 9, &d, 4);
    }
    for (; i < safeEnd; ++i, out += 3) {
        std::uint32_t v;
        std::memcpy(&v, src + map[i], 4);
        std::memcpy(out, &v, 4);
    }
    for (; i <= last; ++i, out += 3)
        std::memcpy(out, src + map[i], 3);
}

// The shared walk of the row routines; `copy` fills the row buffer from a source row.
// Only the destination rows `rows` are drawn (the visible part), each row
// buffer `columns` wide starting at destination column `left`.
template <typename CopyRow>
void drawRows(Device& dc, int x, int y, int destHeight, const TDib& dib, int topRow, int srcHeight, TDib& rowDib,
              const Span& rows, const Span& columns, CopyRow copy)
{
    const std::int64_t height = DibHeight(dib);
    const std::int64_t maxOffset = (height - 1) * dib.Stride;
    std::int64_t previous = -1;
    for (int r = rows.from; r < rows.to; ++r) {
        const std::int64_t offset =
            (height - 1 - (topRow + static_cast<std::int64_t>(srcHeight) * r / destHeight)) * dib.Stride;
        if (offset < 0 || offset > maxOffset) {
            std::memset(rowDib.Bits, 0, static_cast<std::size_t>(rowDib.Stride));
            previous = -1; // the buffer no longer holds the previous row
        } else if (offset != previous) {
            const std::int64_t next =
                (height - 1 - (topRow + static_cast<std::int64_t>(srcHeight) * (r + 1) / destHeight)) * dib.Stride;
            const bool useNext = r + 1 < rows.to && next != offset && next >= 0 && next <= maxOffset;
            copy(dib.Bits + offset, useNext ? dib.Bits + next : nullptr);
            previous = offset;
        }
        dc.SetDIBitsToDevice(x + columns.from, y + r, columns.to - columns.from, 1, 0, 0, 0, 1, rowDib.Bits,
                             rowDib.Info, DIB_RGB_COLORS);
    }
}

// The destination rows and columns (relative to the destination's corner)
// that lie inside the device's clip box; empty spans when none does.
std::pair<Span, Span> visiblePart(const Device& dc, int x, int y, int destWidth, int destHeight)
{
    Span rows{0, destHeight}, columns{0, destWidth};
    if (const auto& box = dc.ClipBox()) {
        columns = {std::clamp(box->left - x, 0, destWidth), std::clamp(box->right - x, 0, destWidth)};
        rows = {std::clamp(box->top - y, 0, destHeight), std::clamp(box->bottom - y, 0, destHeight)};
        if (columns.to < columns.from)
            columns.to = columns.from;
        if (rows.to < rows.from)
            rows.to = rows.from;
    }
    return {rows, columns};
}

} // namespace

void DrawDibRows24(Device& dc, int x, int y, int destWidth, int destHeight, const TDib& dib, int srcX, int topRow,
                   int srcWidth, int srcHeight)
{
    if (destWidth <= 0 || destHeight <= 0 || !dib.Bits)
        return;
    const auto [rows, columns] = visiblePart(dc, x, y, destWidth, destHeight);
    if (rows.empty() || columns.empty())
        return;
    TDib rowDib;
    newdib(rowDib, columns.to - columns.from, 1, 24, nullptr, 0);
    if (!rowDib.Bits)
        return;
    const int rowBytes = 3 * DibWidth(dib);
    const ColumnMap m = makeColumnMap(destWidth, srcX, srcWidth, 3, rowBytes, columns.from, columns.to);
    drawRows(dc, x, y, destHeight, dib, topRow, srcHeight, rowDib, rows, columns,
             [&](const std::uint8_t* src, const std::uint8_t* next) {
                 if (m.first <= m.last)
                     copyPixels24(src, next, m.map.data(), m.first, m.last, rowDib.Bits, rowBytes);
             });
    deldib(rowDib);
}

void DrawDibRows8(Device& dc, int x, int y, int destWidth, int destHeight, const TDib& dib, int srcX, int topRow,
                  int srcWidth, int srcHeight)
{
    if (destWidth <= 0 || destHeight <= 0 || !dib.Bits)
        return;
    const auto [rows, columns] = visiblePart(dc, x, y, destWidth, destHeight);
    if (rows.empty() || columns.empty())
        return;
    TDib rowDib;
    newdib(rowDib, columns.to - columns.from, 1, 8, dib.Info, 256);
    if (!rowDib.Bits)
        return;
    const ColumnMap m = makeColumnMap(destWidth, srcX, srcWidth, 1, DibWidth(dib), columns.from, columns.to);
    drawRows(dc, x, y, destHeight, dib, topRow, srcHeight, rowDib, rows, columns,
             [&](const std::uint8_t* src, const std::uint8_t*) {
                 for (int i = m.first; i <= m.last; ++i)
                     rowDib.Bits[i] = src[m.map[static_cast<std::size_t>(i)]];
             });
    deldib(rowDib);
}

namespace {

// Nearest-neighbour copy of the source rectangle into a new picture of the
// destination size, for devices that take DIB bits but cannot stretch them.
// Rows count in memory order (from the bottom).
TDib scaledCopy(const TDib& dib, const DrawRect& r)
{
    const int bits = DibBitCount(dib);
    TDib copy;
    newdib(copy, r.destWidth, r.destHeight, bits, dib.Info, bits <= 8 ? TwoPower(bits) : 0);
    if (!copy.Bits)
        return copy;
    // A destination one pixel wide or high takes the middle of the source.
    auto pick = [](int span, int dest, int i) {
        return dest > 1 ? static_cast<int>(static_cast<std::int64_t>(span - 1) * i / (dest - 1)) : (span - 1) / 2;
    };
    const int height = DibHeight(dib);
    const int copyHeight = DibHeight(copy);
    for (int j = 0; j < r.destHeight; ++j) {
        const int sr = pick(r.srcHeight, r.destHeight, j) + r.srcY;
        if (sr < 0 || sr >= height)
            continue;
        const std::uint8_t* src = dib.Bits + static_cast<std::ptrdiff_t>(sr) * dib.Stride;
        std::uint8_t* dst = copy.Bits + static_cast<std::ptrdiff_t>(j) * copy.Stride;
        for (int i = 0; i < r.destWidth; ++i) {
            const int sc = pick(r.srcWidth, r.destWidth, i) + r.srcX;
            if (sc < 0 || sc >= DibWidth(dib))
                continue;
            switch (bits) {
            case 24:
                std::memcpy(dst + 3 * i, src + 3 * sc, 3);
                break;
            case 8:
                dst[i] = src[sc];
                break;
            case 4: {
                const unsigned v = (sc & 1) ? (src[sc >> 1] & 0x0Fu) : (src[sc >> 1] >> 4);
                dst[i >> 1] = static_cast<std::uint8_t>(dst[i >> 1] | ((i & 1) ? v : v << 4));
                break;
            }
            default: // 1-bit pixels go through the pixel calls, which count rows from the top
                setpixel(copy, i, copyHeight - 1 - j, getpixel(dib, sc, height - 1 - sr));
                break;
            }
        }
    }
    return copy;
}

// The device refused to stretch the bits: try a scaled copy set one to one,
// then a device bitmap of the whole picture stretched by the device.
void drawFallback(Device& dc, const TDib& dib, const DrawRect& r, bool canSetDib, std::uint32_t rop)
{
    if (canSetDib) {
        TDib copy = scaledCopy(dib, r);
        if (copy.Bits) {
            const int done = dc.SetDIBitsToDevice(r.x, r.y, r.destWidth, r.destHeight, 0, 0, 0, r.destHeight,
                                                  copy.Bits, copy.Info, DIB_RGB_COLORS);
            deldib(copy);
            if (done != 0)
                return;
        }
    }
    const int width = DibWidth(dib), height = DibHeight(dib);
    std::unique_ptr<DeviceBitmap> bitmap = dc.CreateCompatibleBitmap(width, height);
    if (!bitmap) {
        ShowMessage(kMsgNoBitmap);
        return;
    }
    if (!dc.SetDIBits(*bitmap, 0, height, dib.Bits, dib.Info, DIB_RGB_COLORS)) {
        ShowMessage(kMsgNoSetDIBits);
        return;
    }
    // A device bitmap counts its rows from the top.
    const int topRow = height - r.srcY - r.srcHeight;
    if (!dc.StretchBlt(r.x, r.y, r.destWidth, r.destHeight, *bitmap, r.srcX, topRow, r.srcWidth, r.srcHeight, rop))
        ShowMessage(kMsgNoStretchBlt);
}

} // namespace

void DrawDib(Device& dc, int x, int y, int destWidth, int destHeight, const TDib& dib, int srcX, int srcY,
             int srcWidth, int srcHeight, bool halftone, std::uint32_t rop, bool useOwnPalette,
             const PaletteHandle& palette)
{
    if (!dib.Bits || !dib.Info)
        return;
    const DeviceCaps caps = dc.Caps();
    const bool printer = caps.technology == Technology::RasterPrinter;
    dc.SetStretchBltMode(COLORONCOLOR);

    const DrawRect r = ClipDrawRect(DibWidth(dib), DibHeight(dib),
                                    {x, y, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight});
    if (r.destWidth <= 0 || r.destHeight <= 0 || r.srcWidth <= 0 || r.srcHeight <= 0)
        return; // nothing of the picture falls into the destination

    const PaletteHandle& chosen = useOwnPalette ? dib.PalHandle : palette;
    PaletteHandle previous;
    if (dib.HasPalette == 1) {
        previous = dc.SelectPalette(chosen, false);
        dc.RealizePalette();
    }

    const int bits = DibBitCount(dib);
    const int width = DibWidth(dib), height = DibHeight(dib);
    if (bits == 24 && ScreenDepth() <= 8 && halftone) {
        TDib copy;
        const bool reduced = r.destWidth < r.srcWidth || r.destHeight < r.srcHeight;
        if (reduced)
            DIBHalftoneDIBXY(copy, dib, static_cast<int>(RoundDiv(std::int64_t{width} * r.destWidth, r.srcWidth)),
                             static_cast<int>(RoundDiv(std::int64_t{height} * r.destHeight, r.srcHeight)));
        else
            DIBHalftoneDIB(copy, dib);
        PaletteHandle before = dc.SelectPalette(chosen, false);
        dc.RealizePalette();
        if (copy.Bits) {
            if (reduced) {
                const int sx = static_cast<int>(RoundDiv(std::int64_t{r.srcX} * DibWidth(copy), width));
                const int sy = static_cast<int>(RoundDiv(std::int64_t{r.srcY} * DibHeight(copy), height));
                dc.StretchDIBits(r.x, r.y, r.destWidth, r.destHeight, sx, sy, r.destWidth, r.destHeight, copy.Bits,
                                 copy.Info, DIB_RGB_COLORS, rop);
            } else {
                dc.StretchDIBits(r.x, r.y, r.destWidth, r.destHeight, r.srcX, r.srcY, r.srcWidth, r.srcHeight,
                                 copy.Bits, copy.Info, DIB_RGB_COLORS, rop);
            }
        }
        dc.SelectPalette(before, false);
        deldib(copy);
    } else if (bits == 24 && !printer) {
        DrawDibRows24(dc, r.x, r.y, r.destWidth, r.destHeight, dib, r.srcX, height - r.srcY - r.srcHeight,
                      r.srcWidth, r.srcHeight);
    } else if (bits == 8 && !printer) {
        DrawDibRows8(dc, r.x, r.y, r.destWidth, r.destHeight, dib, r.srcX, height - r.srcY - r.srcHeight,
                     r.srcWidth, r.srcHeight);
    } else {
        const bool canSetDib = (caps.rasterCaps & RC_DIBTODEV) != 0;
        const int result = dc.StretchDIBits(r.x, r.y, r.destWidth, r.destHeight, r.srcX, r.srcY, r.srcWidth,
                                            r.srcHeight, dib.Bits, dib.Info, DIB_RGB_COLORS, rop);
        if (result == GDI_ERROR)
            drawFallback(dc, dib, r, canSetDib, rop);
    }

    if (dib.HasPalette == 1)
        dc.SelectPalette(previous, false);
}

} // namespace tapetra
