/*
 * Begins a replace stroke: sets replace mode and the colour to replace, saves an undo step, then
 * starts a brush drag.
 */
#include "replace_tool.h"

#include "document/document_frame.h"

namespace tapetra {

bool ReplaceTool::Begin(TMDIChild& frame, const MouseInput& in)
{
    frame.ReplaceMode = true;
    frame.ReplaceColor = frame.OtherColor;
    frame.DragMode = kDragBrush;
    frame.SaveForUndo();
    frame.BeginDrag(in.At());
    return true;
}

} // namespace tapetra
