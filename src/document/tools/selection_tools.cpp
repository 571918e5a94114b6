/*
 * Implements the selection tools on the frame's selection mask SelDib. The shared Press either
 * acts on the existing selection or passes the press to the tool's Begin. The rectangle/ellipse
 * and free-hand tools keep the drag in frame state (StartPt, CurPt, FreePoly) and write their
 * shape into the mask only at release, combined as the saved ShiftState says. The magic wand
 * changes the mask at once in Begin. After each mask change UpdateSelddib runs before the repaint.
 */
#include "selection_tools.h"

#include "document/document_frame.h"
#include "document/editor_controls.h"
#include "document/selection_mask.h"
#include "operations/operation.h"
#include "raster/base/user_messages.h"
#include "raster/picture/flood_fill.h"
#include "raster/picture/rastra.h"

#include <algorithm>
#include <cstdlib>

namespace tapetra {

// Example: start (0,0) and pointer (10,-4) give dx 10 and dy 4. dx is not smaller, so x becomes
// 0+4, giving (4,-4). Equal extents leave the point unchanged.
Point ConstrainToSquare(Point start, Point p)
{
    const int dx = std::abs(p.x - start.x), dy = std::abs(p.y - start.y);
    if (dx < dy)
        p.y = start.y + (p.y >= start.y ? dx : -dx);
    else
        p.x = start.x + (p.x >= start.x ? dy : -dy);
    return p;
}

void SelectionTool::Press(TMDIChild& frame, const MouseInput& in)
{
    const bool inside = frame.IsSelected(frame.ToPicture(in.At()));
    // Shift or Ctrl forces a new shape even over a selected pixel, so the modifier can add to or
    // cut from the selection.
    const bool modifier = (in.shift & (kShiftKey | kCtrlKey)) != 0;
    if (!inside || modifier) {
        Begin(frame, in);
        return;
    }
    // The undo step is saved before deselecting or moving, so either can be undone.
    frame.SaveForUndo();
    if (in.button == MouseButton::Right) {
        // Deselect.
        frame.FinishDraging();
        FillMaskBytes(frame.SelDib, false);
        frame.UpdateSelddib();
        frame.PaintBox1Paint();
        return;
    }
    frame.StartDragSelection(in.At());
}

// --- rectangle and ellipse -----------------------------------------------------

bool SelectTool::ellipse() const { return controls_.TypBox.Index() >= 2; }
// With TypBox 0 to 3 meaning rectangle, square, ellipse and circle, ellipse() covers indexes 2 and
// 3, and square() covers the square and the circle.
bool SelectTool::square() const { return controls_.TypBox.Index() == 1 || controls_.TypBox.Index() == 3; }

void SelectTool::Begin(TMDIChild& frame, const MouseInput& in)
{
    frame.SaveForUndo();
    frame.FinishDraging();
    frame.DragMode = kDragSelectShape;
    frame.BeginDrag(in.At());
}

void SelectTool::Drag(TMDIChild& frame, const MouseInput&)
{
    // CurPt is rewritten in place, so the rubber band and the later Release both use the
    // constrained point.
    if (square())
        frame.CurPt = ConstrainToSquare(frame.StartPt, frame.CurPt);
    frame.EraseRubberBand();
    frame.DrawRubberBand(ellipse() ? RubberBand::Kind::Ellipse : RubberBand::Kind::Rectangle);
}

void SelectTool::Release(TMDIChild& frame, const MouseInput& in)
{
    // The modifiers held at release, not at press, decide how the shape combines with the
    // selection.
    frame.ShiftState = in.shift;
    // The end point is the last pointer position less one paint-box pixel.
    const Point a = frame.ToPicture(frame.StartPt);
    // Example: a press at (10,10) and a last pointer at (20,20) in paint-box pixels give corners
    // ToPicture(10,10) and ToPicture(19,19). This always steps up and left, whatever the drag's
    // direction.
    const Point b = frame.ToPicture({frame.CurPt.x - 1, frame.CurPt.y - 1});
    CombineShape(frame.SelDib, ellipse() ? MaskShape::Ellipse : MaskShape::Rectangle, a.x, a.y, b.x, b.y,
                 CombineOf(frame.ShiftState));
    frame.UpdateSelddib();
    frame.PaintBox1Paint();
    frame.DragMode = kDragNone;
}

// --- free hand -------------------------------------------------------------------

void FreeSelectTool::Begin(TMDIChild& frame, const MouseInput& in)
{
    frame.SaveForUndo();
    frame.FinishDraging();
    frame.DragMode = kDragFreeSelect;
    frame.FreePoly.clear();
    frame.BeginDrag(in.At());
}

void FreeSelectTool::Drag(TMDIChild& frame, const MouseInput& in)
{
    const ScrollBox& box = frame.ScrollBox1;
    // Points stay in paint-box coordinates, clamped into the scroll box range, so an outline
    // dragged past the edge follows the border. max(…,0) keeps the upper bound valid when a range
    // is 0.
    frame.FreePoly.push_back({std::clamp(in.x, 0, std::max(box.rangeX - 1, 0)),
                              std::clamp(in.y, 0, std::max(box.rangeY - 1, 0))});
    frame.Host().OverlayChanged();
}

void FreeSelectTool::Release(TMDIChild& frame, const MouseInput& in)
{
    frame.FreePoly.push_back(frame.LastPt); // the press point closes the outline
    std::vector<Point> outline;
    outline.reserve(frame.FreePoly.size());
    // Each stored point is mapped to picture coordinates only now, at release.
    for (const Point& p : frame.FreePoly)
        outline.push_back(frame.ToPicture(p));
    frame.ShiftState = in.shift;
    CombinePolygon(frame.SelDib, outline, CombineOf(frame.ShiftState));
    frame.UpdateSelddib();
    frame.FreePoly.clear();
    frame.Host().OverlayChanged();
    frame.PaintBox1Paint();
    frame.DragMode = kDragNone;
}

// --- magic wand --------------------------------------------------------------------

void MagicWandSelect(TMDIChild& frame, int x, int y, int tolerance)
{
    const SelectionCombine how = CombineOf(frame.ShiftState);
    // A replacing press clears the mask first and then adds the region. That is why Replace is
    // passed on as Add below.
    if (how == SelectionCombine::Replace)
        FillMaskBytes(frame.SelDib, false);
    TDib region;
    // The fill writes its region into this work picture, which is as large as the picture and 1
    // bit deep.
    newdib(region, DibWidth(frame.Dib), DibHeight(frame.Dib), 1, nullptr, 0);
    if (!region.Bits) {
        ShowMessage(std::string(kEditorNoMemoryText), {}, MsgIcon::Error);
        return;
    }
    // The fill's own region, read straight from its work picture: every
    // pixel of it joins the selection, whatever its colour.
    if (FillRegion(frame.Dib, x, y, tolerance, frame.SelDib, false, region))
        CombineRegion(frame.SelDib, region, how == SelectionCombine::Replace ? SelectionCombine::Add : how);
    // Runs even when the fill found nothing, so a mask cleared by Replace is still brought up to
    // date.
    frame.UpdateSelddib();
}

void MagicWandTool::Begin(TMDIChild& frame, const MouseInput& in)
{
    frame.SaveForUndo();
    frame.FinishDraging();
    // The tolerance is read from TolEdit at the moment of the click.
    const Point at = frame.ToPicture(in.At());
    MagicWandSelect(frame, at.x, at.y, controls_.TolEdit.Value());
    frame.PaintBox1Paint();
}

} // namespace tapetra
