// The clone tool (CloneBtn): a Shift-click sets the source point; strokes
// then copy the picture from there. "Ausgerichtet" keeps the offset between
// the source and the first stroke's start for every later stroke; "Nicht
// ausgerichtet" starts each stroke's copy at the source again. A cross
// marks where the clone reads while a stroke runs.
#pragma once

#include "brush_family_tool.h"

namespace tapetra {

inline constexpr const char* kCloneNoSourceText =
    "Sie müssen zuerst einen Startpunkt wählen, indem Sie mit gedrückter Shift-Taste auf das Bild klicken!";
inline constexpr const char* kCloneNoSourceCaption = "Fehler: kein Startpunkt!";

class CloneTool : public BrushFamilyTool {
public:
    explicit CloneTool(const EditorControls& controls) : BrushFamilyTool(ToolButton::CloneBtn, controls) {}

protected:
    bool Begin(TMDIChild& frame, const MouseInput& in) override;
};

} // namespace tapetra
