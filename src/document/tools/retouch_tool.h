// The retouch tool (RetouchBtn): lightens, darkens, smears or mixes the
// pixels under the tip (RetouchBox). Only for 24-bit pictures; on others a
// press says so and changes nothing.
#pragma once

#include "brush_family_tool.h"

namespace tapetra {

inline constexpr const char* kRetouchOnlyTrueColourText =
    "Sie können dieses Werkzeug nur bei Truecolor Bildern mit 24 Bits pro Pixel einsetzen!";

class RetouchTool : public BrushFamilyTool {
public:
    explicit RetouchTool(const EditorControls& controls) : BrushFamilyTool(ToolButton::RetouchBtn, controls) {}

protected:
    bool Begin(TMDIChild& frame, const MouseInput& in) override;
};

} // namespace tapetra
