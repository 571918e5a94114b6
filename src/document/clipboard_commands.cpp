// The clipboard commands of "&Bearbeiten": copy, cut, delete, paste as a new
// picture or as a (transparent) floating selection, and emptying the clipboard.
#include "clipboard_blocks.h"
#include "editor_shell.h"
#include "floating_selection.h"
#include "pixel_row.h"
#include "selection_mask.h"

#include "operations/operation.h"
#include "raster/base/user_messages.h"
#include "raster/picture/rastra.h"

#include <cstring>

namespace tapetra {

namespace {

constexpr const char* kUnreadablePicture = "Das Bild in der Zwischenablage kann nicht gelesen werden.";

// The clipboard's picture; without pixels, after the message, when it cannot be made.
TDib PastedPicture(const std::vector<std::uint8_t>& block)
{
    std::string why;
    bool noMemory = false;
    TDib picture = PictureFromDibBlock(block, why, noMemory);
    if (!picture.Bits)
        ShowMessage(noMemory ? std::string(kEditorNoMemoryText) : std::string(kUnreadablePicture) + " (" + why + ")",
                    {}, MsgIcon::Error);
    return picture;
}

} // namespace

void EditorShell::CopyItemClick()
{
    if (!frame_.Dib.Bits)
        return;
    clipboard_->Put(MakeCopyBlocks(frame_));
    UpdateMenuItems();
}

void EditorShell::CutItemClick()
{
    CopyItemClick();
    Lschen1Click();
}

void EditorShell::Lschen1Click()
{
    TMDIChild& f = frame_;
    if (!f.Dib.Bits)
        return;
    f.SaveForUndo();
    const bool moving = (f.DragMode == kDragMoveSelection || f.DragMode == kDragPlace) && f.MouseIsDown;
    if ((f.Floating || moving) && f.BackDib.Bits) {
        // The floating pixels go; the picture is as it was before the
        // selection was lifted or pasted. A selection that still follows the
        // mouse stops following it.
        std::memcpy(f.Dib.Bits, f.BackDib.Bits, DibImageSize(f.Dib));
        if (moving) {
            f.DragMode = kDragNone;
            f.MouseIsDown = false;
            if (f.MouseCaptured) {
                f.MouseCaptured = false;
                ReleaseMouse();
            }
            f.Floating = true; // so that FinishDraging frees the floating pictures
        }
        FillMaskBytes(f.SelDib, false);
        f.FinishDraging();
        f.UpdateSelddib();
    } else {
        if (!f.HasSelection) {
            f.SelMinX = f.SelMinY = 0;
            f.SelMaxX = DibWidth(f.Dib) - 1;
            f.SelMaxY = DibHeight(f.Dib) - 1;
        }
        const int bits = DibBitCount(f.Dib);
        const auto background = static_cast<std::uint32_t>(f.col2);
        for (int y = f.SelMinY; y <= f.SelMaxY; ++y) {
            std::uint8_t* row = DibRow(f.Dib, y);
            const std::uint8_t* sel = f.HasSelection ? DibRow(f.SelDib, y) : nullptr;
            for (int x = f.SelMinX; x <= f.SelMaxX; ++x)
                if (!sel || pixel_row::Bit(sel, x))
                    pixel_row::Put(row, x, bits, background);
        }
    }
    f.PaintBox1Paint();
    UpdateMenuItems();
}

void EditorShell::AlsBild1Click()
{
    const std::optional<ClipboardBlocks> blocks = clipboard_->Get();
    if (!blocks || blocks->dib.empty())
        return;
    TDib picture = PastedPicture(blocks->dib);
    if (picture.Bits)
        NewWindow(std::move(picture), "");
}

void EditorShell::PasteAlsAuswahl(bool transparent)
{
    if (!frame_.Dib.Bits)
        return;
    frame_.SaveForUndo();
    const std::optional<ClipboardBlocks> blocks = clipboard_->Get();
    if (!blocks || blocks->dib.empty())
        return;
    TDib picture = PastedPicture(blocks->dib);
    if (!picture.Bits)
        return;
    TDib mask;
    if (blocks->selection) {
        mask = MaskFromSelectionBlock(*blocks->selection);
        // A shape that does not fit the picture is no shape of it.
        if (mask.Bits && (DibWidth(mask) != DibWidth(picture) || DibHeight(mask) != DibHeight(picture)))
            deldib(mask);
    }
    if (DibBitCount(picture) != DibBitCount(frame_.Dib))
        picture = MakeCompatibleDib(frame_.Dib, std::move(picture));
    const bool hasMask = mask.Bits != nullptr;
    InitDraging(frame_, std::move(picture), std::move(mask), hasMask, transparent, kDragPlace, true);
    frame_.PaintBox1Paint();
    UpdateMenuItems();
}

void EditorShell::Zwischenablagelschen1Click()
{
    clipboard_->Empty();
    UpdateMenuItems();
}

} // namespace tapetra
