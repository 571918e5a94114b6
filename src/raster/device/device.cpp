/*
 * Holds the state shared by every Device: each setter swaps in the new value and returns the old
 * one so callers can restore it. LineTo and outline trace pen paths through the derived class's
 * DrawLine. StyleUnit and ResolvedFont scale by the resolution Caps reports.
 */
#include "device.h"

#include "raster/picture/dib_rows.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace tapetra {

namespace {
// Stays 24 until SetDesktopDepth is called; atomic so any thread may read it.
std::atomic<int> g_desktopDepth{24};
}

void SetDesktopDepth(int bitsPerPixel) { g_desktopDepth = bitsPerPixel; }
int ScreenDepth() { return g_desktopDepth; }

int Device::SetStretchBltMode(int mode) { return std::exchange(stretchMode_, mode); }

PaletteHandle Device::SelectPalette(PaletteHandle palette, bool /*forceBackground*/)
{
    return std::exchange(palette_, std::move(palette));
}

Pen Device::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush Device::SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
Rop2 Device::SetROP2(Rop2 mode) { return std::exchange(rop2_, mode); }
BkMode Device::SetBkMode(BkMode mode) { return std::exchange(bkMode_, mode); }
COLORREF Device::SetBkColor(COLORREF color) { return std::exchange(bkColor_, color); }
COLORREF Device::SetTextColor(COLORREF color) { return std::exchange(textColor_, color); }
Font Device::SelectFont(const Font& font) { return std::exchange(font_, font); }

void Device::LineTo(int x, int y)
{
    DrawLine(position_, {x, y});
    position_ = {x, y};
}

void Device::outline(const std::vector<Point>& closed)
{
    if (closed.empty())
        return;
    const Point saved = CurrentPosition();
    MoveTo(closed.front().x, closed.front().y);
    for (std::size_t i = 1; i < closed.size(); ++i)
        LineTo(closed[i].x, closed[i].y);
    // Closing segment back to the first point; LineTo leaves out its end pixel, so the start is
    // not drawn twice.
    LineTo(closed.front().x, closed.front().y);
    MoveTo(saved.x, saved.y);
}

int Device::StyleUnit() const
{
    const int dpi = Caps().dpiX;
    // Example: 300 dpi gives lround(3.125) = 3; anything below 144 dpi gives 1.
    return std::max(1, static_cast<int>(std::lround(dpi / 96.0)));
}

Font Device::ResolvedFont() const
{
    Font f = font_;
    if (f.height == 0)
        f.height = std::max(1, static_cast<int>(std::lround(16.0 * Caps().dpiY / 96.0)));
    return f;
}

std::optional<int> Device::RefuseStretchDIBits(int w, int h, int sw, int sh, const DibRows& rows, std::uint32_t rop)
{
    // Tested before the size check, so a bad rop with a zero width still yields GDI_ERROR.
    if (rop != SRCCOPY || !rows.valid())
        return GDI_ERROR;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return 0;
    return std::nullopt;
}

} // namespace tapetra
