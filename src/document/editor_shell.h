// The editor window's logic without the window (TDIBMainForm's handlers):
// start-up, installing pictures, the zoom, the tool choice with its option
// controls, the menu commands and their enabling rules, undo, the file
// commands, the colour panel and the progress bar. It owns the document
// frame (MDIChild1) and serves as its host. The Qt window and the scripts
// drive the same handlers.
#pragma once

#include "document/colour_panel.h"
#include "document/document_frame.h"
#include "document/editor_controls.h"
#include "document/editor_window.h"
#include "document/frame_host.h"
#include "document/menu_table.h"
#include "document/settings_store.h"
#include "document/system_clipboard.h"
#include "document/tools/tool.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tapetra {

// What became of a menu command.
enum class MenuResult {
    Done,        // the handler ran (it may have been cancelled by the user)
    Disabled,    // the item is disabled now
    Later,       // the item's work comes with a later part of the editor; said in the status bar
    Unavailable, // only a window can do this (printing, scanning, closing)
    Unknown,     // no such item
};

// The JPEG quality slider's start value.
inline constexpr int kDefaultJpegQuality = 75;

class EditorShell : public FrameHost {
public:
    // FormCreate: cursors and colour field, the reset document state, the
    // option controls' start entries, the blank 320 x 200 picture "NONAME";
    // then the tool choice runs once with ZoomBtn down.
    EditorShell(EditorWindow& window, SettingsStore& settings, std::string programFolder);

    TMDIChild& Frame() { return frame_; }
    const TMDIChild& Frame() const { return frame_; }
    EditorControls& Controls() { return controls_; }
    const MenuState& Menus() const { return menus_; }
    const ColourLabels& Labels() const { return labels_; }
    const TDib& ColourField() const { return colourField_; }
    const TDib& Pattern() const { return pattern_; }
    ToolButton DownButton() const { return down_; }
    const std::string& StatusText(int panel) const { return status_.at(static_cast<std::size_t>(panel)); }
    const std::string& CaptionText() const { return caption_; }
    int Progress() const { return progress_; }
    const ToolbarChoice& Toolbars() const { return toolbars_; }
    SettingsStore& Settings() { return settings_; }
    // Whether a device-independent bitmap is on the clipboard (for the paste
    // commands); nobody asked: none.
    void SetClipboardProbe(std::function<bool()> probe) { clipboardProbe_ = std::move(probe); }
    // The clipboard the commands use; nullptr: the shell's own in memory.
    void SetClipboard(SystemClipboard* clipboard) { clipboard_ = clipboard ? clipboard : &ownClipboard_; }
    SystemClipboard& Clipboard() { return *clipboard_; }

    // --- pictures --------------------------------------------------------------
    // NewWindow: makes `picture` the document under `name` (no file, zoom
    // 1:1, not modified). An empty picture changes nothing.
    void NewWindow(TDib picture, const std::string& name);
    // The hand-back to the wizard: gives the document's picture away and
    // starts over with a blank 320 x 200 picture.
    TDib TakePicture();
    // A scanned picture (WM_USER + 1): installed under an empty name; an
    // empty one is ignored.
    void ScannedPicture(TDib picture);

    // --- shell ----------------------------------------------------------------
    void UpdateMenuItems() override;
    void UpdateAllColors();
    void SetZoom(int n, int d) override;
    // ZoomBoxChange: the zoom of the entry now chosen in ZoomBox.
    void ZoomBoxChange();
    // ZoomBtnClick with `button` down: the tool choice.
    void ZoomBtnClick(ToolButton button);
    void BrushTypBoxChange();
    // Sets an option control as a user would, running ZoomBox's and
    // BrushTypBox's change handlers. A list box takes one of its entries'
    // texts, a spin edit a whole number in its range; false with the reason
    // otherwise.
    bool SetControl(std::string_view name, std::string_view value, std::string* error);
    bool SetChoice(std::string_view name, int index);
    bool SetSpin(std::string_view name, int value);
    // The menu item's handler, if the item is enabled.
    MenuResult MenuItemClick(std::string_view name);
    // The command tool bar's button: the handler of its menu item, if enabled.
    MenuResult SpeedButtonClick(std::string_view name);
    void Rckgngig1Click();
    void Toolbars1Click();
    void LoadPattBtnClick();
    // The progress bar along the bottom edge (WM_USER).
    void ShowProzent(int percent);
    // The mouse moves over the window outside the document frame.
    void FormMouseMove();
    // A hint of a menu item or control appears (status panel 0).
    void ShowHint(const std::string& hint);
    // A timer the window runs for the shell fired.
    void TimerFired(EditorTimer timer);

    // --- selection (selection_commands.cpp) ------------------------------------
    void Allesauswhlen1Click();
    void Nichtauswhlen1Click();
    void Auswahlumkeheren1Click();
    void VomUntergrundlsen1Click();
    void MitUntergrundverschmelzen1Click();

    // --- clipboard (clipboard_commands.cpp) ---------------------------------------
    void CopyItemClick();
    void CutItemClick();
    void Lschen1Click();
    void AlsBild1Click();
    void AlsAuswahl1Click() { PasteAlsAuswahl(false); }
    void AlstransparenteAuswahl1Click() { PasteAlsAuswahl(true); }
    void PasteAlsAuswahl(bool transparent);
    void Zwischenablagelschen1Click();

    // --- value dialogs of the colour menus (colour_filter_commands.cpp) --------
    // The dialog's protocol: remembered values, a backup for "&Vorschau" and
    // cancel, one undo step before the operations at OK.
    void ValueDialogClick(const ValueDialog& dialog);

    // --- geometry of the "B&ild" menu (geometry_commands.cpp) -------------------
    // "&Horizontal spiegeln", "&Vertikal spiegeln": the picture, or the
    // selection made floating.
    void FlipClick(bool horizontal);
    void Rotieren1Click();
    void Randhinzufgen1Click();
    void Rahmenvergrern1Click();
    void ZurAuswahlverkleinern1Click();
    // "&Größe ändern...": the dialog's size, merging a floating selection first.
    void Grendern1Click();
    // The deformation dialogs with their preview.
    void Perspektive1Click() { runPreviewDialog("Perspektive1"); }
    void Wlben1Click() { runPreviewDialog("Wlben1"); }
    // The effect dialogs (effect_commands.cpp): on OK an undo step, then the
    // effect on the selection or the whole picture.
    void runEffectDialog(std::string_view item);
    // Installs a picture of another size: an undo step, the picture, an
    // empty selection of its size, the zoom re-applied.
    void SetNewSizedDib(TDib picture);

    // --- file commands ----------------------------------------------------------
    // "Änderungen in NAME speichern?": true when the command may go on.
    bool SavePrompt();
    void FileNewItemClick();
    void FileOpenItemClick();
    // The loading steps of "Ö&ffnen..." for a file chosen already.
    void LoadFile(const std::string& path);
    void FileSaveItemClick();
    void FileSaveAsItemClick();

    // --- colour panel -------------------------------------------------------------
    void PalPaintBoxMouseDown(MouseButton button, int x, int y);
    void PalPaintBoxMouseMove(int x, int y);
    // Shape1 (foreground, which = 1) or Shape2 (background, which = 2).
    void ShapeMouseDown(int which);
    void ShapeMouseMove(int which);
    void ColorChangeBtnClick();
    void AColTimer1Timer();
    // The colours the swatches show.
    COLORREF Shape1Colour() const { return frame_.ShownColour(frame_.col1); }
    COLORREF Shape2Colour() const { return frame_.ShownColour(frame_.col2); }
    int ColourCount() const { return frame_.Dib.Bits ? DibColors(frame_.Dib) : 0; }

    // --- FrameHost ----------------------------------------------------------------
    int ZoomBoxIndex() const override { return controls_.ZoomBox.Index(); }
    void SetZoomBoxIndex(int index) override;
    void SetCaption(const std::string& caption) override;
    void SetStatusText(int panel, const std::string& text) override;
    void SwatchesChanged() override { window_.SwatchesChanged(); }
    void PaletteChanged() override { window_.PaletteChanged(); }
    void ShowPickedColour(COLORREF colour, std::optional<int> paletteIndex) override;
    void RepaintView(const std::optional<Rect>& r) override { window_.ViewRepaint(r); }
    void ViewGeometryChanged() override { window_.ViewGeometryChanged(); }
    void OverlayChanged() override { window_.OverlayChanged(); }
    bool CaptureMouse() override { return window_.CaptureMouse(); }
    void ReleaseMouse() override { window_.ReleaseMouse(); }
    void SetCursor(int cursor) override { window_.CursorChanged(cursor); }
    Tool& DownTool() override { return *tools_[static_cast<std::size_t>(down_)]; }
    const TDib& FillPattern() const override { return pattern_; }
    // The text dialog with the stored choices; they are stored again when it
    // closes, whether with OK or not.
    std::optional<TextChoice> AskText() override;

private:
    MenuResult runMenuAction(const MenuItemSpec& spec);
    MenuResult runCatalogueItem(const MenuItemSpec& spec);
    MenuResult runOwnHandlerItem(const MenuItemSpec& spec);
    // Runs a checked call on `target` with the document's selection,
    // background colour, seed and the progress bar.
    OpOutcome runCall(const OpCall& call, TDib& target, const TDib* mask);
    // Shows the entry's failure text for the outcome, if any.
    void showFailure(const OpCall& call, const OpOutcome& outcome);
    // The dialog protocol with "&Vorschau": a backup before the dialog, each
    // preview from it, OK restores it and stores the undo step before the
    // operation runs, cancel restores it.
    void runPreviewDialog(std::string_view item);
    void turnFloating(const OpCall& call);
    void afterPictureChange();
    void sayLater(const MenuItemSpec& spec);
    void installPicture(TDib picture, const std::string& name);
    void setZoomOneToOne();
    bool saveTo(const std::string& path, int fileType);
    bool askJpegQuality();
    void startColourTimer();
    OpContext operationContext();
    void runCalls(const std::vector<OpCall>& calls);
    void pictureChanged();

    EditorWindow& window_;
    SettingsStore& settings_;
    std::string programFolder_;
    TMDIChild frame_;
    EditorControls controls_;
    MenuState menus_;
    std::array<std::unique_ptr<Tool>, kToolCount> tools_;
    ToolButton down_ = ToolButton::ZoomBtn;
    ColourLabels labels_;
    TDib colourField_;
    TDib pattern_; // the fill pattern loaded with "Muster &laden"
    std::array<std::string, 2> status_;
    std::string caption_;
    int progress_ = 0;
    ToolbarChoice toolbars_;
    std::string openFolder_, saveFolder_;
    std::function<bool()> clipboardProbe_;
    MemoryClipboard ownClipboard_;
    SystemClipboard* clipboard_ = &ownClipboard_;
};

} // namespace tapetra
