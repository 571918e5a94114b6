#include "parallel_rows.h"

#include "pixel_passes.h"

#include "raster/base/thread_pool.h"

#include <algorithm>

namespace tapetra::ops {

namespace {

// Below this many pixels one core does the work sooner than several.
constexpr std::int64_t kPixelsForCores = 1 << 16;
// Progress steps of a large picture.
constexpr int kSlices = 32;

} // namespace

void ForRowsOnAllCores(int height, int rowPixels, const std::function<void(int y0, int y1)>& rows,
                       const ProgressFn& progress)
{
    if (height <= 0)
        return;
    const std::int64_t pixels = static_cast<std::int64_t>(height) * std::max(rowPixels, 1);
    ThreadPool& pool = SharedThreadPool();
    if (pixels < kPixelsForCores || pool.Workers() < 2) {
        for (int y = 0; y < height; ++y) {
            rows(y, y + 1);
            Report(progress, Percent(y, height));
        }
        return;
    }
    const int slice = std::max(1, (height + kSlices - 1) / kSlices);
    // Bands of at least a few thousand pixels, so that waking a worker pays.
    const int minBand = std::max(1, 4096 / std::max(rowPixels, 1));
    for (int y0 = 0; y0 < height; y0 += slice) {
        const int y1 = std::min(height, y0 + slice);
        pool.ParallelFor(y1 - y0, [&](int b0, int b1) { rows(y0 + b0, y0 + b1); }, minBand);
        Report(progress, Percent(y1 - 1, height));
    }
}

} // namespace tapetra::ops
