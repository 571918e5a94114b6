// The window's side of the geometry dialogs: which dialog an item opens,
// the values each dialog remembers from its last OK while the editor runs,
// and the catalogue call it answers with.
#pragma once

#include "document/geometry_choices.h"
#include "document/operation_dialog.h"

#include <optional>

class QWidget;

namespace tapetra {

// What the dialogs remember between runs.
struct GeometryDialogMemory {
    RotateChoice rotate;
    bool borderSymmetric = false;
    bool canvasCentreH = true, canvasCentreV = true;
    PerspChoice persp;
    WoelbenChoice woelben;
};

// Whether the item opens one of these dialogs.
bool IsGeometryDialog(std::string_view item);

// Shows the item's dialog modally; the chosen call, nullopt when cancelled.
std::optional<OpCall> AskGeometryDialog(QWidget* parent, const OperationDialog& dialog, GeometryDialogMemory& memory);

} // namespace tapetra
