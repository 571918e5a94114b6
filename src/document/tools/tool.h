// The editor's tools: one class per tool button, all on this base. The
// document frame's mouse state machine calls the tool whose button is down
// at a press, every move (Hover) and the frame's timer; the moves and the
// release of a drag go to the tool that began it. Handlers receive
// paint-box points with the button and the modifier keys; the frame maps
// them to picture points (TMDIChild::ToPicture).
#pragma once

#include "document/mouse_input.h"

#include <array>
#include <memory>
#include <string_view>

namespace tapetra {

class TMDIChild;
struct EditorControls;

// The fourteen tool buttons of the tool bar SpeedBar1, in its order.
enum class ToolButton {
    ZoomBtn,
    HandBtn,
    SelectBtn,
    FreeSelBtn,
    MagicBtn,
    DropBtn,
    BrushBtn,
    CloneBtn,
    ReplaceBtn,
    RetouchBtn,
    FillBtn,
    TxtBtn,
    LineBtn,
    ShapeBtn,
};
inline constexpr int kToolCount = 14;

struct ToolInfo {
    ToolButton button;
    std::string_view name;   // "ZoomBtn"
    std::string_view script; // the name scripts use: "zoom"
    std::string_view hint;   // the button's hint
    int cursor;              // cursor number while no drag runs
    int shiftCursor;         // with Shift held (0: the same)
    int ctrlCursor;          // with Ctrl held (0: the same)
    bool movesSelection;     // shows the move cursor over a selected pixel without Shift or Ctrl
};

// The fourteen, in tool bar order.
const std::array<ToolInfo, kToolCount>& ToolTable();
const ToolInfo& InfoOf(ToolButton button);
// By its button name or script name, any case; nullptr when none.
const ToolInfo* FindTool(std::string_view name);

class Tool {
public:
    virtual ~Tool() = default;

    ToolButton Button() const { return button_; }
    const ToolInfo& Info() const { return InfoOf(button_); }

    // Step 3 of PaintBox1MouseDown, when this tool's button is down and no
    // pasted selection waits to be dropped.
    virtual void Press(TMDIChild& frame, const MouseInput& in) = 0;
    // Every move over the paint box, before a drag continues.
    virtual void Hover(TMDIChild& /*frame*/, const MouseInput& /*in*/) {}
    // A move of the drag this tool began (MouseIsDown, CurPt already set).
    virtual void Drag(TMDIChild& /*frame*/, const MouseInput& /*in*/) {}
    // The release of the drag this tool began; MouseIsDown is already false.
    virtual void Release(TMDIChild& /*frame*/, const MouseInput& /*in*/) {}
    // The frame's 250 ms timer.
    virtual void Timer(TMDIChild& /*frame*/) {}

    // The cursor while no drag runs (SetToolCursor's choice for this button).
    int Cursor(int shift, bool onSelectedPixel) const;

protected:
    explicit Tool(ToolButton button) : button_(button) {}

private:
    ToolButton button_;
};

// The tool object of every button. The tools read their options from
// `controls` when they act.
std::array<std::unique_ptr<Tool>, kToolCount> MakeTools(const EditorControls& controls);

} // namespace tapetra
