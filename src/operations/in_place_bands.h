// Neighbourhood filters that write their result into the picture they read.
//
// Each result pixel depends on the original rows up to `reach` above and
// below, so a band of rows keeps the originals it still needs in a small ring
// of widened rows instead of reading a whole working copy: it loads row
// y + reach just before it overwrites row y. The rows a band needs from its
// neighbours (the `reach` rows on either side of each inner band boundary)
// are saved before any band starts, so the bands need no order between them.
// The widened rows repeat the first and last pixel `reach` times on either
// side, as the working copy does, and the rows above the top and below the
// bottom repeat those rows; the sums are therefore those of the working copy.
#pragma once

#include "raster/base/progress.h"
#include "raster/base/row_bands.h"
#include "raster/picture/tdib.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <thread>
#include <vector>

namespace tapetra::ops {

// Writes row `src` of `width` 24-bit pixels with `reach` copies of its first
// pixel before and of its last pixel after it.
void WidenRow(std::uint8_t* dst, const std::uint8_t* src, int width, int reach);

// The bands of a 24-bit picture and the saved rows around their boundaries.
class InPlaceBands {
public:
    // Plans `count` bands (at least one, at most one per row) over the rows
    // of `dib` and saves the rows its bands read from their neighbours.
    // Throws std::bad_alloc before anything is written.
    InPlaceBands(const TDib& dib, int reach, int count);

    int Count() const { return count_; }
    int Begin(int band) const;
    int End(int band) const;

    // The original of picture row `y` (clamped to the picture) as band
    // [begin, end) may read it while it overwrites its own rows in order.
    const std::uint8_t* Original(int y, int begin, int end) const;

private:
    const TDib& dib_;
    int reach_, count_, rows_, bandRows_;
    std::size_t rowBytes_;
    std::vector<std::uint8_t> saved_; // per inner boundary: its 2 * reach rows
};

// The ring of one band: widened original rows y - reach … y + reach for
// the row y being filtered.
class WidenedRing {
public:
    // Throws std::bad_alloc.
    WidenedRing(int width, int reach);

    // Starts band [begin, end): loads the rows for its first result row.
    void Start(const InPlaceBands& bands, int begin, int end);
    // Before result row y (> begin): loads row y + reach.
    void Advance(const InPlaceBands& bands, int y);
    // Widened row y + offset (offset -reach … reach) for result row y.
    const std::uint8_t* Row(int y, int offset) const;

private:
    void load(const InPlaceBands& bands, int y);
    int width_, reach_, slots_, begin_ = 0, end_ = 0;
    std::size_t wideBytes_;
    std::vector<std::uint8_t> rows_;
};

// Calls rowFn(y, ring, set) for every row y of the 24-bit picture `dib`,
// in bands on the shared thread pool; `ring` holds the original rows
// y - reach … y + reach, `set` is the band's scratch, made by make(set)
// before anything is written. Progress: y * 100 / (height - 1) as rows
// finish on the calling thread. Returns false, with the picture untouched,
// when memory is short.
template <class Set, class Make, class RowFn>
bool ForRowsInPlace(const TDib& dib, int reach, std::int64_t rowCost, Make&& make, RowFn&& rowFn,
                    const ProgressFn& progress)
{
    struct Scratch {
        std::optional<WidenedRing> ring;
        Set set;
    };
    const int w = DibWidth(dib);
    const int h = DibHeight(dib);
    const int concurrent = ConcurrentBands(h, rowCost);
    std::optional<InPlaceBands> bands;
    std::optional<BandScratch<Scratch>> scratch;
    try {
        // A few bands per thread, so that a slow band does not leave the others idle.
        bands.emplace(dib, reach, concurrent > 1 ? 4 * concurrent : 1);
        scratch.emplace(concurrent, [&](Scratch& s) {
            s.ring.emplace(w, reach);
            make(s.set);
        });
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int count = bands->Count();
    std::atomic<int> rowsDone{0};
    const std::thread::id caller = std::this_thread::get_id();
    ForRowBands(count, rowCost * (h / count + 1), 1, [&](int first, int last, const RowTicker&) {
        const auto s = scratch->Take();
        const bool reports = progress && std::this_thread::get_id() == caller;
        for (int band = first; band < last; ++band) {
            const int begin = bands->Begin(band), end = bands->End(band);
            s->ring->Start(*bands, begin, end);
            for (int y = begin; y < end; ++y) {
                if (y > begin)
                    s->ring->Advance(*bands, y);
                rowFn(y, *s->ring, s->set);
                const int done = rowsDone.fetch_add(1, std::memory_order_relaxed) + 1;
                if (reports)
                    progress(h > 1 ? static_cast<int>(static_cast<std::int64_t>(done - 1) * 100 / (h - 1)) : 0);
            }
        }
    });
    return true;
}

} // namespace tapetra::ops
