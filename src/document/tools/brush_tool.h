// "Stift" (BrushBtn): paints the colour of the pressed button with the
// brush tip, its softness, density and transparency.
#pragma once

#include "brush_family_tool.h"

namespace tapetra {

class BrushTool : public BrushFamilyTool {
public:
    explicit BrushTool(const EditorControls& controls) : BrushFamilyTool(ToolButton::BrushBtn, controls) {}

protected:
    bool Begin(TMDIChild& frame, const MouseInput& in) override;
};

} // namespace tapetra
