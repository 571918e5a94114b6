// What the four brush tools ("Stift", clone, replace, retouch) share: a
// press that begins a stroke stamps the tip once at the press point, every
// move stamps the segment from the last point to the pointer, and the
// release stamps the last segment once more. After each segment the view
// repaints the rectangle the stamps may have changed.
#pragma once

#include "tool.h"

#include "raster/device/device.h"

#include <optional>

namespace tapetra {

struct EditorControls;

class BrushFamilyTool : public Tool {
public:
    void Press(TMDIChild& frame, const MouseInput& in) final;
    void Drag(TMDIChild& frame, const MouseInput& in) final;
    void Release(TMDIChild& frame, const MouseInput& in) final;

protected:
    BrushFamilyTool(ToolButton button, const EditorControls& controls) : Tool(button), controls_(controls) {}
    // The tool's own part of the press: sets the stroke's mode, stores the
    // undo step and begins the drag; false when no stroke begins.
    virtual bool Begin(TMDIChild& frame, const MouseInput& in) = 0;
    const EditorControls& Controls() const { return controls_; }

private:
    // BrushLine from StartPt to CurPt in picture points with PaintColor;
    // the changed part of the view is repainted.
    void paintSegment(TMDIChild& frame);
    // The clone cross where the clone currently reads.
    void showCloneCross(TMDIChild& frame);

    const EditorControls& controls_;
};

// The paint-box rectangle that shows the picture rectangle `r`, a pixel
// wider at zooms that shrink the picture.
Rect PaintBoxRectOf(const TMDIChild& frame, const Rect& r);

} // namespace tapetra
