/*
 * Begins a plain stroke: stores an undo step, clears replace mode, starts the brush drag.
 */
#include "brush_tool.h"

#include "document/document_frame.h"

namespace tapetra {

bool BrushTool::Begin(TMDIChild& frame, const MouseInput& in)
{
    frame.SaveForUndo();
    frame.ReplaceMode = false;
    frame.DragMode = kDragBrush;
    frame.BeginDrag(in.At());
    return true;
}

} // namespace tapetra
