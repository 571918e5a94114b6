/*
 * Reads the raw picture value under the pointer. A press hands it to the first colour (left
 * button) or the second colour (right button). Hovering reports it to the host.
 */
#include "pipette_tool.h"

#include "document/document_frame.h"

#include "raster/picture/rastra.h"

namespace tapetra {

void PipetteTool::Press(TMDIChild& frame, const MouseInput& in)
{
    if (!frame.Dib.Bits)
        return;
    const Point p = frame.ToPicture(in.At());
    const int v = static_cast<int>(getpixel(frame.Dib, p.x, p.y));
    if (in.button == MouseButton::Left)
        frame.setcol1(v);
    else if (in.button == MouseButton::Right)
        frame.setcol2(v);
}

void PipetteTool::Hover(TMDIChild& frame, const MouseInput& in)
{
    if (!frame.Dib.Bits)
        return;
    const Point p = frame.ToPicture(in.At());
    const int v = static_cast<int>(getpixel(frame.Dib, p.x, p.y));
    // On 24-bit pictures the value is itself the colour and no index is passed. On other depths
    // the frame turns it into the shown colour, and the value goes along as well.
    if (DibBitCount(frame.Dib) == 24)
        frame.Host().ShowPickedColour(static_cast<COLORREF>(v), std::nullopt);
    else
        frame.Host().ShowPickedColour(frame.ShownColour(v), v);
}

} // namespace tapetra
