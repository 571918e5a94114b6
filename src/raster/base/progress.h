// Progress of long work, as a percentage 0 ... 100. An empty function means
// nobody listens.
#pragma once

#include <functional>

namespace tapetra {

using ProgressFn = std::function<void(int percent)>;

inline void Report(const ProgressFn& progress, int percent)
{
    if (progress)
        progress(percent);
}

} // namespace tapetra
