#include "row_bands.h"

#include "thread_pool.h"

#include <algorithm>

namespace tapetra {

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
    if (!RunsInParallel(rows, bytesPerRow))
        body(0, rows, ticker);
    else
        SharedThreadPool().ParallelFor(rows, [&](int begin, int end) { body(begin, end, ticker); },
                                       std::max(1, minBand));
    report(rows);
}

} // namespace tapetra
