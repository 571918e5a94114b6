/*
 * Hands index bands to the shared thread pool, either all in one ParallelFor or, when a progress
 * callback is given, slice by slice with a report after each slice; a std::bad_alloc thrown from a
 * band becomes a false return.
 */
#include "row_bands.h"
#include "pixel_passes.h"

#include "raster/base/thread_pool.h"

#include <algorithm>
#include <new>

namespace tapetra::ops {

bool ForBands(int count, const ProgressFn& progress, const std::function<void(int, int)>& body, int minBand)
{
    if (count <= 0)
        return true;
    ThreadPool& pool = SharedThreadPool();
    try {
        if (!progress) {
            pool.ParallelFor(count, body, minBand);
            return true;
        }
        // About fifty steps of the progress bar; each slice is shared out anew.
        const int slice = std::max({1, minBand, (count + 49) / 50});
        // Example: count 1000 and minBand 4 give a slice of 20, so 50 slices and 50 reports.
        for (int begin = 0; begin < count; begin += slice) {
            const int end = std::min(count, begin + slice);
            pool.ParallelFor(
                end - begin, [&](int b, int e) { body(begin + b, begin + e); }, minBand);
            Report(progress, Percent(end - 1, count));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace tapetra::ops
