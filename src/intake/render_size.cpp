/*
 * Computes the offered import size and the size steps with plain integer and double arithmetic. No
 * state is kept between calls.
 */
#include "render_size.h"

#include "raster/picture/rastra.h"

#include <algorithm>
#include <cmath>

namespace tapetra {

PixelSize OfferedRenderSize(std::int64_t width, std::int64_t height)
{
    std::int64_t w = std::max<std::int64_t>(width, 1), h = std::max<std::int64_t>(height, 1);
    if (w > kMaxDibSide || h > kMaxDibSide) {
        if (w >= h) {
            // Example: 100000 x 50000 gives h = 50000 * 32767 / 100000 = 16383 and w = 32767. The
            // max keeps a very flat drawing at least 1 high.
            h = std::max<std::int64_t>(1, h * kMaxDibSide / w);
            w = kMaxDibSide;
        } else {
            w = std::max<std::int64_t>(1, w * kMaxDibSide / h);
            h = kMaxDibSide;
        }
    }
    return {w, h};
}

std::int64_t CoupledSide(std::int64_t side, std::int64_t from, std::int64_t to) { return side * to / from; }

double LargerWidth(double width)
{
    const double larger = std::trunc(width * 1.1);
    // This matters for small widths: 5 * 1.1 truncates back to 5, so 6 is returned instead.
    return larger == width ? width + 1 : larger;
}

double SmallerWidth(double width) { return std::trunc(width / 1.1); }

} // namespace tapetra
