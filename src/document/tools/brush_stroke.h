// The brush family's stroke: the tip stamped along the Bresenham line
// between two mouse points, each stamp in the mode the frame's flags name
// (clone, replace, retouch, or plain paint). Shared by the tools "Stift",
// clone, replace and retouch.
//
// Painting never reads or writes outside the picture's pixel block: tip
// pixels beyond the picture are skipped, clone sources beyond it are
// skipped, and the smear and mix effects, whose samples may fall beyond the
// picture near its edge, read the nearest edge pixel there (the picture's
// own colour rather than black seeping in).
#pragma once

#include "brush_tip.h"

#include "raster/device/device.h"

#include <optional>

namespace tapetra {

class TMDIChild;
struct EditorControls;

// The entries of RetouchBox, in its order.
enum class RetouchEffect { Aufhellen, Abdunkeln, Verschmieren, Mixen };

// The options a stroke segment reads, as they stand when it is painted.
struct BrushSettings {
    int size = 7;
    TipForm form = TipForm::Kreis;
    int hardness = 50;     // 0 … 100
    int density = 100;     // 1 … 100: chance in percent that a tip pixel is painted
    int transparency = 0;  // 0 … 100
    bool cloneAligned = true;
    RetouchEffect retouch = RetouchEffect::Aufhellen;
    int tolerance = 25;    // per channel, for the replace mode
};

BrushSettings BrushSettingsOf(const EditorControls& controls);

// A uniform whole number 0 … n - 1 from the frame's generator.
int RandomBelow(TMDIChild& frame, int n);

// BrushLine: stamps the tip from picture point `from` to `to` (both ends
// included) with `colour`. Returns the picture rectangle the stamps may
// have changed, nullopt when they lie wholly outside the picture or the tip
// cannot be made.
std::optional<Rect> BrushLine(TMDIChild& frame, const BrushSettings& settings, Point from, Point to, int colour);

// The points the stroke stamps, in stamp order: Bresenham's line walked from
// the end with the smaller coordinate along the major axis, mirrored
// through the segment's centre when that end is `to`.
template <typename Visit>
void WalkStroke(Point from, Point to, Visit visit)
{
    const int dx = to.x - from.x, dy = to.y - from.y;
    const bool yMajor = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
    const int fromMajor = yMajor ? from.y : from.x, toMajor = yMajor ? to.y : to.x;
    const bool mirrored = toMajor < fromMajor;
    const Point a = mirrored ? to : from, b = mirrored ? from : to;
    const int major = yMajor ? b.y - a.y : b.x - a.x;
    const int minorDelta = yMajor ? b.x - a.x : b.y - a.y;
    const int minor = minorDelta < 0 ? -minorDelta : minorDelta;
    const int minorStep = minorDelta < 0 ? -1 : 1;
    int err = 2 * minor - major;
    Point p = a;
    for (int k = 0;; ++k) {
        if (mirrored)
            visit(Point{from.x + to.x - p.x, from.y + to.y - p.y});
        else
            visit(p);
        if (k == major)
            break;
        if (err < 0) {
            err += 2 * minor;
        } else {
            (yMajor ? p.x : p.y) += minorStep;
            err += 2 * (minor - major);
        }
        ++(yMajor ? p.y : p.x);
    }
}

} // namespace tapetra
