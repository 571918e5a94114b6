// The handlers of the value dialogs in the "F&arben" menu: the adjustment
// dialogs work on a backup of the picture, so that every "&Vorschau" starts
// from the unchanged picture and "A&bbrechen" puts it back byte for byte;
// the one-value dialogs run their operation at OK.
#include "editor_shell.h"

#include "operations/operation_catalogue.h"
#include "raster/base/user_messages.h"
#include "raster/picture/depth_convert.h"

#include <cstring>

namespace tapetra {

namespace {

// RestoreOld: the backup's pixel bytes, and for a palette picture its
// logical palette with the colour table and palette handle made from it.
void RestoreOld(TDib& picture, const TDib& backup)
{
    if (DibWidth(picture) != DibWidth(backup) || DibHeight(picture) != DibHeight(backup) ||
        DibBitCount(picture) != DibBitCount(backup) || picture.Stride != backup.Stride) {
        picture = CopyDib(backup);
        return;
    }
    std::memcpy(picture.Bits, backup.Bits,
                static_cast<std::size_t>(backup.Stride) * static_cast<std::size_t>(DibHeight(backup)));
    if (backup.HasPalette) {
        picture.LogPal = backup.LogPal;
        SyncPaletteFromLogPal(picture);
    }
}

} // namespace

OpContext EditorShell::operationContext()
{
    OpContext context;
    context.mask = frame_.HasSelection ? &frame_.SelDib : nullptr;
    context.progress = [this](int percent) { ShowProzent(percent); };
    context.background = static_cast<COLORREF>(frame_.col2);
    context.seed = static_cast<std::uint32_t>(frame_.Random());
    return context;
}

void EditorShell::runCalls(const std::vector<OpCall>& calls)
{
    const OpContext context = operationContext();
    for (const OpCall& call : calls) {
        const OpOutcome outcome = RunOperation(call, frame_.Dib, context);
        ShowProzent(0);
        if (auto failure = call.op->Failure(outcome.status)) {
            ShowMessage(std::string(failure->text), std::string(failure->caption), MsgIcon::Error);
            break;
        }
        if (outcome.status == OpStatus::BadInput) {
            if (!outcome.detail.empty())
                ShowMessage(outcome.detail, "Fehler", MsgIcon::Error);
            break;
        }
    }
}

void EditorShell::pictureChanged()
{
    window_.PaletteChanged();
    window_.SwatchesChanged();
    frame_.PaintBox1Paint();
    UpdateMenuItems();
}

void EditorShell::ValueDialogClick(const ValueDialog& dialog)
{
    if (!frame_.Dib.Bits)
        return;
    const DialogValues start = RememberedValues(dialog, settings_);
    std::vector<OpCall> calls;
    std::string error;

    if (dialog.kind == DialogKind::OneValue) {
        const std::optional<DialogValues> chosen = window_.AskValues(dialog, start, {});
        if (!chosen)
            return;
        const DialogValues v = ClampedValues(dialog, *chosen);
        RememberValues(dialog, v, settings_);
        if (!CallsOfValues(dialog, v, calls, error))
            return;
        frame_.SaveForUndo();
        runCalls(calls);
        pictureChanged();
        return;
    }

    TDib backup = CopyDib(frame_.Dib);
    if (!backup.Bits) {
        ShowMessage("Fehler: Konnte Bild nicht erstellen! (Zuwenig Speicher?)", {}, MsgIcon::Error);
        return;
    }
    const auto preview = [&](const DialogValues& shown) {
        RestoreOld(frame_.Dib, backup);
        std::vector<OpCall> previewCalls;
        std::string why;
        if (CallsOfValues(dialog, ClampedValues(dialog, shown), previewCalls, why))
            runCalls(previewCalls);
        frame_.PaintBox1Paint();
    };
    const std::optional<DialogValues> chosen = window_.AskValues(dialog, start, preview);
    if (!chosen) {
        // The picture as it was before the dialog, previews or not.
        frame_.Dib = std::move(backup);
        pictureChanged();
        return;
    }
    const DialogValues v = ClampedValues(dialog, *chosen);
    RememberValues(dialog, v, settings_);
    RestoreOld(frame_.Dib, backup);
    frame_.SaveForUndo();
    if (CallsOfValues(dialog, v, calls, error))
        runCalls(calls);
    pictureChanged();
}

} // namespace tapetra
