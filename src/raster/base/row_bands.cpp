#include "row_bands.h"

#include "thread_pool.h"

#include <algorithm>

namespace tapetra {

namespace {
// Slices of work that reports progress: steps of about 4 %.
constexpr int kProgressSlices = 25;
} // namespace

bool RunsInParallel(int rows, std::int64_t bytesPerRow)
{
    return rows > 1 && static_cast<std::int64_t>(rows) * bytesPerRow >= kParallelBytes &&
           SharedThreadPool().Workers() > 1;
}

int ConcurrentBands(int rows, std::int64_t bytesPerRow)
{
    return RunsInParallel(rows, bytesPerRow) ? SharedThreadPool().Workers() : 1;
}

void ForRowBands(int rows, std::int64_t bytesPerRow, int minBand,
                 const std::function<void(int begin, int end, const RowTicker& ticker)>& body,
                 const std::function<void(int rowsDone)>& progress)
{
    if (rows <= 0)
        return;
    int last = 0;
    // Only the calling thread reports; the counts it sees rise.
    const std::function<void(int)> report = [&](int done) {
        if (progress && done > last) {
            last = done;
            progress(done);
        }
    };
    std::atomic<int> done{0};
    const RowTicker ticker(done, report);
    if (!RunsInParallel(rows, bytesPerRow)) {
        body(0, rows, ticker);
    } else if (!progress) {
        SharedThreadPool().ParallelFor(rows, [&](int begin, int end) { body(begin, end, ticker); },
                                       std::max(1, minBand));
    } else {
        // With a progress bar the rows go in slices, one after the other,
        // each shared out anew: between slices the calling thread reports,
        // even when a busy machine gave every band of a slice to a helper.
        const int slice = std::max({1, minBand, (rows + kProgressSlices - 1) / kProgressSlices});
        for (int first = 0; first < rows; first += slice) {
            const int sliceEnd = std::min(rows, first + slice);
            SharedThreadPool().ParallelFor(
                sliceEnd - first, [&](int begin, int end) { body(first + begin, first + end, ticker); },
                std::max(1, minBand));
            report(done.load(std::memory_order_relaxed));
        }
    }
    report(rows);
}

} // namespace tapetra
