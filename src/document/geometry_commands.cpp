// The handlers of the "B&ild" menu's geometry: mirroring and turning the
// picture or a floating selection, the border, canvas and rotation dialogs,
// cropping to the selection, the deformation dialogs with their preview, and
// SetNewSizedDib, through which every picture of another size comes in.
#include "editor_shell.h"
#include "floating_selection.h"
#include "undo_store.h"

#include "operations/geometry.h"
#include "raster/base/user_messages.h"
#include "raster/picture/rastra.h"

#include <cstring>
#include <string>

namespace tapetra {

namespace {

constexpr std::string_view kNoBackupText = "Fehler: Konnte Bild nicht erstellen! (Zuwenig Speicher?)";

// ParseOperation's result is not looked at, so only names the catalogue knows are passed here.
OpCall Named(std::string_view text)
{
    OpCall call;
    std::string error;
    ParseOperation(text, call, error);
    return call;
}

// DrawDragedDib with the corner at a picture point, whatever the zoom (the
// paint-box point of a picture point may not lead back to it at 1:n).
Rect DrawAtPicturePoint(TMDIChild& f, Point corner, bool setMask, bool draw)
{
    // The zoom is set to 1:1 for this one call and then put back, so DrawDragedDib's division by
    // the zoom leaves the corner unchanged.
    const int n = f.ZoomNum, d = f.ZoomDen;
    f.ZoomNum = f.ZoomDen = 1;
    const Rect r = DrawDragedDib(f, corner.x, corner.y, setMask, draw);
    f.ZoomNum = n;
    f.ZoomDen = d;
    return r;
}

// The floating selection leaves the picture: an empty mask and the
// background alone in Dib.
void ShowBackgroundOnly(TMDIChild& f)
{
    // SelDib is cleared so that the next DrawDragedDib with setMask writes only the new shape. Dib
    // is copied from BackDib only when both have the same byte size.
    if (f.SelDib.Bits)
        std::memset(f.SelDib.Bits, 0, DibImageSize(f.SelDib));
    if (f.BackDib.Bits && DibImageSize(f.BackDib) == DibImageSize(f.Dib))
        std::memcpy(f.Dib.Bits, f.BackDib.Bits, DibImageSize(f.Dib));
}

bool IsQuarterTurn(const OpCall& call)
{
    // Quarter turns keep the selection's corner where it was; any other turn changes where the
    // shape begins.
    return call.op->name == "RotLeft" || call.op->name == "RotRight" || call.op->name == "Rot180";
}

} // namespace

MenuResult EditorShell::runOwnHandlerItem(const MenuItemSpec& spec)
{
    // Each listed item name goes to its own handler; a name not listed returns Unknown and runs
    // nothing.
    const std::string_view n = spec.name;
    if (n == "Horizontalspiegeln1" || n == "Vertikalspiegeln1")
        FlipClick(n == "Horizontalspiegeln1");
    else if (n == "Rotieren1")
        Rotieren1Click();
    else if (n == "Randhinzufgen1")
        Randhinzufgen1Click();
    else if (n == "Rahmenvergrern1")
        Rahmenvergrern1Click();
    else if (n == "Grendern1")
        Grendern1Click();
    else if (n == "ZurAuswahlverkleinern1")
        ZurAuswahlverkleinern1Click();
    else if (n == "Perspektive1")
        Perspektive1Click();
    else if (n == "Wlben1")
        Wlben1Click();
    else if (n == "Schattenhinzufgen1" || n == "Druckknopferstellen1" || n == "MosaikEffekt1" || n == "Hinzufgen1" ||
             n == "Entfernen1")
        runEffectDialog(n);
    else
        return MenuResult::Unknown;
    return MenuResult::Done;
}

OpOutcome EditorShell::runCall(const OpCall& call, TDib& target, const TDib* mask)
{
    // Every operation run here gets the same context: progress goes to ShowProzent, col2 serves as
    // background, and the seed comes from the frame's random source. The progress bar is reset to
    // 0 afterwards.
    OpContext context;
    context.mask = mask;
    context.progress = [this](int percent) { ShowProzent(percent); };
    context.background = static_cast<COLORREF>(frame_.col2);
    context.seed = static_cast<std::uint32_t>(frame_.Random());
    const OpOutcome outcome = RunOperation(call, target, context);
    ShowProzent(0);
    return outcome;
}

void EditorShell::showFailure(const OpCall& call, const OpOutcome& outcome)
{
    // The operation's own message for the status takes precedence. A bad-input status without one
    // shows the detail text; otherwise nothing is shown.
    if (auto failure = call.op->Failure(outcome.status))
        ShowMessage(std::string(failure->text), std::string(failure->caption), MsgIcon::Error);
    else if (outcome.status == OpStatus::BadInput && !outcome.detail.empty())
        ShowMessage(outcome.detail, "Fehler", MsgIcon::Error);
}

void EditorShell::afterPictureChange()
{
    window_.PaletteChanged();
    window_.SwatchesChanged();
    frame_.PaintBox1Paint();
    UpdateMenuItems();
}

void EditorShell::SetNewSizedDib(TDib picture)
{
    // The undo step is taken first, before the floating selection is merged and Dib is replaced.
    frame_.SaveForUndo();
    frame_.FinishDraging();
    frame_.HasSelection = false;
    frame_.Dib = std::move(picture);
    // The outline and SelDib are dropped and an empty selection is made, since the old ones have
    // the old size.
    frame_.SelPoints.clear();
    deldib(frame_.SelDib);
    frame_.MakeEmptySelection();
    // After the paint box is resized, SetZoom is run again with the current zoom so that the
    // selector and the scroll positions follow the new size.
    frame_.SizePaintBox();
    SetZoom(frame_.ZoomNum, frame_.ZoomDen);
    frame_.UpdateSelddib();
}

void EditorShell::FlipClick(bool horizontal)
{
    if (!frame_.Dib.Bits)
        return;
    // One undo step covers both cases. Without a selection the whole picture flips; with one, the
    // selection is made floating, and its pixels and shape flip within their box.
    const OpCall call = Named(horizontal ? "FlipH" : "FlipV");
    frame_.SaveForUndo();
    if (!frame_.HasSelection) {
        runCall(call, frame_.Dib, nullptr);
        afterPictureChange();
        return;
    }
    if (!frame_.Floating)
        MakeSelectionDragable(frame_);
    if (frame_.Floating) {
        // Flipping within the box does not move its corner, so the selection is redrawn at the
        // same picture point and SelDib is rebuilt from the flipped shape.
        const Point corner{frame_.SelMinX, frame_.SelMinY};
        runCall(call, frame_.DragDib, nullptr);
        if (frame_.FloatHasMask)
            runCall(call, frame_.DragMaskDib, nullptr);
        ShowBackgroundOnly(frame_);
        DrawAtPicturePoint(frame_, corner, true, true);
        frame_.UpdateSelddib();
    }
    afterPictureChange();
}

void EditorShell::Rotieren1Click()
{
    if (!frame_.Dib.Bits)
        return;
    OperationDialog dialog{"Rotieren1", DibWidth(frame_.Dib), DibHeight(frame_.Dib), DibBitCount(frame_.Dib), {}};
    const std::optional<OpCall> call = window_.AskOperation(dialog);
    // Only a call that the Rotieren1 item may run goes ahead.
    if (!call || !call->op || !ItemRunsOperation("Rotieren1", *call->op))
        return;
    if (frame_.HasSelection) {
        turnFloating(*call);
    } else {
        // The new picture comes in through SetNewSizedDib, which stores the
        // one undo step. A failed turn leaves the picture and shows nothing.
        TDib turned = frame_.Dib;
        // The result is accepted only when the run is Done and has produced storage other than
        // Dib's, that is, a new picture.
        if (runCall(*call, turned, nullptr).status == OpStatus::Done && turned.Bits &&
            turned.Storage != frame_.Dib.Storage)
            SetNewSizedDib(std::move(turned));
    }
    afterPictureChange();
}

// Turns the floating selection (made floating first): its pixels and shape
// turn about their own corner, the background shows through where they were.
void EditorShell::turnFloating(const OpCall& call)
{
    if (!frame_.Floating)
        MakeSelectionDragable(frame_);
    if (!frame_.Floating)
        return;
    frame_.SaveForUndo();
    const Point before{frame_.SelMinX, frame_.SelMinY};
    TDib pixels = frame_.DragDib;
    if (runCall(call, pixels, nullptr).status == OpStatus::Done && pixels.Bits)
        frame_.DragDib = std::move(pixels);
    if (frame_.FloatHasMask) {
        TDib shape = frame_.DragMaskDib;
        OpContext context; // the shape's new corners are not selected
        context.background = 0;
        if (RunOperation(call, shape, context).status == OpStatus::Done && shape.Bits)
            frame_.DragMaskDib = std::move(shape);
    }
    ShowBackgroundOnly(frame_);
    if (IsQuarterTurn(call)) {
        // The turned shape is redrawn at the old corner and written into SelDib.
        DrawAtPicturePoint(frame_, before, true, true);
        frame_.UpdateSelddib();
        return;
    }
    // A free turn: the shape decides where the selection now begins; the
    // turned pictures are cut to that corner before they are drawn.
    DrawAtPicturePoint(frame_, before, true, false);
    frame_.UpdateSelddib();
    // UpdateSelddib has just read the new corner off SelDib, which now holds the turned shape.
    const Point after{frame_.SelMinX, frame_.SelMinY};
    const int w = DibWidth(frame_.DragDib), h = DibHeight(frame_.DragDib);
    // The pictures are padded or cut so that their corner lands on `after`. With before.x 10 and
    // after.x 6, left is 4 and the width grows by 4.
    const int newW = w + before.x - after.x, newH = h + before.y - after.y;
    const int left = before.x - after.x, top = before.y - after.y;
    if (newW > 0 && newH > 0) {
        // NewCanvas gets col2 for the pixels and 0 for the shape, so new area is not selected.
        TDib pixels2 = NewCanvas(frame_.DragDib, newW, newH, left, top, static_cast<COLORREF>(frame_.col2));
        if (pixels2.Bits)
            frame_.DragDib = std::move(pixels2);
        if (frame_.FloatHasMask) {
            TDib shape2 = NewCanvas(frame_.DragMaskDib, newW, newH, left, top, 0);
            if (shape2.Bits)
                frame_.DragMaskDib = std::move(shape2);
        }
    }
    // setMask is false because SelDib already holds the shape from the draw above.
    DrawAtPicturePoint(frame_, after, false, true);
}

void EditorShell::Randhinzufgen1Click()
{
    if (!frame_.Dib.Bits)
        return;
    OperationDialog dialog{"Randhinzufgen1", DibWidth(frame_.Dib), DibHeight(frame_.Dib), DibBitCount(frame_.Dib), {}};
    const std::optional<OpCall> call = window_.AskOperation(dialog);
    if (!call || !call->op || call->op->name != "AddBorders")
        return;
    frame_.FinishDraging();
    const auto& v = call->args;
    // With all four sizes 0, FinishDraging has already merged the floating selection and nothing
    // else changes.
    if (v.Int(0) == 0 && v.Int(1) == 0 && v.Int(2) == 0 && v.Int(3) == 0) {
        afterPictureChange();
        return;
    }
    // The border is added to a copy; only Done replaces the picture, otherwise the failure message
    // shows.
    TDib bordered = frame_.Dib;
    const OpOutcome outcome = runCall(*call, bordered, nullptr);
    if (outcome.status == OpStatus::Done)
        SetNewSizedDib(std::move(bordered));
    else
        showFailure(*call, outcome);
    afterPictureChange();
}

void EditorShell::Rahmenvergrern1Click()
{
    if (!frame_.Dib.Bits)
        return;
    OperationDialog dialog{"Rahmenvergrern1", DibWidth(frame_.Dib), DibHeight(frame_.Dib), DibBitCount(frame_.Dib),
                           {}};
    const std::optional<OpCall> call = window_.AskOperation(dialog);
    if (!call || !call->op || call->op->name != "NewCanvas")
        return;
    frame_.FinishDraging();
    // As with the border: the new canvas is built on a copy and comes in through SetNewSizedDib.
    TDib canvas = frame_.Dib;
    const OpOutcome outcome = runCall(*call, canvas, nullptr);
    if (outcome.status == OpStatus::Done)
        SetNewSizedDib(std::move(canvas));
    else
        showFailure(*call, outcome);
    afterPictureChange();
}

void EditorShell::Grendern1Click()
{
    if (!frame_.Dib.Bits)
        return;
    OperationDialog dialog{"Grendern1", DibWidth(frame_.Dib), DibHeight(frame_.Dib), DibBitCount(frame_.Dib), {}};
    const std::optional<OpCall> call = window_.AskOperation(dialog);
    if (!call || !call->op || call->op->name != "Resize")
        return;
    frame_.FinishDraging();
    // The resize works on a copy, so a failed run leaves Dib untouched.
    TDib resized = frame_.Dib;
    const OpOutcome outcome = runCall(*call, resized, nullptr);
    if (outcome.status == OpStatus::Done)
        SetNewSizedDib(std::move(resized));
    else
        showFailure(*call, outcome);
    afterPictureChange();
}

void EditorShell::ZurAuswahlverkleinern1Click()
{
    if (!frame_.Dib.Bits || !frame_.HasSelection)
        return;
    const OpCall call = Named("CropToMask");
    TDib cropped = frame_.Dib;
    // SelDib is passed as the mask, so CropToMask works from the selection.
    const OpOutcome outcome = runCall(call, cropped, &frame_.SelDib);
    if (outcome.status == OpStatus::Done)
        SetNewSizedDib(std::move(cropped));
    else
        showFailure(call, outcome);
    afterPictureChange();
}

void EditorShell::runPreviewDialog(std::string_view item)
{
    if (!frame_.Dib.Bits)
        return;
    // Each preview first restores this backup, so previews do not stack on each other.
    const TDib backup = MakeDIBCopy(frame_.Dib);
    if (!backup.Bits) {
        ShowMessage(std::string(kNoBackupText), {}, MsgIcon::Error);
        return;
    }
    // With a selection, both the previews and the final run work through SelDib as their mask.
    const TDib* mask = frame_.HasSelection ? &frame_.SelDib : nullptr;
    // Copies bytes into Dib's existing storage, which holds only while the previews keep the
    // picture's size.
    auto restoreOld = [&] { std::memcpy(frame_.Dib.Bits, backup.Bits, DibImageSize(backup)); };
    OperationDialog dialog{item, DibWidth(frame_.Dib), DibHeight(frame_.Dib), DibBitCount(frame_.Dib), {}};
    dialog.preview = [&](const OpCall& call) {
        if (!call.op || !ItemRunsOperation(item, *call.op))
            return;
        restoreOld();
        runCall(call, frame_.Dib, mask);
        frame_.PaintBox1Paint();
    };
    const std::optional<OpCall> call = window_.AskOperation(dialog);
    // The backup is restored before the final run, so the undo step records the untouched picture
    // and the operation runs once on it.
    restoreOld();
    if (call && call->op && ItemRunsOperation(item, *call->op)) {
        frame_.SaveForUndo();
        const OpOutcome outcome = runCall(*call, frame_.Dib, mask);
        showFailure(*call, outcome);
    }
    afterPictureChange();
}

} // namespace tapetra
