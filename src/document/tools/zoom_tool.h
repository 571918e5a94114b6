// The zoom tool (ZoomBtn): a left click zooms in one step, a right click out,
// centring the view on the clicked picture point (TMDIChild::ZoomInAt).
#pragma once

#include "tool.h"

namespace tapetra {

class ZoomTool : public Tool {
public:
    ZoomTool() : Tool(ToolButton::ZoomBtn) {}
    void Press(TMDIChild& frame, const MouseInput& in) override;
};

} // namespace tapetra
