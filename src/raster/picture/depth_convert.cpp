/*
 * Makes new pictures of another depth and leaves the source untouched: a full copy, palette
 * indices widened to 4 or 8 bits, colours expanded to 24 bits through the colour table, or 24-bit
 * colours reduced to an 8-bit palette. ReduceTo8Bit picks the route. Palette pictures are widened,
 * and pictures with at most 256 distinct colours get an exact palette. All others go through a
 * 32×32×32 histogram, a median cut into at most 256 boxes and a nearest-colour map per cell. Each
 * path returns a picture without pixels when allocation fails.
 */
#include "depth_convert.h"

#include "dib_rows.h"
#include "nearest_colour.h"
#include "rastra.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <vector>

namespace tapetra {

TDib CopyDib(const TDib& dib)
{
    TDib out;
    if (!dib.Bits)
        return out;
    const int bits = DibBitCount(dib);
    // newdib is handed the source header block and, for 1-, 4- and 8-bit pictures, 2^bits colour
    // entries. 24-bit pictures pass 0.
    newdib(out, DibWidth(dib), DibHeight(dib), bits, dib.Info, bits <= 8 ? TwoPower(bits) : 0);
    if (!out.Bits)
        return out;
    std::memcpy(out.Bits, dib.Bits, DibImageSize(dib));
    out.Info->bmiHeader.biXPelsPerMeter = dib.Info->bmiHeader.biXPelsPerMeter;
    out.Info->bmiHeader.biYPelsPerMeter = dib.Info->bmiHeader.biYPelsPerMeter;
    // The logical palette is copied before SyncPaletteFromLogPal runs, so that call sees the
    // source's palette.
    out.LogPal = dib.LogPal;
    SyncPaletteFromLogPal(out);
    return out;
}

TDib ExpandTo24Bit(const TDib& dib)
{
    if (!dib.Bits)
        return {};
    if (DibBitCount(dib) == 24)
        return CopyDib(dib);
    TDib out;
    const int w = DibWidth(dib), h = DibHeight(dib);
    newdib(out, w, h, 24, nullptr, 0);
    if (!out.Bits)
        return out;
    // The identity column list makes expand convert every pixel of a row in order, through the
    // colour table for palette depths.
    const DibRows rows(dib.Bits, dib.Info);
    std::vector<int> columns(static_cast<std::size_t>(w));
    std::iota(columns.begin(), columns.end(), 0);
    for (int y = 0; y < h; ++y)
        rows.expand(DibRow(dib, y), columns.data(), w, DibRow(out, y));
    return out;
}

TDib WidenPalette(const TDib& dib, int bits)
{
    const int from = DibBitCount(dib);
    // 24-bit sources, and pictures already this deep or deeper, are copied unchanged.
    if (!dib.Bits || from >= bits || from > 8)
        return CopyDib(dib);
    TDib out;
    const int w = DibWidth(dib), h = DibHeight(dib);
    newdib(out, w, h, bits, dib.Info, TwoPower(from));
    if (!out.Bits)
        return out;
    // Entries beyond the source's colours stay black.
    for (int i = TwoPower(from); i < TwoPower(bits); ++i)
        out.Info->bmiColors[i] = RGBQUAD{0, 0, 0, 0};
    // This runs once the table is complete, including the black tail.
    SyncLogPalFromColorTable(out);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = DibRow(dib, y);
        std::uint8_t* dst = DibRow(out, y);
        for (int x = 0; x < w; ++x) {
            // Source pixels are read most significant bit or nibble first. In a 1-bit row, x = 10
            // is bit 5 of byte 1; in a 4-bit row, even x is the high nibble.
            const unsigned v = from == 1 ? (src[x >> 3] >> (7 - (x & 7))) & 1u
                                         : ((x & 1) ? (src[x >> 1] & 0x0Fu) : (src[x >> 1] >> 4));
            if (bits == 8)
                dst[x] = static_cast<std::uint8_t>(v);
            else
                dst[x >> 1] = static_cast<std::uint8_t>(dst[x >> 1] | ((x & 1) ? v : v << 4));
        }
    }
    return out;
}

bool HasGreyPalette(const TDib& dib)
{
    if (!dib.Bits || !dib.HasPalette)
        return false;
    const int n = std::min(DibColors(dib), 256);
    for (int i = 0; i < n; ++i) {
        const RGBQUAD& q = dib.Info->bmiColors[i];
        if (q.rgbRed != q.rgbGreen || q.rgbGreen != q.rgbBlue)
            return false;
    }
    return true;
}

namespace {

constexpr int kCells = 32 * 32 * 32; // 5 bits per channel

// Packs the top 5 bits of red, green and blue into a cell number laid out like Histogram::index.
// Bytes blue 16, green 128, red 255 give r 31, g 16, b 2 and cell 32258.
int cellOf(const std::uint8_t* bgr) { return ((bgr[2] >> 3) << 10) | ((bgr[1] >> 3) << 5) | (bgr[0] >> 3); }

// Collects up to 256 distinct colours; false when there are more.
bool distinctColours(const TDib& dib, std::vector<std::uint32_t>& colours)
{
    // One bit per 24-bit colour (2^24 bits in 262144 words) marks the colours already seen. A
    // colour is packed with blue in the low byte and red in the high byte.
    std::vector<std::uint64_t> seen((1u << 24) / 64, 0);
    const int w = DibWidth(dib), h = DibHeight(dib);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = DibRow(dib, y);
        for (int x = 0; x < w; ++x, p += 3) {
            const std::uint32_t c = p[0] | (p[1] << 8) | (p[2] << 16);
            std::uint64_t& word = seen[c >> 6];
            const std::uint64_t bit = std::uint64_t{1} << (c & 63);
            if (!(word & bit)) {
                word |= bit;
                // A 257th distinct colour stops the scan at once and reports failure.
                if (colours.size() == 256)
                    return false;
                colours.push_back(c);
            }
        }
    }
    return true;
}

// Ranges are in 5-bit cells, and count is the number of pixels the box holds once fit has run.
struct Box {
    int lo[3], hi[3]; // inclusive cell ranges per channel (0 = red, 1 = green, 2 = blue)
    std::uint64_t count = 0;
};

struct Histogram {
    // Each cell holds its pixel count and its sums of red, green and blue, in that order, so mean
    // colours can be taken later.
    std::vector<std::uint32_t> count = std::vector<std::uint32_t>(kCells, 0);
    std::vector<std::array<std::uint64_t, 3>> sum = std::vector<std::array<std::uint64_t, 3>>(kCells, {0, 0, 0});
    static int index(int r, int g, int b) { return (r << 10) | (g << 5) | b; }
};

// Shrinks a box to the cells that hold pixels and counts them.
void fit(Box& box, const Histogram& hist)
{
    // These start inverted so the first occupied cell sets both ends. A box with no pixels keeps
    // its old ranges and gets count 0.
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    box.count = 0;
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                const std::uint32_t n = hist.count[static_cast<std::size_t>(Histogram::index(r, g, b))];
                if (!n)
                    continue;
                box.count += n;
                const int v[3] = {r, g, b};
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], v[k]);
                    hi[k] = std::max(hi[k], v[k]);
                }
            }
    if (box.count)
        for (int k = 0; k < 3; ++k)
            box.lo[k] = lo[k], box.hi[k] = hi[k];
}

std::vector<Box> medianCut(const Histogram& hist, int colours)
{
    std::vector<Box> boxes(1, Box{{0, 0, 0}, {31, 31, 31}});
    fit(boxes[0], hist);
    while (static_cast<int>(boxes.size()) < colours) {
        // Split the most populous box that still spans more than one cell.
        int pick = -1;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            const Box& b = boxes[static_cast<std::size_t>(i)];
            const bool splittable = b.lo[0] < b.hi[0] || b.lo[1] < b.hi[1] || b.lo[2] < b.hi[2];
            // Only a strictly larger count replaces the pick, so ties go to the earlier box.
            if (splittable && (pick < 0 || b.count > boxes[static_cast<std::size_t>(pick)].count))
                pick = i;
        }
        // When every box is a single cell, fewer boxes than asked for are returned.
        if (pick < 0)
            break;
        Box box = boxes[static_cast<std::size_t>(pick)];
        // The split runs along the channel with the widest cell range. Ties keep the earlier
        // channel, red first.
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (box.hi[k] - box.lo[k] > box.hi[axis] - box.lo[axis])
                axis = k;
        // Pixel counts per slice along the axis, then the median slice.
        std::array<std::uint64_t, 32> slice{};
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const int v[3] = {r, g, b};
                    slice[static_cast<std::size_t>(v[axis])] +=
                        hist.count[static_cast<std::size_t>(Histogram::index(r, g, b))];
                }
        std::uint64_t acc = 0;
        int cut = box.lo[axis];
        // The cut is the first slice where the running count reaches half the box. It stops at hi
        // - 1 so both halves get slices. Slices 4 to 7 holding 30, 15, 40 and 15 of 100 pixels
        // give running totals 30, 45 and 85, so the cut is 6 and the halves are 4..6 and 7..7.
        for (int s = box.lo[axis]; s < box.hi[axis]; ++s) {
            acc += slice[static_cast<std::size_t>(s)];
            cut = s;
            if (2 * acc >= box.count)
                break;
        }
        // Both halves are shrunk again. The first replaces the old box in place, and the second is
        // appended only if it holds pixels.
        Box a = box, b = box;
        a.hi[axis] = cut;
        b.lo[axis] = cut + 1;
        fit(a, hist);
        fit(b, hist);
        boxes[static_cast<std::size_t>(pick)] = a;
        if (b.count)
            boxes.push_back(b);
    }
    return boxes;
}

TDib reduceExact(const TDib& dib, const std::vector<std::uint32_t>& colours)
{
    // Colour table entry i is colour i of the list, with the packed low byte as blue. Entries past
    // the list stay zero.
    BITMAPINFO table{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::uint32_t c = colours[i];
        table.bmiColors[i] = RGBQUAD{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                     static_cast<std::uint8_t>(c >> 16), 0};
    }
    TDib out;
    const int w = DibWidth(dib), h = DibHeight(dib);
    newdib(out, w, h, 8, &table, 256);
    if (!out.Bits)
        return out;
    SyncLogPalFromColorTable(out);
    // Open-addressing table colour -> index.
    std::array<std::int32_t, 1024> key;
    std::array<std::uint8_t, 1024> value{};
    key.fill(-1);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Multiplicative hashing: the top 10 bits of the 32-bit product pick one of 1024 slots,
        // and collisions probe the next slot, wrapping round. With at most 256 keys the table is
        // at most a quarter full, so a free slot is always found. The empty marker -1 never equals
        // a 24-bit colour.
        std::size_t slot = (colours[i] * 2654435761u) >> 22;
        while (key[slot] >= 0)
            slot = (slot + 1) & 1023;
        key[slot] = static_cast<std::int32_t>(colours[i]);
        value[slot] = static_cast<std::uint8_t>(i);
    }
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = DibRow(dib, y);
        std::uint8_t* d = DibRow(out, y);
        for (int x = 0; x < w; ++x, p += 3) {
            const std::uint32_t c = p[0] | (p[1] << 8) | (p[2] << 16);
            std::size_t slot = (c * 2654435761u) >> 22;
            // Every pixel colour was gathered into the list from this same picture, so the probe
            // always ends at its key.
            while (key[slot] != static_cast<std::int32_t>(c))
                slot = (slot + 1) & 1023;
            d[x] = value[slot];
        }
    }
    return out;
}

TDib reduceMedianCut(const TDib& dib)
{
    Histogram hist;
    const int w = DibWidth(dib), h = DibHeight(dib);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = DibRow(dib, y);
        for (int x = 0; x < w; ++x, p += 3) {
            // The count and red, green and blue sums of every pixel feed both the median cut and
            // the cell means.
            const auto cell = static_cast<std::size_t>(cellOf(p));
            ++hist.count[cell];
            hist.sum[cell][0] += p[2];
            hist.sum[cell][1] += p[1];
            hist.sum[cell][2] += p[0];
        }
    }
    const std::vector<Box> boxes = medianCut(hist, 256);
    BITMAPINFO table{};
    std::vector<std::array<int, 3>> palette;
    for (const Box& box : boxes) {
        std::uint64_t n = 0, s[3] = {0, 0, 0};
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const auto i = static_cast<std::size_t>(Histogram::index(r, g, b));
                    n += hist.count[i];
                    for (int k = 0; k < 3; ++k)
                        s[k] += hist.sum[i][static_cast<std::size_t>(k)];
                }
        // Boxes without pixels get no palette entry, so the palette may have fewer than 256
        // colours.
        if (!n)
            continue;
        // This is a rounded mean: n = 3 and a sum of 10 give (10 + 1) / 3 = 3.
        palette.push_back({static_cast<int>((s[0] + n / 2) / n), static_cast<int>((s[1] + n / 2) / n),
                           static_cast<int>((s[2] + n / 2) / n)});
    }
    // Palette entries hold red, green, blue, while the table wants blue first.
    for (std::size_t i = 0; i < palette.size(); ++i)
        table.bmiColors[i] = RGBQUAD{static_cast<std::uint8_t>(palette[i][2]), static_cast<std::uint8_t>(palette[i][1]),
                                     static_cast<std::uint8_t>(palette[i][0]), 0};
    TDib out;
    newdib(out, w, h, 8, &table, 256);
    if (!out.Bits)
        return out;
    SyncLogPalFromColorTable(out);
    // Each used cell maps to the palette colour nearest to the cell's mean.
    std::vector<Rgb> colours(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = Rgb{static_cast<std::uint8_t>(palette[i][0]), static_cast<std::uint8_t>(palette[i][1]),
                         static_cast<std::uint8_t>(palette[i][2])};
    const NearestColour search(colours);
    std::vector<std::uint8_t> nearest(kCells, 0);
    // Each cell's mean uses truncating division. The index Find returns serves every pixel in that
    // cell, so the last loop needs only one lookup per pixel.
    for (std::size_t cell = 0; cell < static_cast<std::size_t>(kCells); ++cell) {
        const std::uint32_t n = hist.count[cell];
        if (!n)
            continue;
        nearest[cell] = static_cast<std::uint8_t>(search.Find(static_cast<int>(hist.sum[cell][0] / n),
                                                               static_cast<int>(hist.sum[cell][1] / n),
                                                               static_cast<int>(hist.sum[cell][2] / n)));
    }
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = DibRow(dib, y);
        std::uint8_t* d = DibRow(out, y);
        for (int x = 0; x < w; ++x, p += 3)
            d[x] = nearest[static_cast<std::size_t>(cellOf(p))];
    }
    return out;
}

} // namespace

TDib ReduceTo8Bit(const TDib& dib)
{
    if (!dib.Bits)
        return {};
    if (DibBitCount(dib) <= 8)
        return WidenPalette(dib, 8);
    std::vector<std::uint32_t> colours;
    colours.reserve(256);
    // The exact route is taken only when distinctColours finds at most 256 colours.
    if (distinctColours(dib, colours))
        return reduceExact(dib, colours);
    return reduceMedianCut(dib);
}

} // namespace tapetra
