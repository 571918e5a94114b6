// Work on independent rows (or columns) spread over the core's thread pool.
//
// Each index is handed to exactly one band, and a band's result may depend
// only on its own indices, never on how the indices were split: then the
// picture comes out bit for bit the same whatever the number of threads.
// Progress is reported from the calling thread only, between slices of the
// indices, as the percentage of the last index done (index * 100 / (n - 1)).
#pragma once

#include "raster/base/progress.h"

#include <functional>

namespace tapetra::ops {

// Calls body(begin, end) for bands that together cover 0 … count - 1 once,
// on the shared thread pool. Each band has at least `minBand` indices.
// Returns false when a band could not get memory for its scratch rows
// (std::bad_alloc); the bands not yet started are then left out.
[[nodiscard]] bool ForBands(int count, const ProgressFn& progress, const std::function<void(int begin, int end)>& body,
              int minBand = 4);

} // namespace tapetra::ops
