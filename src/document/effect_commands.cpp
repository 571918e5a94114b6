// The handlers of the effect dialogs: shadow and button (inside the
// selection), mosaic, adding and removing noise. Each stores one undo step
// on OK before its effect runs, also when the effect then finds nothing to do.
#include "editor_shell.h"

namespace tapetra {

void EditorShell::runEffectDialog(std::string_view item)
{
    if (!frame_.Dib.Bits)
        return;
    OperationDialog dialog{item, DibWidth(frame_.Dib), DibHeight(frame_.Dib), DibBitCount(frame_.Dib), {},
                           Shape1Colour(), Shape2Colour()};
    const std::optional<OpCall> call = window_.AskOperation(dialog);
    if (!call || !call->op || !ItemRunsOperation(item, *call->op) || MaskProblem(*call->op, frame_.HasSelection))
        return;
    frame_.SaveForUndo();
    const OpOutcome outcome = runCall(*call, frame_.Dib, frame_.HasSelection ? &frame_.SelDib : nullptr);
    showFailure(*call, outcome);
    afterPictureChange();
}

} // namespace tapetra
