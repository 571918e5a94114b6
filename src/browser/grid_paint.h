// Painting the thumbnail grid onto any device: for each entry its frame, the
// area around the thumbnail in blue (selected) or silver, the thumbnail and
// the file name.
#pragma once

#include "browser_entry.h"

#include "raster/device/device.h"

#include <vector>

namespace tapetra {

inline constexpr COLORREF kSelectedColor = RGB(0, 0, 255);
inline constexpr COLORREF kCellColor = RGB(192, 192, 192);

// Paints the cells of the entries that meet `area`. `selected` is 1-based
// (0 = none). Thumbnails are drawn with halftoning; the selected one with
// its own palette, the others with the palette of the selected thumbnail.
void PaintGrid(Device& dc, const std::vector<BrowserEntry>& entries, int selected, int columns, const Rect& area);

// The longest start of `name` (whole characters) that the device writes
// within `width` pixels.
std::string FittingName(Device& dc, const std::string& name, int width);

} // namespace tapetra
