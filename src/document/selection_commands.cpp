// The "&Auswahl" menu's commands: select all, none and invert, detach the
// selection from the background and merge it back.
#include "editor_shell.h"
#include "floating_selection.h"
#include "selection_mask.h"

namespace tapetra {

void EditorShell::Allesauswhlen1Click()
{
    frame_.SaveForUndo();
    frame_.FinishDraging();
    FillMaskBytes(frame_.SelDib, true);
    frame_.UpdateSelddib();
    frame_.PaintBox1Paint();
}

void EditorShell::Nichtauswhlen1Click()
{
    frame_.SaveForUndo();
    frame_.FinishDraging();
    FillMaskBytes(frame_.SelDib, false);
    frame_.UpdateSelddib();
    frame_.PaintBox1Paint();
}

void EditorShell::Auswahlumkeheren1Click()
{
    frame_.SaveForUndo();
    frame_.FinishDraging();
    InvertMaskBytes(frame_.SelDib);
    frame_.UpdateSelddib();
    frame_.PaintBox1Paint();
}

void EditorShell::VomUntergrundlsen1Click()
{
    MakeSelectionDragable(frame_);
    UpdateMenuItems();
}

void EditorShell::MitUntergrundverschmelzen1Click()
{
    frame_.FinishDraging();
    UpdateMenuItems();
    frame_.PaintBox1Paint();
}

} // namespace tapetra
