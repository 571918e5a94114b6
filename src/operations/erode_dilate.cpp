// DibErodeFilter ("Auswaschen") and DibDilateFilter ("Erweitern"): both look
// at the sums of the 25 blue, green and red values of the 5 x 5 window and at
// the window's mean luminance.
#include "filters.h"
#include "in_place_bands.h"
#include "pixel_passes.h"

#include "raster/base/row_bands.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

namespace tapetra {

namespace {

// fn(pixel, bs, gs, rs) decides one selected pixel from its window sums.
template <class Fn>
OpStatus WindowSumFilter(TDib& dib, const TDib* mask, const ProgressFn& progress, Fn&& fn)
{
    using namespace ops;
    if (!Usable(dib, mask))
        return OpStatus::BadInput;
    if (DibBitCount(dib) != 24)
        return OpStatus::NotApplicable;
    ProgressBracket bracket(progress);

    const int w = DibWidth(dib);
    const auto wide = static_cast<std::size_t>(w + 4) * 3;
    const auto n = static_cast<std::size_t>(w) * 3;
    struct Scratch {
        std::vector<std::uint16_t> columns; // sums of five rows, per byte of the widened row
        std::vector<std::uint16_t> window;  // sums of five of those, per byte of the picture row
    };
    const std::int64_t rowCost = static_cast<std::int64_t>(n) * 12;
    const bool done = ForRowsInPlace<Scratch>(
        dib, 2, rowCost,
        [&](Scratch& s) {
            s.columns.resize(wide);
            s.window.resize(n);
        },
        [&](int y, const WidenedRing& ring, Scratch& s) {
            const std::uint8_t* r0 = ring.Row(y, -2);
            const std::uint8_t* r1 = ring.Row(y, -1);
            const std::uint8_t* r2 = ring.Row(y, 0);
            const std::uint8_t* r3 = ring.Row(y, 1);
            const std::uint8_t* r4 = ring.Row(y, 2);
            std::uint16_t* __restrict col = s.columns.data();
            for (std::size_t j = 0; j < wide; ++j)
                col[j] = static_cast<std::uint16_t>(r0[j] + r1[j] + r2[j] + r3[j] + r4[j]);
            std::uint16_t* __restrict win = s.window.data();
            for (std::size_t j = 0; j < n; ++j)
                win[j] = static_cast<std::uint16_t>(col[j] + col[j + 3] + col[j + 6] + col[j + 9] + col[j + 12]);

            std::uint8_t* row = DibRow(dib, y);
            auto decide = [&](int x, int count) {
                std::uint8_t* p = row + 3 * x;
                const std::uint16_t* sum = win + 3 * x;
                for (int i = 0; i < count; ++i, p += 3, sum += 3)
                    fn(p, sum[0], sum[1], sum[2]);
            };
            if (!mask)
                decide(0, w);
            else
                ForEachSelectedRun(DibRow(*mask, y), w, decide);
        },
        progress);
    return done ? OpStatus::Done : OpStatus::NoMemory;
}

} // namespace

OpStatus DibErodeFilter(TDib& dib, const TDib* mask, const ProgressFn& progress)
{
    return WindowSumFilter(dib, mask, progress, [](std::uint8_t* p, int bs, int gs, int rs) {
        const int lum = (30 * rs + 59 * gs + 11 * bs) / 2500;
        if (lum < 96) { // half the window's mean
            p[0] = static_cast<std::uint8_t>(bs / 50);
            p[1] = static_cast<std::uint8_t>(gs / 50);
            p[2] = static_cast<std::uint8_t>(rs / 50);
        }
    });
}

OpStatus DibDilateFilter(TDib& dib, const TDib* mask, const ProgressFn& progress)
{
    return WindowSumFilter(dib, mask, progress, [](std::uint8_t* p, int bs, int gs, int rs) {
        const int s = 30 * rs + 59 * gs + 11 * bs;
        if (s / 2500 > 160) // a grey 1.25 times the mean luminance
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::min(255, s / 2000));
    });
}

} // namespace tapetra
