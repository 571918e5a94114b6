#include "brush_tip.h"

#include "raster/picture/rastra.h"

#include <cmath>
#include <cstdlib>

namespace tapetra {

namespace {

// Extra transparency in percent at offset (dx, dy) from the centre: the
// distance from the centre as a share of the tip's reach, scaled by how soft
// the tip is. "Kreis" measures the straight distance, every other form the
// sum of both axes.
int SoftnessAt(int dx, int dy, int m, TipForm form, int hardness)
{
    int distance = 0;
    if (form == TipForm::Kreis) {
        if (m != 0)
            distance = static_cast<int>(std::lround(std::sqrt(static_cast<double>(dx * dx + dy * dy)))) * 100 / m;
    } else if (m != 0) {
        distance = (std::abs(dx) + std::abs(dy)) * 100 / (2 * m);
    }
    if (distance > 100)
        distance = 100;
    return distance * (100 - hardness) / 100;
}

} // namespace

BrushTip MakeBrushTip(int size, TipForm form, int hardness, bool soft)
{
    BrushTip tip;
    if (size < 1)
        return tip;
    const int s = size, m = s / 2;
    // 1 = outside; the shape is drawn with 0.
    TDib mask;
    newdib(mask, s, s, 1, nullptr, 0);
    if (!mask.Bits)
        return tip;
    recht_filled(mask, 0, 0, s - 1, s - 1, 1);
    const int w = s, h = s;
    switch (form) {
    case TipForm::Quadrat: recht_filled(mask, 0, 0, w, h, 0); break;
    case TipForm::Kreis: FilledEllipse(mask, 0, 0, w - 1, h - 1, 0); break;
    case TipForm::Quer1:
        line(mask, 0, 0, w, h, 0);
        line(mask, 0, 1, w, h + 1, 0);
        break;
    case TipForm::Quer2:
        line(mask, 0, h, w, 0, 0);
        line(mask, 1, h, w + 1, 0, 0);
        break;
    case TipForm::Horizontal: recht_filled(mask, 0, h / 3, w, 2 * h / 3, 0); break;
    case TipForm::Vertikal: recht_filled(mask, w / 3, 0, 2 * w / 3, h, 0); break;
    }
    tip.size = s;
    tip.hi = m;
    tip.lo = s % 2 ? -m : -m + 1;
    tip.inside.resize(static_cast<std::size_t>(s) * static_cast<std::size_t>(s));
    for (int j = 0; j < s; ++j)
        for (int i = 0; i < s; ++i)
            tip.inside[static_cast<std::size_t>(j * s + i)] = getpixel(mask, i, j) == 0 ? 1 : 0;
    if (soft && s > 3) {
        tip.softness.resize(tip.inside.size());
        for (int dy = tip.lo; dy <= m; ++dy)
            for (int dx = tip.lo; dx <= m; ++dx)
                tip.softness[static_cast<std::size_t>((dy - tip.lo) * s + (dx - tip.lo))] =
                    static_cast<std::uint8_t>(SoftnessAt(dx, dy, m, form, hardness));
    }
    return tip;
}

} // namespace tapetra
