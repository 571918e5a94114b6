// The three selection tools: rectangle and ellipse (SelectBtn), free hand
// (FreeSelBtn) and the magic wand (MagicBtn). They share what a press does:
// outside the selection, or with Shift or Ctrl held, a new shape begins
// (Shift adds to the selection, Ctrl takes away, else it replaces it);
// inside it without a modifier the right button deselects and any other
// button lifts the selection and moves it.
#pragma once

#include "tool.h"

#include "raster/device/device.h"

namespace tapetra {

struct EditorControls;

// The pointer constrained to a square with the start point ("Quadrat",
// "Kreis"): the shorter of the two extents wins, on the pointer's side.
Point ConstrainToSquare(Point start, Point pointer);

class SelectionTool : public Tool {
public:
    void Press(TMDIChild& frame, const MouseInput& in) final;

protected:
    explicit SelectionTool(ToolButton button) : Tool(button) {}
    // A press outside the selection or with Shift or Ctrl held.
    virtual void Begin(TMDIChild& frame, const MouseInput& in) = 0;
};

// Rectangle, square, ellipse or circle by the option TypBox; a rubber band
// follows the drag and the shape is applied at the release.
class SelectTool : public SelectionTool {
public:
    explicit SelectTool(const EditorControls& controls) : SelectionTool(ToolButton::SelectBtn), controls_(controls) {}
    void Drag(TMDIChild& frame, const MouseInput& in) override;
    void Release(TMDIChild& frame, const MouseInput& in) override;

protected:
    void Begin(TMDIChild& frame, const MouseInput& in) override;

private:
    bool ellipse() const;
    bool square() const;
    const EditorControls& controls_;
};

// A free-hand outline drawn with the mouse, closed at the release.
class FreeSelectTool : public SelectionTool {
public:
    FreeSelectTool() : SelectionTool(ToolButton::FreeSelBtn) {}
    void Drag(TMDIChild& frame, const MouseInput& in) override;
    void Release(TMDIChild& frame, const MouseInput& in) override;

protected:
    void Begin(TMDIChild& frame, const MouseInput& in) override;
};

// The region of similar colour around the clicked pixel (tolerance TolEdit).
class MagicWandTool : public SelectionTool {
public:
    explicit MagicWandTool(const EditorControls& controls)
        : SelectionTool(ToolButton::MagicBtn), controls_(controls)
    {
    }

protected:
    void Begin(TMDIChild& frame, const MouseInput& in) override;

private:
    const EditorControls& controls_;
};

// MagicWandSelect: the region around the picture point (x, y) written into
// the selection as the press's modifiers say; the memory message when the
// work picture cannot be made.
void MagicWandSelect(TMDIChild& frame, int x, int y, int tolerance);

} // namespace tapetra
