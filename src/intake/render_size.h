// The size rules of the vector import dialog: the size a drawing is first
// offered at, the coupling of width and height by the drawing's aspect
// ratio, and the 10 % steps of "Größer" and "Kleiner". The dialog's fields
// clamp what these give to their range.
#pragma once

#include <cstdint>

namespace tapetra {

struct PixelSize {
    std::int64_t width;
    std::int64_t height;
};

// A drawing of width x height (sides below 1 taken as 1) at its own size;
// one larger than a picture can be at the largest size that keeps its
// aspect ratio, the longer side becoming 32767.
PixelSize OfferedRenderSize(std::int64_t width, std::int64_t height);

// The other side for `side` when a drawing's sides are `from` and `to`:
// trunc(side x to / from).
std::int64_t CoupledSide(std::int64_t side, std::int64_t from, std::int64_t to);

// "Größer": trunc(width x 1.1), or one more than the old width when that
// stays the same.
double LargerWidth(double width);
// "Kleiner": trunc(width / 1.1).
double SmallerWidth(double width);

} // namespace tapetra
