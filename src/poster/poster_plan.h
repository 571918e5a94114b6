// What a poster is once its size has been chosen: the picture, the sheet grid
// and sizes, the options, the switched-off sheets and the print order, as a
// plain value. The sheet composition, the print job, the sheet export and the
// views draw from a plan; the window's controls (spin edits, check boxes,
// texts) stay in PosterLayout, which makes the plan.
#pragma once

#include "poster_layout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tapetra {

struct SheetPosition {
    int column = 0, row = 0;
    bool operator==(const SheetPosition&) const = default;
};

struct PosterPlan {
    TDib Picture;                 // shares the layout's picture storage
    PrinterQuantities Page;       // the printer and paper the sizes were computed for
    std::int32_t PagesX = 1, PagesY = 1; // sheet columns and rows
    double SheetsW = 1, SheetsH = 1;     // poster size in sheets, fractional
    int Gx = 0, Gy = 0;           // glue margin right and bottom, percent of a page
    PosterOptions Options;
    std::array<std::uint8_t, kMaxSheets * kMaxSheets> Skipped{}; // column * kMaxSheets + row
    bool RowsFirst = true;        // print order: rows outer (ZeilenWeiseCheck), else columns outer
    bool LeaveOutSkipped = false; // the print job leaves switched-off sheets out
    bool RenderOwn = false;       // "Berechnung komplett im Programm"

    int ImgW() const { return DibWidth(Picture); }
    int ImgH() const { return DibHeight(Picture); }
    bool IsSkipped(int column, int row) const;
    // True when the plan can be drawn: a picture and a grid of at least one sheet.
    bool Drawable() const;
};

// The plan of the layout as it stands.
PosterPlan MakePosterPlan(const PosterLayout& layout);
// Runs UpdateOptions, as the window does before it prints or renders a sheet,
// then makes the plan.
PosterPlan UpdatedPosterPlan(PosterLayout& layout);

// Every sheet in print order: rows outer and columns inner, or columns outer
// and rows inner.
std::vector<SheetPosition> SheetsInPrintOrder(const PosterPlan& plan);
// Sheet n (1-based) of the print order; none outside 1 ... PagesX * PagesY.
std::optional<SheetPosition> SheetInPrintOrder(const PosterPlan& plan, int n);

} // namespace tapetra
