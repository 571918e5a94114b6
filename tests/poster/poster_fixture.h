// A poster layout on a printer of chosen quantities, started as the window starts.
#pragma once

#include "poster/poster_layout.h"
#include "poster/sheet_composition.h"
#include "raster/device/bitmap_device.h"
#include "support/pictures.h"

#include <memory>

namespace tapetra::test {

inline PrinterQuantities Page(int width, int height, int dpi = 600, int offset = 0)
{
    PrinterQuantities q;
    q.PageWidth = width;
    q.PageHeight = height;
    q.PhysW = width + 2 * offset;
    q.PhysH = height + 2 * offset;
    q.OffX = q.OffY = offset;
    q.dpiX = q.dpiY = dpi;
    return q;
}

struct PosterFixture {
    explicit PosterFixture(const PrinterQuantities& q) : printer(q), layout(printer) { layout.StartUp(); }
    FixedPrinter printer;
    PosterLayout layout;
};

// The sheet (column, row) composed straight onto a white page of the
// printer's printable size, as a printer in "Druckertreiber" mode gets it.
inline TDib ComposedSheet(const PosterLayout& l, int column, int row)
{
    const PrinterQuantities q = l.Quantities();
    TDib page = WhitePage(q.PageWidth, q.PageHeight);
    DeviceCaps caps = BitmapDevice::MemoryCaps(q.dpiX);
    caps.technology = Technology::RasterPrinter;
    BitmapDevice dc(page, caps);
    ComposeSheet(dc, MakePosterPlan(l), column, row, q.PageWidth, q.PageHeight);
    return page;
}

} // namespace tapetra::test
