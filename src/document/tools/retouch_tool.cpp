/*
 * Begins a retouch stroke as a brush drag. A picture without pixels, or one that is not 24 bits
 * deep, gets an information message and false, and no drag begins.
 */
#include "retouch_tool.h"

#include "document/document_frame.h"

#include "raster/base/user_messages.h"

namespace tapetra {

bool RetouchTool::Begin(TMDIChild& frame, const MouseInput& in)
{
    if (!frame.Dib.Bits || DibBitCount(frame.Dib) != 24) {
        ShowMessage(kRetouchOnlyTrueColourText, "Achtung!", MsgIcon::Information);
        return false;
    }
    frame.RetouchMode = true;
    frame.DragMode = kDragBrush;
    frame.SaveForUndo();
    frame.BeginDrag(in.At());
    return true;
}

} // namespace tapetra
