// A poster layout on a printer of chosen quantities, started as the window starts.
#pragma once

#include "poster/poster_layout.h"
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

} // namespace tapetra::test
