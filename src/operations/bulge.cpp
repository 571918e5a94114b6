// "Wölben": inverse mapping from the backup. The bulged column depends on
// the column alone and the bulged row on the row alone, so both are taken
// from two tables made once.
#include "geometry.h"
#include "pixel_passes.h"
#include "row_bands.h"
#include "selection.h"

#include "raster/picture/rastra.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace tapetra {

namespace {

// For each position p of 0 … n - 1: half - trunc(half (d / half)^k) before
// the middle, half + … from it on, with d = |p - half| and half = n div 2,
// limited to 0 … n - 1. Without `bulge`, or with nothing to either side of
// the middle (n = 1), every position stays.
std::vector<int> BulgeTable(int n, bool bulge, double k)
{
    std::vector<int> table(static_cast<std::size_t>(n));
    const int half = n / 2;
    for (int p = 0; p < n; ++p) {
        int q = p;
        if (bulge && half > 0) {
            const int d = std::abs(p - half);
            const auto m = static_cast<int>(std::trunc(half * power(static_cast<double>(d) / half, k)));
            q = std::clamp(p < half ? half - m : half + m, 0, n - 1);
        }
        table[static_cast<std::size_t>(p)] = q;
    }
    return table;
}

} // namespace

OpStatus Woelben(TDib& dib, const TDib& backup, bool horizontal, bool vertical, double k, const TDib* mask,
                 const ProgressFn& progress)
{
    if (!ops::Usable(dib, mask))
        return OpStatus::BadInput;
    if (DibBitCount(dib) != 24)
        return OpStatus::NotApplicable;
    const int w = DibWidth(dib), h = DibHeight(dib);
    if (!backup.Bits || !backup.Info || DibBitCount(backup) != 24 || DibWidth(backup) != w ||
        DibHeight(backup) != h || !std::isfinite(k) || k <= 0)
        return OpStatus::BadInput;
    ops::ProgressBracket bracket(progress);
    const std::vector<int> columns = BulgeTable(w, horizontal, k);
    const std::vector<int> rows = BulgeTable(h, vertical, k);
    const bool done = ops::ForBands(h, progress, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* in = DibRow(backup, rows[static_cast<std::size_t>(y)]);
            std::uint8_t* out = DibRow(dib, y);
            auto run = [&](int x0, int n) {
                for (int x = x0; x < x0 + n; ++x) {
                    const std::uint8_t* p = in + 3 * columns[static_cast<std::size_t>(x)];
                    out[3 * x] = p[0];
                    out[3 * x + 1] = p[1];
                    out[3 * x + 2] = p[2];
                }
            };
            if (mask)
                ForEachSelectedRun(DibRow(*mask, y), w, run);
            else
                run(0, w);
        }
    });
    return done ? OpStatus::Done : OpStatus::NoMemory;
}

} // namespace tapetra
