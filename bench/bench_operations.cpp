// The colour adjustments and 5 x 5 filters on a 6000 x 4000 24-bit picture,
// in-process, against one memcpy of the picture, on the core's thread pool
// (TAPETRA_THREADS=1 for one thread). An argument runs only the cases whose
// names contain it.
#include "bench_util.h"
#include "operations/color_adjustments.h"
#include "operations/filters.h"
#include "raster/base/thread_pool.h"
#include "raster/picture/demo_picture.h"
#include "raster/picture/rastra.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace tapetra;

namespace {

// Best of `runs` timings of op on a fresh copy of the picture each time (the
// copying is not timed).
double TimeOp(const TDib& original, TDib& work, int runs, const std::function<void(TDib&)>& op)
{
    // Starts above any real timing so the first run always becomes the best so far.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        // The operations change the picture in place, so each run first restores the original
        // bytes; this copy sits outside BestOf and is not counted.
        std::memcpy(work.Bits, original.Bits, DibImageSize(original));
        best = std::min(best, bench::BestOf(1, [&] { op(work); }));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    // As in the other benchmarks, an empty filter string means every case runs.
    const std::string only = argc > 1 ? argv[1] : "";
    const TDib picture = MakeDemoPicture(6000, 4000);
    TDib work;
    newdib(work, 6000, 4000, 24, nullptr, 0);
    TDib mask;
    // A 1-bit mask the size of the picture, used by the selection cases below.
    newdib(mask, 6000, 4000, 1, nullptr, 0);
    if (!picture.Bits || !work.Bits || !mask.Bits) {
        std::fprintf(stderr, "cannot allocate the test pictures\n");
        return 1;
    }
    // A selection of the left two thirds, with a ragged edge of partial bytes.
    for (int y = 0; y < 4000; ++y)
        for (int x = 0; x < 4000 + (y % 13); ++x)
            setpixel(mask, x, y, 1);

    const std::size_t bytes = DibImageSize(picture);
    // The empty asm keeps the copied bytes observable so the memcpy reference cannot be optimised
    // away.
    const double copy = bench::BestOf(5, [&] {
        std::memcpy(work.Bits, picture.Bits, bytes);
        asm volatile("" ::"r"(work.Bits) : "memory");
    });
    bench::Row("memcpy of the 6000x4000 picture (72 MB)", "libc", copy * 1e3, "ms", "reference");

    // The built-in filters are looked up by their names and dereferenced at once; the names must
    // match the filter table exactly.
    const FixedFilter& box = *FindFixedFilter("Stark Weichzeichnen");
    const FixedFilter& soft = *FindFixedFilter("Weichzeichnen");
    const FixedFilter& sharp = *FindFixedFilter("Stark Schärfen");
    const FixedFilter& edges = *FindFixedFilter("Ecken hervorheben");
    // A user filter whose sums need more than 32 bits.
    TFilterRecord heavy;
    // Eight of the 25 weights, where (i + j) is 0, 3 or 6, are -700000; the 17 others sum to
    // 15,335,035. On a channel of 255 the positive terms alone reach 3,910,433,925 and the net sum
    // 9,735,035 x 255 = 2,482,433,925, both beyond a signed 32-bit integer.
    heavy.Divisor = 2000000;
    heavy.Bias = 7;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            heavy.SetWeight(i, j, (i + j) % 3 == 0 ? -700000 : 900000 + 1000 * i + j);
    struct Case {
        std::string name;
        std::function<void(TDib&)> op;
        bool colour; // single-pass colour operation (target: within 2x memcpy)
    };
    const std::vector<Case> cases = {
        {"DibInvert", [](TDib& d) { DibInvert(d); }, true},
        {"Helligkeit(20)", [](TDib& d) { Helligkeit(d, 20); }, true},
        {"Kontrast(150)", [](TDib& d) { Kontrast(d, 150); }, true},
        {"Saettigung(40)", [](TDib& d) { Saettigung(d, 40); }, true},
        {"HighMidShadow(220,140,30)", [](TDib& d) { HighMidShadow(d, 220, 140, 30); }, true},
        {"RedGreenBlue(20,-30,10)", [](TDib& d) { RedGreenBlue(d, 20, -30, 10); }, true},
        {"Colorize(40,180)", [](TDib& d) { Colorize(d, 40, 180); }, true},
        {"Gamma(1.8)", [](TDib& d) { Gamma(d, 1.8); }, true},
        {"DibGrayscale", [](TDib& d) { DibGrayscale(d); }, true},
        {"StretchHistogramm (two passes)", [](TDib& d) { StretchHistogramm(d); }, false},
        {"DibPoster(4)", [](TDib& d) { DibPoster(d, 4); }, true},
        {"DibSolar(128)", [](TDib& d) { DibSolar(d, 128); }, true},
        {"Helligkeit(20) in a selection", [&](TDib& d) { Helligkeit(d, 20, &mask); }, true},
        {"DibFilter Stark Weichzeichnen (5x5 box)", [&](TDib& d) { DibFilter(d, box.filter); }, false},
        {"DibFilter Weichzeichnen (3x3 box)", [&](TDib& d) { DibFilter(d, soft.filter); }, false},
        {"DibFilter Stark Schaerfen (5x5)", [&](TDib& d) { DibFilter(d, sharp.filter); }, false},
        {"DibFilter Ecken hervorheben (3x3)", [&](TDib& d) { DibFilter(d, edges.filter); }, false},
        {"DibFilter user 5x5, weights near 10^6", [&](TDib& d) { DibFilter(d, heavy); }, false},
        {"DibFilter 5x5 box in a selection", [&](TDib& d) { DibFilter(d, box.filter, &mask); }, false},
        {"DibErodeFilter", [](TDib& d) { DibErodeFilter(d); }, false},
        {"DibDilateFilter", [](TDib& d) { DibDilateFilter(d); }, false},
    };
    // The pool's worker count is read once and shown in every row, in the singular for one thread.
    const int threads = SharedThreadPool().Workers();
    const std::string by = "tapetra, " + std::to_string(threads) + (threads == 1 ? " thread" : " threads");
    for (const Case& c : cases) {
        if (!only.empty() && c.name.find(only) == std::string::npos)
            continue;
        // Eleven runs per case, each on a freshly restored copy, keeping the fastest.
        const double t = TimeOp(picture, work, 11, c.op);
        // The target is chosen by name: colour cases get "<= 2", names containing "5x5" get "< 4",
        // and the 3x3 filters, the histogram stretch and erode/dilate get none.
        const bool fiveByFive = c.name.find("5x5") != std::string::npos;
        // The ratio is cut to four characters, so 1.8 x memcpy shows as "1.80".
        bench::Row(c.name + " (in-process)", by, t * 1e3, "ms",
                   std::to_string(t / copy).substr(0, 4) + " x memcpy" +
                       (c.colour ? "; target <= 2" : fiveByFive ? "; target < 4" : ""));
    }
    return 0;
}
