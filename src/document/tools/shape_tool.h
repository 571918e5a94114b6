// The shape tool (ShapeBtn): "Rechteck", "Quadrat", "Ellipse" or "Kreis"
// (TypBox), outlined or filled (StilBox). A rubber band follows the drag,
// constrained to a square for "Quadrat" and "Kreis"; at the release the
// shape is drawn in the pressing button's colour, underneath a floating
// selection if there is one.
#pragma once

#include "tool.h"

namespace tapetra {

struct EditorControls;

class ShapeTool : public Tool {
public:
    explicit ShapeTool(const EditorControls& controls) : Tool(ToolButton::ShapeBtn), controls_(controls) {}
    void Press(TMDIChild& frame, const MouseInput& in) override;
    void Drag(TMDIChild& frame, const MouseInput& in) override;
    void Release(TMDIChild& frame, const MouseInput& in) override;

private:
    bool ellipse() const;
    bool square() const;
    bool filled() const;
    const EditorControls& controls_;
};

} // namespace tapetra
