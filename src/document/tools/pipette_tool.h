// The pipette (DropBtn): a left click takes the colour under the pointer as
// the foreground colour, a right click as the background colour. Hovering
// shows the colour's red, green, blue and palette index in the colour
// panel's labels until the panel's timer puts them back to rest.
#pragma once

#include "tool.h"

namespace tapetra {

class PipetteTool : public Tool {
public:
    PipetteTool() : Tool(ToolButton::DropBtn) {}
    void Press(TMDIChild& frame, const MouseInput& in) override;
    void Hover(TMDIChild& frame, const MouseInput& in) override;
};

} // namespace tapetra
