#include "shape_tool.h"

#include "selection_tools.h"
#include "shape_target.h"

#include "document/document_frame.h"
#include "document/editor_controls.h"
#include "raster/picture/rastra.h"

namespace tapetra {

bool ShapeTool::ellipse() const { return controls_.TypBox.Index() >= 2; }
bool ShapeTool::square() const { return controls_.TypBox.Index() == 1 || controls_.TypBox.Index() == 3; }
bool ShapeTool::filled() const { return controls_.StilBox.Index() == 1; }

void ShapeTool::Press(TMDIChild& frame, const MouseInput& in)
{
    frame.DragMode = kDragShape;
    frame.SaveForUndo();
    frame.BeginDrag(in.At());
}

void ShapeTool::Drag(TMDIChild& frame, const MouseInput&)
{
    if (square())
        frame.CurPt = ConstrainToSquare(frame.StartPt, frame.CurPt);
    frame.EraseRubberBand();
    frame.DrawRubberBand(ellipse() ? RubberBand::Kind::Ellipse : RubberBand::Kind::Rectangle);
}

void ShapeTool::Release(TMDIChild& frame, const MouseInput&)
{
    const ShapeCorners c = CommitCorners(frame, true);
    const TDib& target = ShapeTarget(frame);
    const auto colour = static_cast<std::uint32_t>(frame.PaintColor);
    if (ellipse())
        (filled() ? FilledEllipse : tapetra::ellipse)(target, c.x1, c.y1, c.x2, c.y2, colour);
    else
        (filled() ? recht_filled : rechteck)(target, c.x1, c.y1, c.x2, c.y2, colour);
    ShowUnderFloating(frame);
    frame.PaintBox1Paint();
    frame.DragMode = kDragNone;
}

} // namespace tapetra
