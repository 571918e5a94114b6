// Colour depth conversions on a 6000 x 4000 24-bit picture, in-process,
// against one memcpy of the picture: ordered dithering into the standard
// palette, the optimised palettes with Floyd–Steinberg and nearest colour,
// 16 colours, and colour counting.
#include "bench_util.h"
#include "operations/colour_depth.h"
#include "operations/count_colors.h"
#include "operations/dither.h"
#include "operations/optimized_palette.h"
#include "raster/base/thread_pool.h"
#include "raster/picture/demo_picture.h"
#include "raster/picture/rastra.h"
#include "raster/picture/standard_palettes.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace tapetra;

namespace {

// The ratio of a timing to the memcpy reference, cut to five characters: std::to_string gives six
// decimals, so 0.05 s against 0.02 s becomes "2.500000" and then "2.500 x memcpy"; a ratio of
// 12.345 would show as "12.34".
std::string Times(double t, double copy) { return std::to_string(t / copy).substr(0, 5) + " x memcpy"; }

} // namespace

int main(int argc, char** argv)
{
    // An optional first argument picks the cases whose names contain it; with none given, the
    // empty string runs every case.
    const std::string only = argc > 1 ? argv[1] : "";
    const TDib picture = MakeDemoPicture(6000, 4000);
    TDib work, halftone;
    newdib(work, 6000, 4000, 24, nullptr, 0);
    // The zero-initialised table receives the standard 256-entry palette, so the 8-bit target
    // carries those colours for the ordered dither to map into.
    BITMAPINFO table{};
    FillColorTable(table.bmiColors, kHalftone256);
    newdib(halftone, 6000, 4000, 8, &table, 256);
    if (!picture.Bits || !work.Bits || !halftone.Bits) {
        std::fprintf(stderr, "cannot allocate the test pictures\n");
        return 1;
    }
    const std::size_t bytes = DibImageSize(picture);
    // The empty asm takes work.Bits as an input and clobbers memory, so the compiler cannot treat
    // the copy as a dead store and drop it from the reference timing.
    const double copy = bench::BestOf(5, [&] {
        std::memcpy(work.Bits, picture.Bits, bytes);
        asm volatile("" ::"r"(work.Bits) : "memory");
    });
    // The worker count is appended to every row, since the conversions' times depend on the shared
    // pool's size.
    const std::string cores = std::to_string(SharedThreadPool().Workers()) + " workers";
    bench::Row("memcpy of the 6000x4000 picture (72 MB)", "libc", copy * 1e3, "ms", "reference");

    struct Case {
        std::string name;
        std::function<void()> run;
        std::string note;
    };
    // Conversions that replace the picture work on a fresh copy each time.
    auto convert = [&](DepthDownSettings s) {
        // The settings are captured by value because `s` belongs to `convert` and is gone once it
        // returns; the picture is captured by reference and outlives every case.
        return [&picture, s] {
            TDib d = picture; // shares the pixels: DepthDownTo only reads them before it replaces the record
            DepthDownTo(d, s);
        };
    };
    const std::vector<Case> cases = {
        {"ordered dither to the standard palette", [&] { OrderedDither(picture, halftone); },
         "OrderedDither alone; target <= 2 x memcpy"},
        {"DepthDownTo 8 bits, standard palette, ordered",
         convert({8, DepthMethod::Ordered, false, false, 256}), "with the new picture"},
        {"OptimizedPalette 256 (s = 4)", [&] { OptimizedPalette(picture, 256, 4); }, "histogram + sort"},
        {"DepthDownTo 8 bits, optimised, Floyd-Steinberg",
         convert({8, DepthMethod::FloydSteinberg, true, true, 256}), "with Windows colours"},
        {"DepthDownTo 8 bits, optimised, nearest", convert({8, DepthMethod::Nearest, true, true, 256}), ""},
        {"DepthDownTo 4 bits, optimised, Floyd-Steinberg",
         convert({4, DepthMethod::FloydSteinberg, true, false, 16}), ""},
        {"DepthDownTo 4 bits, standard, nearest", convert({4, DepthMethod::Nearest, false, false, 16}), ""},
        {"DepthDownTo 1 bit, Floyd-Steinberg", convert({1, DepthMethod::FloydSteinberg, true, false, 2}), ""},
        {"CountColors, 24 bits", [&] { CountColors(picture); }, ""},
    };
    for (const Case& c : cases) {
        // Skipped cases are neither timed nor printed.
        if (!only.empty() && c.name.find(only) == std::string::npos)
            continue;
        // Each case keeps its best of five runs, the same count as the memcpy reference it is
        // divided by.
        const double t = bench::BestOf(5, c.run);
        bench::Row(c.name + " (in-process)", "tapetra", t * 1e3, "ms",
                   Times(t, copy) + (c.note.empty() ? "" : "; " + c.note) + "; " + cores);
    }
    return 0;
}
