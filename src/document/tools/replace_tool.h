// The replace tool (ReplaceBtn): paints the pressed button's colour only
// over pixels whose red, green and blue each lie within the tolerance
// (TolEdit) of the other button's colour.
#pragma once

#include "brush_family_tool.h"

namespace tapetra {

class ReplaceTool : public BrushFamilyTool {
public:
    explicit ReplaceTool(const EditorControls& controls) : BrushFamilyTool(ToolButton::ReplaceBtn, controls) {}

protected:
    bool Begin(TMDIChild& frame, const MouseInput& in) override;
};

} // namespace tapetra
