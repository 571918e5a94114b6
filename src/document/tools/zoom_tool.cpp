/*
 * Zooms in at the click point on a left press and out on a right press; other buttons do nothing.
 */
#include "zoom_tool.h"

#include "document/document_frame.h"

namespace tapetra {

void ZoomTool::Press(TMDIChild& frame, const MouseInput& in)
{
    if (in.button == MouseButton::Left)
        frame.ZoomInAt(in.At());
    else if (in.button == MouseButton::Right)
        frame.ZoomOutAt(in.At());
}

} // namespace tapetra
