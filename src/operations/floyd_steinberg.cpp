// Floyd–Steinberg error diffusion into a palette picture (unit mydither).
#include "dither.h"

#include "pixel_passes.h"

#include "raster/picture/nearest_colour.h"

#include <cstring>
#include <vector>

namespace tapetra {

namespace {

// Scans one row in direction `Dir` (+1 left to right, -1 right to left).
// Pixel x owns cell x + 1 of the error rows; each cell holds the blue, green
// and red error in sixteenths (and a fourth value, unused, to keep cells
// aligned). The incoming row is only read: the 7/16 for the next pixel travel
// in `carry`. Each outgoing cell is written once, when its three parts are
// known: 1/16 of the previous pixel's error, 5/16 of its own pixel's and 3/16
// of the next pixel's (the cell below the first pixel of the scan starts from
// zero, the last one has no next pixel). The cells 0 and width + 1, where the
// spreading spills over the row's ends, are never read and so are not kept.
// No value leaves 16 bits: an error is at most 255 in size, a cell's sum at
// most 16 times that. The three channels are spelt out so that they stay in
// registers.
template <int Dir>
void ScanRow(const std::uint8_t* bgr, std::uint8_t* indices, int width, const std::int16_t* in, std::int16_t* out,
             const NearestColour& search)
{
    auto channel = [](int source, int incoming) {
        const int c = source + (incoming + 8) / 16; // truncates toward zero
        return c < 0 ? 0 : c > 255 ? 255 : c;
    };
    int carryB = 0, carryG = 0, carryR = 0;       // 7/16 of the previous pixel's error
    int pendingB = 0, pendingG = 0, pendingR = 0; // the cell below the previous pixel, without its 3/16
    int lastB = 0, lastG = 0, lastR = 0;          // the previous pixel's error
    int x = Dir > 0 ? 0 : width - 1;
    for (int n = 0; n < width; ++n, x += Dir) {
        const int cell = 4 * (x + 1);
        const std::uint8_t* s = bgr + 3 * x;
        const int b = channel(s[0], in[cell] + carryB);
        const int g = channel(s[1], in[cell + 1] + carryG);
        const int r = channel(s[2], in[cell + 2] + carryR);
        const NearestColour::Match m = search.Nearest(r, g, b);
        indices[x] = m.index;
        const int eb = b - m.b, eg = g - m.g, er = r - m.r;
        if (n > 0) {
            std::int16_t* below = out + cell - 4 * Dir;
            below[0] = static_cast<std::int16_t>(pendingB + 3 * eb);
            below[1] = static_cast<std::int16_t>(pendingG + 3 * eg);
            below[2] = static_cast<std::int16_t>(pendingR + 3 * er);
        }
        pendingB = lastB + 5 * eb;
        pendingG = lastG + 5 * eg;
        pendingR = lastR + 5 * er;
        lastB = eb;
        lastG = eg;
        lastR = er;
        carryB = 7 * eb;
        carryG = 7 * eg;
        carryR = 7 * er;
    }
    std::int16_t* below = out + 4 * (x - Dir + 1); // the last pixel of the scan
    below[0] = static_cast<std::int16_t>(pendingB);
    below[1] = static_cast<std::int16_t>(pendingG);
    below[2] = static_cast<std::int16_t>(pendingR);
}

} // namespace

void FloydSteinbergDib(const TDib& source, const TDib& target, const ProgressFn& progress)
{
    if (!source.Bits || !source.Info || !target.Bits || !target.Info || !target.HasPalette)
        return;
    const int w = DibWidth(source), h = DibHeight(source);
    if (DibWidth(target) != w || DibHeight(target) != h)
        return;
    const int bits = DibBitCount(target);
    const int entries = DibColors(target);
    const std::array<Rgb, 256> palette = ops::PaletteColours(target);
    const NearestColour search(std::span<const Rgb>(palette.data(), static_cast<std::size_t>(entries)));
    const std::array<Rgb, 256> sourceColours = ops::PaletteColours(source);

    const std::size_t cells = 4 * (static_cast<std::size_t>(w) + 2);
    std::vector<std::int16_t> rowA(cells, 0), rowB(cells, 0);
    std::vector<std::uint8_t> bgr(DibBitCount(source) == 24 ? 0 : 3 * static_cast<std::size_t>(w));
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* colours = DibRow(source, y);
        if (DibBitCount(source) != 24) {
            ops::RowColours(source, y, sourceColours, ops::OneBitColours::Palette, bgr.data());
            colours = bgr.data();
        }
        if (y % 2 == 0)
            ScanRow<1>(colours, indices.data(), w, rowA.data(), rowB.data(), search);
        else
            ScanRow<-1>(colours, indices.data(), w, rowB.data(), rowA.data(), search);
        std::uint8_t* row = DibRow(target, y);
        if (bits == 8) {
            std::memcpy(row, indices.data(), static_cast<std::size_t>(w));
        } else {
            std::memset(row, 0, static_cast<std::size_t>(DibStride(target)));
            for (int x = 0; x < w; ++x)
                ops::PutIndexOnZero(row, x, bits, indices[static_cast<std::size_t>(x)]);
        }
        Report(progress, ops::Percent(y, h));
    }
}

} // namespace tapetra
