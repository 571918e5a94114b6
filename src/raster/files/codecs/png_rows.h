// PNG's row filters (the byte before each row names the filter): the "up"
// filter the writer uses for 24-bit rows, and the reverse of all five for
// the reader. `bpp` is the filters' distance to the left neighbour: the
// bytes per pixel, at least 1.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tapetra::codecs::png {

// out[i] = cur[i] - prev[i] (prev nullptr: the row above the first, all 0),
// with the first and third byte of every three trading places: the
// picture's blue, green, red rows become the file's red, green, blue.
void UpFilterSwapped(const std::uint8_t* cur, const std::uint8_t* prev, std::uint8_t* out, std::size_t pixels);

// Undoes filter `type` (0 … 4) on `row` in place; prev is the row above,
// already unfiltered (nullptr for the first row). False for an unknown type.
bool Unfilter(int type, std::uint8_t* row, const std::uint8_t* prev, std::size_t bytes, int bpp);

} // namespace tapetra::codecs::png
