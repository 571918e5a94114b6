/*
 * A drag scrolls the view, while a press inside a selection moves the selection, with an undo
 * step.
 */
#include "hand_tool.h"

#include "document/document_frame.h"

namespace tapetra {

void HandTool::Press(TMDIChild& frame, const MouseInput& in)
{
    if (frame.HasSelection && frame.IsSelected(frame.ToPicture(in.At()))) {
        frame.SaveForUndo();
        frame.StartDragSelection(in.At());
        return;
    }
    frame.DragMode = kDragHand;
    frame.BeginDrag(in.At());
}

void HandTool::Drag(TMDIChild& frame, const MouseInput& in) { frame.ScrollByHand(in.At()); }

// The release scrolls once more to the final point, as each drag does.
void HandTool::Release(TMDIChild& frame, const MouseInput& in) { frame.ScrollByHand(in.At()); }

} // namespace tapetra
