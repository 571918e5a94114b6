// A page of passport photos: the same picture repeated in a grid of cells of
// a given size, inside a margin, with a spacing between the cells; either the
// whole page or only the first columns and rows. The one layout routine
// serves the preview, the printer page, the PDF page and the saved picture.
#pragma once

#include "raster/device/device.h"
#include "raster/base/progress.h"
#include "raster/picture/tdib.h"

namespace tapetra {

// Millimetres per inch in every passport size conversion.
inline constexpr double kPassMmPerInch = 25.39995;

// A length of `mm` millimetres in pixels of a target of `dpi` dots per inch.
inline double PassMmToPixels(double mm, double dpi) { return mm / kPassMmPerInch * dpi; }

// The layout values of one page, in pixels of the target drawn on.
struct PassLayout {
    double pw = 0, ph = 0;    // picture width and height
    double s = 0.005;         // spacing: fraction of the page width (across) and height (down)
    double r = 0.05;          // margin: fraction of the page width (left, right) and height (top, bottom)
    bool limited = false;     // "Folgende Anzahl:" - only the first columns and rows are drawn
    int across = 2, down = 2; // those columns and rows
};

enum class PassMode {
    Output,  // printer, PDF, saved picture: no halftoning, progress reported
    Preview, // the screen: halftoning
};

// What a layout placed.
struct PassPageCount {
    int positions = 0; // positions used (drawn, or left out by the count limit)
    int drawn = 0;     // pictures drawn
    int columns = 0;   // positions used in the first row
    int rows = 0;      // rows with a used position
    bool operator==(const PassPageCount&) const = default;
};

// Lays out the pictures on the rectangle left..right x top..bottom of `dc`
// and draws every used position's picture scaled to its cell (the corners
// truncated to whole pixels), or only counts when `dc` is null. Positions
// are taken left to right while a picture stays out of the right margin,
// row after row while it stays out of the bottom margin; a picture too wide
// for the space between the margins is placed nowhere. In output mode the
// progress runs from 0 by the used positions against `progressTotal` (the
// count of the last preview; no steps when it is 0).
PassPageCount PrintPassPage(Device* dc, const TDib& picture, double left, double top, double right, double bottom,
                            const PassLayout& layout, PassMode mode, int progressTotal = 0,
                            const ProgressFn& progress = {});

} // namespace tapetra
