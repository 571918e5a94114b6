#include "optimized_palette.h"

#include "pixel_rows.h"

#include "raster/base/thread_pool.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace tapetra {

namespace {

constexpr std::uint32_t kFull = 65535;

// The cell of every pixel of one row.
class RowCells {
public:
    RowCells(const TDib& dib, int shift) : dib_(dib), shift_(shift), bits_(DibBitCount(dib))
    {
        if (bits_ <= 8) {
            const std::array<Rgb, 256> colours = ops::PaletteColours(dib);
            for (std::size_t i = 0; i < 256; ++i)
                ofIndex_[i] = Cell(colours[i].r, colours[i].g, colours[i].b);
        }
    }

    template <class Fn>
    void ForEach(int y, Fn&& fn) const
    {
        const int w = DibWidth(dib_);
        const std::uint8_t* row = DibRow(dib_, y);
        if (bits_ == 24) {
            for (int x = 0; x < w; ++x, row += 3)
                fn(Cell(row[2], row[1], row[0]));
        } else if (bits_ == 8) {
            for (int x = 0; x < w; ++x)
                fn(ofIndex_[row[x]]);
        } else {
            for (int x = 0; x < w; ++x)
                fn(ofIndex_[static_cast<std::size_t>(ops::IndexAt(row, x, bits_))]);
        }
    }

private:
    std::uint16_t Cell(int r, int g, int b) const
    {
        return static_cast<std::uint16_t>(((r >> shift_) << 10) | ((g >> shift_) << 5) | (b >> shift_));
    }

    const TDib& dib_;
    int shift_, bits_;
    std::array<std::uint16_t, 256> ofIndex_{};
};

// Counts rows y0 .. y1 - 1 pixel by pixel onto `counts`, halving them all
// whenever a full counter is to be raised.
void CountInOrder(const RowCells& cells, int y0, int y1, std::vector<std::uint16_t>& counts)
{
    for (int y = y0; y < y1; ++y)
        cells.ForEach(y, [&counts](std::uint16_t c) {
            if (counts[c] == kFull)
                for (std::uint16_t& n : counts)
                    n = static_cast<std::uint16_t>(n >> 1);
            ++counts[c];
        });
}

// Large pictures are counted in bands of at most 32768 pixels on all cores,
// each band on its own counters from zero. The bands are then added up in
// order; a band whose sum would pass 65535 in some cell holds a halving, and
// is counted again pixel by pixel from the counters before it. That gives
// exactly the counters of counting one pixel after another.
void CountInBands(const RowCells& cells, int width, int height, std::vector<std::uint16_t>& counts)
{
    ThreadPool& pool = SharedThreadPool();
    const int rowsPerBand = std::max(1, kColourCells / width);
    const int bands = (height + rowsPerBand - 1) / rowsPerBand;
    const int wave = std::max(2, 8 * pool.Workers());
    std::vector<std::vector<std::uint16_t>> own(static_cast<std::size_t>(wave),
                                                std::vector<std::uint16_t>(kColourCells));
    for (int first = 0; first < bands; first += wave) {
        const int count = std::min(wave, bands - first);
        pool.ParallelFor(count, [&](int b0, int b1) {
            for (int b = b0; b < b1; ++b) {
                std::vector<std::uint16_t>& band = own[static_cast<std::size_t>(b)];
                std::fill(band.begin(), band.end(), 0);
                const int y0 = (first + b) * rowsPerBand;
                const int y1 = std::min(height, y0 + rowsPerBand);
                for (int y = y0; y < y1; ++y)
                    cells.ForEach(y, [&band](std::uint16_t c) { ++band[c]; });
            }
        });
        for (int b = 0; b < count; ++b) {
            const std::vector<std::uint16_t>& band = own[static_cast<std::size_t>(b)];
            std::uint32_t most = 0;
            for (int c = 0; c < kColourCells; ++c)
                most = std::max(most, std::uint32_t{counts[static_cast<std::size_t>(c)]} + band[static_cast<std::size_t>(c)]);
            if (most <= kFull) {
                for (int c = 0; c < kColourCells; ++c)
                    counts[static_cast<std::size_t>(c)] =
                        static_cast<std::uint16_t>(counts[static_cast<std::size_t>(c)] + band[static_cast<std::size_t>(c)]);
            } else {
                const int y0 = (first + b) * rowsPerBand;
                CountInOrder(cells, y0, std::min(height, y0 + rowsPerBand), counts);
            }
        }
    }
}

void Sort(std::span<std::uint16_t> counts, std::span<std::uint16_t> cells, int lo, int hi)
{
    // The smaller part recursively and the larger in the loop, so that the
    // stack stays shallow whatever the counters; the parts are independent,
    // so the result is that of sorting lo .. j first and i .. hi after.
    while (lo < hi) {
        const std::uint16_t pivot = counts[static_cast<std::size_t>((lo + hi) / 2)];
        int i = lo, j = hi;
        do {
            while (counts[static_cast<std::size_t>(i)] < pivot)
                ++i;
            while (counts[static_cast<std::size_t>(j)] > pivot)
                --j;
            if (i <= j) {
                std::swap(counts[static_cast<std::size_t>(i)], counts[static_cast<std::size_t>(j)]);
                std::swap(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j)
                Sort(counts, cells, lo, j);
            lo = i;
        } else {
            if (i < hi)
                Sort(counts, cells, i, hi);
            hi = j;
        }
    }
}

} // namespace

std::vector<std::uint16_t> ColourCellCounts(const TDib& picture, int shift)
{
    if (!picture.Bits || !picture.Info || shift < 3 || shift > 8)
        return {};
    const int bits = DibBitCount(picture);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return {};
    std::vector<std::uint16_t> counts(kColourCells, 0);
    const RowCells cells(picture, shift);
    const int w = DibWidth(picture), h = DibHeight(picture);
    // Below a few bands the cores would cost more than they bring.
    if (static_cast<std::int64_t>(w) * h < 8 * kColourCells || SharedThreadPool().Workers() < 2)
        CountInOrder(cells, 0, h, counts);
    else
        CountInBands(cells, w, h, counts);
    return counts;
}

void SortCounters(std::span<std::uint16_t> counts, std::span<std::uint16_t> cells)
{
    const std::size_t n = std::min(counts.size(), cells.size());
    if (n > 1)
        Sort(counts.first(n), cells.first(n), 0, static_cast<int>(n) - 1);
}

std::vector<Rgb> OptimizedPalette(const TDib& picture, int k, int shift)
{
    std::vector<std::uint16_t> counts = ColourCellCounts(picture, shift);
    if (counts.empty() || k <= 0)
        return {};
    k = std::min(k, kColourCells);
    std::vector<std::uint16_t> cells(kColourCells);
    std::iota(cells.begin(), cells.end(), std::uint16_t{0});
    SortCounters(counts, cells);
    std::vector<Rgb> colours(static_cast<std::size_t>(k));
    for (int t = 0; t < k; ++t) {
        const int c = cells[static_cast<std::size_t>(kColourCells - 1 - t)];
        colours[static_cast<std::size_t>(t)] = Rgb{static_cast<std::uint8_t>((c >> 10) << shift),
                                                   static_cast<std::uint8_t>(((c >> 5) & 31) << shift),
                                                   static_cast<std::uint8_t>((c & 31) << shift)};
    }
    return colours;
}

} // namespace tapetra
