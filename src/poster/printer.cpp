/*
 * Supplies printer quantities without a real printer: a fixed portrait set that landscape mirrors,
 * and standard papers converted from millimetres to pixels at a given resolution with an even
 * margin.
 */
#include "printer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace tapetra {

PrinterQuantities FixedPrinter::Quantities() const
{
    if (!landscape_)
        return portrait_;
    // Landscape swaps every horizontal and vertical pair, the offsets and resolutions included.
    PrinterQuantities q = portrait_;
    std::swap(q.PageWidth, q.PageHeight);
    std::swap(q.PhysW, q.PhysH);
    std::swap(q.OffX, q.OffY);
    std::swap(q.dpiX, q.dpiY);
    return q;
}

std::optional<PrinterQuantities> NamedPaper(const std::string& name, int dpi, double marginMm)
{
    struct Paper {
        const char* name;
        double widthMm, heightMm;
    };
    static const Paper papers[] = {
        {"a5", 148, 210}, {"a4", 210, 297}, {"a3", 297, 420}, {"letter", 215.9, 279.4}, {"legal", 215.9, 355.6},
    };
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    // The negated comparison also turns away a NaN margin.
    if (dpi < 10 || dpi > 10000 || !(marginMm >= 0))
        return std::nullopt;
    for (const Paper& p : papers) {
        if (key != p.name)
            continue;
        // A4 at 300 dpi: 210 mm gives lround(2480.3) = 2480 and 297 mm gives lround(3507.9) = 3508
        // pixels.
        auto px = [dpi](double mm) { return static_cast<int>(std::lround(mm * dpi / 25.4)); };
        PrinterQuantities q;
        q.PhysW = px(p.widthMm);
        q.PhysH = px(p.heightMm);
        q.OffX = q.OffY = px(marginMm);
        q.PageWidth = q.PhysW - 2 * q.OffX;
        q.PageHeight = q.PhysH - 2 * q.OffY;
        q.dpiX = q.dpiY = dpi;
        // A margin that eats the whole paper yields nothing.
        if (q.PageWidth < 1 || q.PageHeight < 1)
            return std::nullopt;
        return q;
    }
    return std::nullopt;
}

} // namespace tapetra
