// The fill tool (FillBtn): a press fills the region of similar colour
// around the pixel under the pointer (tolerance TolEdit), within the
// selection if there is one, with the pressing button's colour, the loaded
// pattern or a gradient towards the other colour (FillStyleBox, DirectBox).
#pragma once

#include "tool.h"

namespace tapetra {

struct EditorControls;

inline constexpr const char* kNoPatternText = "Sie müssen zuerst ein Muster auswählen!";

class FillTool : public Tool {
public:
    explicit FillTool(const EditorControls& controls) : Tool(ToolButton::FillBtn), controls_(controls) {}
    void Press(TMDIChild& frame, const MouseInput& in) override;

private:
    const EditorControls& controls_;
};

} // namespace tapetra
