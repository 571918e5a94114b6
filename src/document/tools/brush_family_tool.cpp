#include "brush_family_tool.h"

#include "brush_stroke.h"

#include "document/document_frame.h"
#include "document/editor_controls.h"

namespace tapetra {

namespace {

// Half the clone cross's extent in paint-box pixels.
constexpr int kCrossReach = 10;

Rect CrossRect(Point centre)
{
    return {centre.x - kCrossReach, centre.y - kCrossReach, centre.x + kCrossReach + 1, centre.y + kCrossReach + 1};
}

} // namespace

Rect PaintBoxRectOf(const TMDIChild& frame, const Rect& r)
{
    const Point a = frame.ToPaintBox({r.left, r.top});
    Point b = frame.ToPaintBox({r.right, r.bottom});
    if (frame.ZoomDen > 1) {
        ++b.x;
        ++b.y;
    }
    return {a.x, a.y, b.x, b.y};
}

void BrushFamilyTool::Press(TMDIChild& frame, const MouseInput& in)
{
    if (!Begin(frame, in))
        return;
    // A single stamp at the press point.
    frame.CurPt = in.At();
    paintSegment(frame);
    frame.StartPt = in.At();
    if (frame.CloneActive)
        showCloneCross(frame);
}

void BrushFamilyTool::Drag(TMDIChild& frame, const MouseInput& in)
{
    paintSegment(frame);
    frame.StartPt = in.At();
    if (frame.CloneActive)
        showCloneCross(frame);
}

void BrushFamilyTool::Release(TMDIChild& frame, const MouseInput& in)
{
    // After a move StartPt and CurPt are both the last point, which gets a
    // second stamp; a click without a move stamps its point twice.
    paintSegment(frame);
    frame.StartPt = in.At();
    frame.ReplaceMode = false;
    frame.CloneActive = false;
    frame.RetouchMode = false;
    frame.DragMode = kDragNone;
}

void BrushFamilyTool::paintSegment(TMDIChild& frame)
{
    const std::optional<Rect> changed = BrushLine(frame, BrushSettingsOf(controls_), frame.ToPicture(frame.StartPt),
                                                  frame.ToPicture(frame.CurPt), frame.PaintColor);
    if (changed)
        frame.Host().RepaintView(PaintBoxRectOf(frame, *changed));
}

void BrushFamilyTool::showCloneCross(TMDIChild& frame)
{
    // Where the clone reads for the pointer: the source plus the pointer's
    // offset from the aligned origin or from this stroke's start.
    const Point source = frame.ToPaintBox(frame.CloneSource);
    const Point base = controls_.CloneBox.Index() == 0 ? frame.ToPaintBox(frame.CloneOrigin) : frame.CloneStrokeStart;
    const Point centre{source.x + frame.CurPt.x - base.x, source.y + frame.CurPt.y - base.y};
    if (frame.Band)
        frame.Host().RepaintView(CrossRect(frame.Band->to));
    frame.Band = RubberBand{RubberBand::Kind::Cross, centre, centre};
    frame.Host().RepaintView(CrossRect(centre));
}

} // namespace tapetra
