// The thumbnail grid's geometry and the rules of moving the selection: cells
// of 90 x 110 pixels, as many columns as fit, entry k (0-based) in column
// k mod c and row k div c.
#pragma once

#include "thumb_info.h"

#include "raster/device/device.h"

#include <string>

namespace tapetra {

inline constexpr int kCellWidth = 90;
inline constexpr int kCellHeight = 110;

// Columns in a grid `width` pixels wide (at least 1).
int GridColumns(int width);
// Height of the grid for `count` entries: always room for one more row.
int GridHeight(int count, int columns);

// The cell of entry k: its top-left corner, and its frame (inclusive corners
// (X+2, Y+2) and (X+88, Y+108), as a rectangle whose right and bottom are
// one past).
Point CellOrigin(int k, int columns);
Rect CellFrame(int k, int columns);
// The whole cell.
Rect CellRect(int k, int columns);

// The entry (0-based) whose frame holds the point, or -1.
int EntryAt(int x, int y, int columns, int count);

// Size at which a thumbnail of tw x th is shown: 80 wide, or 80 high when
// that would be higher.
Size DisplaySize(int thumbWidth, int thumbHeight);
// Where it is shown in entry k's cell: centred in the 80 x 80 square at (X+5, Y+5).
Rect ThumbPlace(int k, int columns, int thumbWidth, int thumbHeight);

// The arrow keys on the selection (1-based, 0 = none): the new selection.
enum class GridKey { Up, Down, Left, Right };
int MoveSelection(int selected, int count, int columns, GridKey key);

// The status text of the selected entry: "Thumbnail: 1000 x 500 x 16777216 -
// 1464 KByte  (1 von 3)", or "Bild: keins   " without one.
std::string SelectionText(const ThumbInfo* info, int selected, int count);
inline constexpr const char* kNoPictureText = "Bild: keins   ";

} // namespace tapetra
