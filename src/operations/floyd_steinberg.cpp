// Floyd–Steinberg error diffusion into a palette picture (unit mydither).
#include "dither.h"

#include "pixel_passes.h"

#include "raster/picture/nearest_colour.h"

#include <cstring>
#include <vector>

namespace tapetra {

namespace {

// Scans one row in direction `Dir` (+1 left to right, -1 right to left).
// Pixel x owns cell x + 1 of the error rows; cells 0 and width + 1 only
// catch what spills over the row's ends. Each cell holds the blue, green and
// red error in sixteenths.
template <int Dir>
void ScanRow(const std::uint8_t* bgr, std::uint8_t* indices, int width, std::int16_t* in, std::int16_t* out,
             const NearestColour& search, const Rgb* palette)
{
    const int first = Dir > 0 ? 0 : width - 1;
    // The cell below the first pixel of the scan gets no "set" from a
    // previous pixel, so it starts from zero; the spill cells are kept small.
    for (int k = 0; k < 3; ++k) {
        out[3 * (first + 1) + k] = 0;
        out[k] = out[3 * (width + 1) + k] = 0;
        in[k] = in[3 * (width + 1) + k] = 0;
    }
    for (int n = 0, x = first; n < width; ++n, x += Dir) {
        const int cell = 3 * (x + 1);
        const int next = cell + 3 * Dir, prev = cell - 3 * Dir;
        const std::uint8_t* s = bgr + 3 * x;
        int v[3];
        for (int k = 0; k < 3; ++k) {
            const int c = s[k] + (in[cell + k] + 8) / 16; // truncates toward zero
            v[k] = c < 0 ? 0 : c > 255 ? 255 : c;
        }
        const int index = search.Find(v[2], v[1], v[0]);
        indices[x] = static_cast<std::uint8_t>(index);
        const Rgb& p = palette[index];
        const int e[3] = {v[0] - p.b, v[1] - p.g, v[2] - p.r};
        for (int k = 0; k < 3; ++k) {
            in[next + k] = static_cast<std::int16_t>(in[next + k] + 7 * e[k]);
            out[prev + k] = static_cast<std::int16_t>(out[prev + k] + 3 * e[k]);
            out[cell + k] = static_cast<std::int16_t>(out[cell + k] + 5 * e[k]);
            out[next + k] = static_cast<std::int16_t>(e[k]);
        }
    }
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

    const std::size_t cells = 3 * (static_cast<std::size_t>(w) + 2);
    std::vector<std::int16_t> rowA(cells, 0), rowB(cells, 0);
    std::vector<std::uint8_t> bgr(3 * static_cast<std::size_t>(w));
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        ops::RowColours(source, y, sourceColours, ops::OneBitColours::Palette, bgr.data());
        if (y % 2 == 0)
            ScanRow<1>(bgr.data(), indices.data(), w, rowA.data(), rowB.data(), search, palette.data());
        else
            ScanRow<-1>(bgr.data(), indices.data(), w, rowB.data(), rowA.data(), search, palette.data());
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
