/*
 * Begins a clone stroke, or on a Shift press only sets the source and forgets the origin; a press
 * with no source shows an error and paints nothing.
 */
#include "clone_tool.h"

#include "document/document_frame.h"

#include "raster/base/user_messages.h"

namespace tapetra {

bool CloneTool::Begin(TMDIChild& frame, const MouseInput& in)
{
    const Point at = frame.ToPicture(in.At());
    if (in.shift & kShiftKey) {
        frame.CloneSource = at;
        frame.CloneSourceSet = true;
        frame.CloneOriginSet = false;
        return false;
    }
    if (!frame.CloneSourceSet) {
        ShowMessage(kCloneNoSourceText, kCloneNoSourceCaption, MsgIcon::Error);
        return false;
    }
    // The first stroke after a new source fixes the origin that aligned clones keep.
    if (!frame.CloneOriginSet) {
        frame.CloneOrigin = at;
        frame.CloneOriginSet = true;
    }
    frame.CloneStrokeStart = in.At();
    frame.CloneActive = true;
    frame.DragMode = kDragBrush;
    frame.SaveForUndo();
    frame.BeginDrag(in.At());
    return true;
}

} // namespace tapetra
