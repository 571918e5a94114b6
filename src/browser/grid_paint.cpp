/*
 * Paints the grid cells that meet a redraw area. PaintGrid takes the palette of the selected entry
 * once and passes it to every cell. PaintCell draws a bevelled frame, fills the four bands around
 * the thumbnail's place so the thumbnail itself is never painted over, draws the thumbnail with
 * halftoning, and writes the file name cut to fit. Positions come from CellOrigin and ThumbPlace,
 * so they match hit-testing. FittingName trims the name by whole UTF-8 characters.
 */
#include "grid_paint.h"

#include "grid_geometry.h"

#include "raster/device/drawdib.h"

namespace tapetra {

namespace {

bool Meets(const Rect& a, const Rect& b)
{
    // Half-open overlap: rectangles that only touch at an edge do not meet.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void Fill(Device& dc, int left, int top, int right, int bottom, COLORREF color)
{
    // Skips bands of zero size, such as the side bands when a thumbnail has no size and its place
    // is an empty rectangle.
    if (right > left && bottom > top)
        dc.FillRect({left, top, right, bottom}, Brush::Solid(color));
}

void PaintCell(Device& dc, const BrowserEntry& e, int k, int columns, bool isSelected, const PaletteHandle& palette)
{
    const Point o = CellOrigin(k, columns);
    const int X = o.x, Y = o.y;
    const Pen white{PenStyle::Solid, 1, RGB(255, 255, 255)};
    const Pen grey{PenStyle::Solid, 1, RGB(128, 128, 128)};
    // Top and left edges are white and right and bottom edges grey, which gives a raised frame on
    // the inclusive corners (X+2, Y+2) to (X+88, Y+108).
    dc.SelectPen(white);
    dc.MoveTo(X + 2, Y + 2);
    dc.LineTo(X + 88, Y + 2);
    dc.SelectPen(grey);
    dc.LineTo(X + 88, Y + 108);
    dc.LineTo(X + 2, Y + 108);
    dc.SelectPen(white);
    dc.LineTo(X + 2, Y + 2);

    const Rect place = ThumbPlace(k, columns, DibWidth(e.thumb), DibHeight(e.thumb));
    const COLORREF fill = isSelected ? kSelectedColor : kCellColor;
    const int left = X + 3, top = Y + 3, right = X + 88, bottom = Y + 108;
    // Top and bottom bands span the full width; the left and right bands lie only between the
    // thumbnail's rows.
    Fill(dc, left, top, right, place.top, fill);
    Fill(dc, left, place.bottom, right, bottom, fill);
    Fill(dc, left, place.top, place.left, place.bottom, fill);
    Fill(dc, place.right, place.top, right, place.bottom, fill);
    // Nothing is drawn for a thumbnail without pixels or with an empty place; its area keeps the
    // fill.
    if (e.thumb.Bits && place.width() > 0 && place.height() > 0)
        DrawDib(dc, place.left, place.top, place.width(), place.height(), e.thumb, 0, 0, DibWidth(e.thumb),
                DibHeight(e.thumb), true, SRCCOPY, isSelected, palette);

    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(isSelected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    // Y+90 is below the thumbnail square (Y+5 to Y+85); 84 pixels from X+3 stays inside the
    // frame's right edge at X+88.
    dc.TextOut(X + 3, Y + 90, FittingName(dc, e.name, 84));
}

} // namespace

std::string FittingName(Device& dc, const std::string& name, int width)
{
    std::string text = name;
    // Each pass removes one character until the text fits or is empty.
    while (!text.empty() && dc.GetTextExtent(text).cx > width) {
        // Drop the last character with its UTF-8 continuation bytes.
        std::size_t n = text.size() - 1;
        // Continuation bytes have the form 10xxxxxx; stepping back to the lead byte and cutting
        // there removes the whole character. For "a" followed by C3 A9, n goes from 2 to 1, which
        // leaves "a".
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
        text.resize(n);
    }
    return text;
}

void PaintGrid(Device& dc, const std::vector<BrowserEntry>& entries, int selected, int columns, const Rect& area)
{
    const int count = static_cast<int>(entries.size());
    const bool hasSelection = selected >= 1 && selected <= count;
    // One palette for all cells, taken from the selected entry (converted to 0-based), or an empty
    // handle when nothing is selected.
    const PaletteHandle palette = hasSelection ? entries[static_cast<std::size_t>(selected - 1)].thumb.PalHandle
                                               : PaletteHandle();
    for (int k = 0; k < count; ++k)
        if (Meets(CellRect(k, columns), area))
            PaintCell(dc, entries[static_cast<std::size_t>(k)], k, columns, k + 1 == selected, palette);
}

} // namespace tapetra
