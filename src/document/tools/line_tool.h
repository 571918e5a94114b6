// The line tool (LineBtn): a one-pixel rubber band follows the drag; at the
// release the line is drawn BreitEdit pixels wide in the pressing button's
// colour, underneath a floating selection if there is one.
#pragma once

#include "tool.h"

#include <cstdint>

namespace tapetra {

struct EditorControls;

// A line of `width` pixels from (x1, y1) to (x2, y2): parallel copies of the
// centre line shifted across it, with the gaps that rounding leaves between
// neighbouring copies filled by lines that mix the shifts of two
// neighbours. The ends are cut square to the axes.
void WideLine(const TDib& dib, int x1, int y1, int x2, int y2, int width, std::uint32_t value);

class LineTool : public Tool {
public:
    explicit LineTool(const EditorControls& controls) : Tool(ToolButton::LineBtn), controls_(controls) {}
    void Press(TMDIChild& frame, const MouseInput& in) override;
    void Drag(TMDIChild& frame, const MouseInput& in) override;
    void Release(TMDIChild& frame, const MouseInput& in) override;

private:
    const EditorControls& controls_;
};

} // namespace tapetra
