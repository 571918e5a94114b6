#include "line_tool.h"

#include "shape_target.h"

#include "document/document_frame.h"
#include "document/editor_controls.h"
#include "raster/picture/rastra.h"
#include "raster/picture/rounding.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace tapetra {

void WideLine(const TDib& dib, int x1, int y1, int x2, int y2, int width, std::uint32_t value)
{
    const int dx = x2 - x1, dy = y2 - y1;
    // The direction as an angle, approximated piecewise linearly: 45 degrees
    // per unit of the slope's smaller over larger extent.
    double theta = 0;
    if (std::abs(dy) <= std::abs(dx))
        theta = dx == 0 ? 45.0 : 45.0 * dy / dx;
    else
        theta = 90.0 - 45.0 * dx / dy;
    const double rho = std::numbers::pi * theta / 180.0;
    const double sinRho = std::sin(rho), cosRho = std::cos(rho);
    // Exactly `width` offsets around the centre line.
    int lo = -(width / 2);
    const int hi = width / 2;
    if (hi - lo + 1 > width)
        ++lo;
    auto shift = [](double v) { return static_cast<int>(Round(v)); };
    int ps = shift(sinRho * lo), pc = shift(cosRho * lo);
    for (int k = lo; k <= hi; ++k) {
        const int s = shift(sinRho * k), c = shift(cosRho * k);
        line(dib, x1 - s, y1 + c, x2 - s, y2 + c, value);
        // The mixed lines fill the gaps; where they coincide with the copy
        // just drawn they add nothing.
        if (ps != s)
            line(dib, x1 - ps, y1 + c, x2 - ps, y2 + c, value);
        if (pc != c)
            line(dib, x1 - s, y1 + pc, x2 - s, y2 + pc, value);
        ps = s;
        pc = c;
    }
}

void LineTool::Press(TMDIChild& frame, const MouseInput& in)
{
    frame.DragMode = kDragLine;
    frame.SaveForUndo();
    frame.BeginDrag(in.At());
}

void LineTool::Drag(TMDIChild& frame, const MouseInput&)
{
    frame.EraseRubberBand();
    frame.DrawRubberBand(RubberBand::Kind::Line);
}

void LineTool::Release(TMDIChild& frame, const MouseInput&)
{
    const ShapeCorners c = CommitCorners(frame, false);
    WideLine(ShapeTarget(frame), c.x1, c.y1, c.x2, c.y2, controls_.BreitEdit.Value(),
             static_cast<std::uint32_t>(frame.PaintColor));
    ShowUnderFloating(frame);
    frame.PaintBox1Paint();
    frame.DragMode = kDragNone;
}

} // namespace tapetra
