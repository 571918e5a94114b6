// The text tool (TxtBtn): a press asks for the text in the dialog "Text
// hinzufügen"; on OK the text becomes a floating selection in the
// foreground colour whose top-left corner follows the mouse until the next
// click places it. The glyphs are two-level: a pixel with at least half
// coverage is set. An empty text changes nothing.
#pragma once

#include "tool.h"

#include "document/text_choice.h"
#include "raster/picture/tdib.h"

namespace tapetra {

// The text as a 1-bit picture (1 = set) as wide as its widest line and as
// high as all its lines; each line is aligned within that width. `empty`
// when the text measures 0 in width or height (no lines, or only empty
// ones); otherwise a mask without pixels means memory was short.
struct TextMask {
    TDib mask;
    bool empty = false;
};
TextMask RenderTextMask(const TextChoice& text);

class TextTool : public Tool {
public:
    TextTool() : Tool(ToolButton::TxtBtn) {}
    void Press(TMDIChild& frame, const MouseInput& in) override;
};

// PlaceText: the rendered text in the foreground colour as the floating
// selection that follows the mouse (DragMode 99). False when it is empty or
// memory was short (after the message).
bool PlaceText(TMDIChild& frame, TextMask text);

} // namespace tapetra
