// The hand tool (HandBtn): dragging scrolls the view so that the grabbed
// picture point stays under the pointer (TMDIChild::ScrollByHand). Inside a
// selection a press lifts and moves it instead.
//
// Scrolling the view changes nothing in the document: it stores no undo step
// and leaves the document unmodified, so that looking around neither drops
// older undo steps nor makes the document ask to be saved.
#pragma once

#include "tool.h"

namespace tapetra {

class HandTool : public Tool {
public:
    HandTool() : Tool(ToolButton::HandBtn) {}
    void Press(TMDIChild& frame, const MouseInput& in) override;
    void Drag(TMDIChild& frame, const MouseInput& in) override;
    void Release(TMDIChild& frame, const MouseInput& in) override;
};

} // namespace tapetra
