// Row work spread over the cores of the shared thread pool, with the
// progress reported from the calling thread only (listeners such as the
// editor's progress bar are not made for other threads).
#pragma once

#include "raster/base/progress.h"

#include <cstdint>
#include <functional>

namespace tapetra::ops {

// Calls rows(y0, y1) for bands of rows that together cover 0 … height - 1
// once, on all cores when the picture is large enough to gain from it. The
// rows are taken in slices from the top; after each slice the calling thread
// reports row * 100 / (height - 1) of the slice's last row. `rowPixels` is
// the width, which decides whether the cores are worth waking.
void ForRowsOnAllCores(int height, int rowPixels, const std::function<void(int y0, int y1)>& rows,
                       const ProgressFn& progress);

} // namespace tapetra::ops
