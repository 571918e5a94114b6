/*
 * Lays out the thumbnail grid in pixels and answers the questions the browser asks of it: how many
 * columns fit, how tall the grid is, where entry k's cell, frame and thumbnail sit, and which
 * entry a point hits. CellOrigin is the base that every other rectangle is built on, so painting
 * and hit-testing agree. The file also holds the arrow-key rules for the 1-based selection and
 * builds the status text. Each function clamps the column count to at least 1, so a zero or
 * negative count never divides by zero.
 */
#include "grid_geometry.h"

#include <algorithm>

namespace tapetra {

int GridColumns(int width) { return std::max(1, width / kCellWidth); }

// count / c full rows plus one: 6 entries in 3 columns give 2 * 110 + 110 = 330, an empty row to
// spare; 5 entries give 1 * 110 + 110 = 220.
int GridHeight(int count, int columns) { return count / std::max(1, columns) * kCellHeight + kCellHeight; }

Point CellOrigin(int k, int columns)
{
    const int c = std::max(1, columns);
    return {kCellWidth * (k % c), kCellHeight * (k / c)};
}

Rect CellFrame(int k, int columns)
{
    const Point o = CellOrigin(k, columns);
    // 89 and 109 are one past the inclusive corners 88 and 108.
    return {o.x + 2, o.y + 2, o.x + 89, o.y + 109};
}

Rect CellRect(int k, int columns)
{
    const Point o = CellOrigin(k, columns);
    return {o.x, o.y, o.x + kCellWidth, o.y + kCellHeight};
}

int EntryAt(int x, int y, int columns, int count)
{
    const int c = std::max(1, columns);
    if (x < 0 || y < 0)
        return -1;
    const int col = x / kCellWidth, row = y / kCellHeight;
    if (col >= c)
        return -1;
    const int k = row * c + col;
    if (k >= count)
        return -1;
    const Rect f = CellFrame(k, c);
    // A point in the 2-pixel margin around the frame hits no entry.
    return x >= f.left && x < f.right && y >= f.top && y < f.bottom ? k : -1;
}

Size DisplaySize(int thumbWidth, int thumbHeight)
{
    if (thumbWidth < 1 || thumbHeight < 1)
        return {0, 0};
    // For 1000 x 500 the height is 500 * 80 / 1000 = 40, giving 80 x 40; for 500 x 1000 it is 160,
    // so the size becomes 40 x 80.
    Size s{80, thumbHeight * 80 / thumbWidth};
    if (s.cy > 80) {
        s.cy = 80;
        s.cx = thumbWidth * 80 / thumbHeight;
    }
    return s;
}

Rect ThumbPlace(int k, int columns, int thumbWidth, int thumbHeight)
{
    const Point o = CellOrigin(k, columns);
    const Size s = DisplaySize(thumbWidth, thumbHeight);
    // An 80 x 40 thumbnail gets a vertical offset of 5 + (80 - 40) / 2 = 25 and a horizontal
    // offset of 5.
    const int x = o.x + 5 + (80 - s.cx) / 2, y = o.y + 5 + (80 - s.cy) / 2;
    return {x, y, x + s.cx, y + s.cy};
}

int MoveSelection(int selected, int count, int columns, GridKey key)
{
    const int c = std::max(1, columns);
    switch (key) {
    case GridKey::Up:
        // Selections are 1-based, so with 3 columns, entry 4 moves up to 1, but entry 3 stays
        // where it is, because 0 would mean no selection.
        return selected - c > 0 ? selected - c : selected;
    case GridKey::Down:
        return selected + c <= count ? selected + c : selected;
    case GridKey::Left:
        return selected - 1 > 0 ? selected - 1 : selected;
    case GridKey::Right:
        return selected + 1 <= count ? selected + 1 : selected;
    }
    return selected;
}

std::string SelectionText(const ThumbInfo* info, int selected, int count)
{
    // Any selection outside 1..count, or a missing record, shows the no-picture text.
    if (!info || selected < 1 || selected > count)
        return kNoPictureText;
    return "Thumbnail: " + std::to_string(info->width) + " x " + std::to_string(info->height) + " x " +
           std::to_string(info->colors) + " - " + std::to_string(info->kbytes) + " KByte " + " (" +
           std::to_string(selected) + " von " + std::to_string(count) + ")";
}

} // namespace tapetra
