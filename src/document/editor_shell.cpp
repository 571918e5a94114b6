/*
 * Connects the editor window to one document frame, the option controls, the tools, the menus and
 * the colour panel. The window reports clicks, menu picks, control edits and timer ticks. The
 * shell turns these into frame changes (new picture, zoom, undo, catalogue operations, colours)
 * and then names what to redraw through the window's ...Changed calls. The frame is built with the
 * shell as its host. Every picture arrives through NewWindow, which frees the old document, resets
 * zoom and colours and refreshes caption and menus. Menu items and speed buttons both pass an
 * enabled check and then go through runMenuAction.
 */
#include "editor_shell.h"
#include "floating_selection.h"

#include "operations/operation_catalogue.h"
#include "operations/menu_caption.h"
#include "raster/base/user_messages.h"
#include "raster/files/dibfile.h"
#include "raster/picture/rastra.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tapetra {

namespace {

// Interval handed to StartTimer for the frame's Timer1; TimerFired passes each of its ticks to
// Timer1Timer.
constexpr int kTimer1Interval = 250;
// Interval for AColTimer1, which ends the display of labels shown by hovering or picking a colour.
constexpr int kAColTimerInterval = 3000;

// Builds a w by h 24-bit picture with every byte set to 255. When there are no bits, the fill is
// skipped and the empty picture is returned, which NewWindow then ignores.
TDib WhitePicture(int w, int h)
{
    TDib picture;
    newdib(picture, w, h, 24, nullptr, 0);
    if (picture.Bits)
        std::memset(picture.Bits, 255, DibImageSize(picture));
    return picture;
}

} // namespace

// Maps a depth list entry to bits per pixel: 0 gives 1, 1 gives 4, 2 gives 8 and 3 gives 24; any
// other index, such as 7 or -1, also gives 24.
int DepthOfEntry(int depthIndex)
{
    static constexpr int kDepths[] = {1, 4, 8, 24};
    return depthIndex >= 0 && depthIndex < 4 ? kDepths[depthIndex] : 24;
}

EditorShell::EditorShell(EditorWindow& window, SettingsStore& settings, std::string programFolder)
    : window_(window), settings_(settings), programFolder_(std::move(programFolder)), frame_(*this),
      tools_(MakeTools(controls_)), openFolder_(programFolder_), saveFolder_(programFolder_)
{
    // The mover is set before any mouse event can reach the frame, so lifting and placing a
    // selection have their picture code from the start.
    frame_.SetSelectionMover(std::make_unique<FloatingSelection>());
    // The colour field of the colour panel.
    colourField_ = MakeColourField();
    // An empty colour field only brings up a warning; start-up carries on.
    if (!colourField_.Bits)
        ShowMessage("Fehler: Zuwenig Speicher! Dieses Programm wird mit so wenig Speicher nicht richtig arbeiten "
                    "können!",
                    {}, MsgIcon::Error);
    // The option controls' start entries, the timer of the document frame
    // and the blank first picture.
    controls_.Reset();
    // The controls are reset first, so NewWindow can move the zoom box to 1:1. ZoomBtnClick comes
    // last, making the zoom tool the one that is down and choosing which options show.
    window_.StartTimer(EditorTimer::Timer1, kTimer1Interval);
    NewWindow(WhitePicture(320, 200), "NONAME");
    ZoomBtnClick(ToolButton::ZoomBtn);
}

// --- pictures ------------------------------------------------------------------

void EditorShell::installPicture(TDib picture, const std::string& name)
{
    // The old picture, selection, floating selection and undo steps are released before the new
    // picture is moved in, so nothing of the previous document is left.
    frame_.ReleaseDocument();
    frame_.Dib = std::move(picture);
    frame_.FileName = name;
    // Sets only the zoom and scroll origin; the caller sizes the scroll range once the selection
    // mask exists.
    setZoomOneToOne();
    frame_.UpdateCaption();
}

void EditorShell::setZoomOneToOne()
{
    // The fields and scroll origin are written directly, and the zoom box is set without
    // ZoomBoxChange, so no recentring runs against the old view.
    frame_.ZoomNum = frame_.ZoomDen = 1;
    frame_.ScrollBox1.posX = frame_.ScrollBox1.posY = 0;
    SetZoomBoxIndex(tapetra::ZoomBoxIndex({1, 1}));
}

void EditorShell::NewWindow(TDib picture, const std::string& name)
{
    // An empty picture installs nothing; colours and menus are still refreshed below.
    if (picture.Bits) {
        installPicture(std::move(picture), name);
        frame_.HasFilePath = false;
        frame_.FilePath.clear();
        frame_.FileType = 0;
        // The mask of the new size must exist before SizePaintBox and painting. col1 becomes value
        // 0 and col2 becomes DibColors minus 1, for example 255 for a picture with 256 colours.
        if (frame_.MakeEmptySelection()) {
            frame_.SizePaintBox();
            window_.PaletteChanged();
            frame_.setcol1(0);
            frame_.setcol2(DibColors(frame_.Dib) - 1);
        } else {
            ShowMessage("Konnte Bitmap nicht erstellen.", "Nicht genug freier Speicher(?)!", MsgIcon::Error);
        }
        // Cleared whether or not the mask could be made.
        frame_.Modified = false;
        frame_.UpdateCaption();
    }
    UpdateAllColors();
    UpdateMenuItems();
}

TDib EditorShell::TakePicture()
{
    // Dib is emptied before NewWindow, whose installPicture calls ReleaseDocument, so that release
    // does not act on the picture handed to the caller. The frame then gets a fresh white 320 by
    // 200 picture.
    TDib picture = frame_.Dib;
    frame_.Dib = TDib{}; // the wizard holds it now
    NewWindow(WhitePicture(320, 200), "NONAME");
    return picture;
}

void EditorShell::ScannedPicture(TDib picture)
{
    // A scanned picture gets an empty name and no file path; an empty result changes nothing.
    if (picture.Bits)
        NewWindow(std::move(picture), "");
}

// --- shell ---------------------------------------------------------------------

void EditorShell::UpdateMenuItems()
{
    MenuFacts facts;
    facts.undoCount = frame_.UndoCount();
    // When clipboardProbe_ is set, it answers in place of clipboard_.
    facts.clipboardHasPicture = clipboardProbe_ ? clipboardProbe_() : clipboard_->HasPicture();
    facts.hasSelection = frame_.HasSelection;
    facts.floating = frame_.Floating;
    facts.zoom = frame_.CurrentZoom();
    // bitCount is 0 when there is no picture.
    facts.bitCount = frame_.Dib.Bits ? DibBitCount(frame_.Dib) : 0;
    menus_.Update(facts);
    window_.MenusChanged();
}

void EditorShell::UpdateAllColors() { frame_.PaintBox1Paint(); }

void EditorShell::SetZoomBoxIndex(int index)
{
    // Writes the index without calling ZoomBoxChange, so SetZoom can use this without calling
    // itself again.
    controls_.ZoomBox.SetIndex(index);
    window_.ControlsChanged();
}

void EditorShell::SetZoom(int n, int d)
{
    const Zoom z{n, d};
    // A zoom that is not in the zoom list is ignored and nothing changes.
    if (!IsZoomLevel(z))
        return;
    SetZoomBoxIndex(tapetra::ZoomBoxIndex(z));
    ScrollBox& box = frame_.ScrollBox1;
    // The old zoom is read before ZoomNum and ZoomDen are overwritten; it converts the view's
    // centre to picture coordinates, capped at half the picture size.
    const int p = frame_.ZoomNum, q = frame_.ZoomDen;
    // For example, at 1:1 with posX 100 and clientWidth 400 the centre is x 300, which the cap
    // turns into 250 for a picture 500 wide. At 2:1 the target becomes 250*2 - 200 = 300.
    const int cx = std::min((box.posX + box.clientWidth / 2) * q / p, DibWidth(frame_.Dib) / 2);
    const int cy = std::min((box.posY + box.clientHeight / 2) * q / p, DibHeight(frame_.Dib) / 2);
    frame_.ZoomNum = n;
    frame_.ZoomDen = d;
    // The paint box is resized first, so the scroll range already matches the new zoom when
    // scrolling to the target.
    frame_.SizePaintBox();
    box.ScrollToTarget(cx * n / d - box.clientWidth / 2, cy * n / d - box.clientHeight / 2);
    window_.ViewGeometryChanged();
    frame_.UpdateCaption();
    UpdateMenuItems();
    frame_.PaintBox1Paint();
}

void EditorShell::ZoomBoxChange()
{
    const Zoom z = ZoomFromIndex(controls_.ZoomBox.Index());
    SetZoom(z.num, z.den);
}

void EditorShell::ZoomBtnClick(ToolButton button)
{
    // Records the pressed tool, then shows its options.
    down_ = button;
    controls_.ShowOptionsOf(button);
    window_.ControlsChanged();
}

void EditorShell::BrushTypBoxChange()
{
    controls_.ApplyBrushType();
    window_.ControlsChanged();
}

bool EditorShell::SetChoice(std::string_view name, int index)
{
    ChoiceControl* c = controls_.FindChoice(name);
    // An unknown name, or an index outside the entries, returns false and changes nothing.
    if (!c || !c->SetIndex(index))
        return false;
    window_.ControlsChanged();
    // Only the zoom box and the brush type box have change handlers here.
    if (c == &controls_.ZoomBox)
        ZoomBoxChange();
    else if (c == &controls_.BrushTypBox)
        BrushTypBoxChange();
    return true;
}

bool EditorShell::SetSpin(std::string_view name, int value)
{
    SpinControl* s = controls_.FindSpin(name);
    if (!s || !s->SetValue(value))
        return false;
    window_.ControlsChanged();
    return true;
}

// Text form of SetChoice and SetSpin: a choice takes the exact entry text, a spin a whole number.
// On failure, error (when given) explains, listing every entry of a choice. A name is tried as a
// choice first, then as a spin.
bool EditorShell::SetControl(std::string_view name, std::string_view value, std::string* error)
{
    if (ChoiceControl* c = controls_.FindChoice(name)) {
        const int index = c->Find(value);
        if (index < 0) {
            if (error) {
                *error = std::string(name) + " has no entry \"" + std::string(value) + "\"; its entries:";
                for (const std::string& e : c->Entries())
                    *error += " \"" + e + "\"";
            }
            return false;
        }
        return SetChoice(name, index);
    }
    if (SpinControl* s = controls_.FindSpin(name)) {
        int v = 0;
        // from_chars must use up the whole text, so "12a" or " 12" is refused. The range check
        // here produces a message where SetSpin would only return false; for example, TolEdit
        // given "250" reports 0 … 200.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
        if (ec != std::errc() || end != value.data() + value.size() || v < s->Min() || v > s->Max()) {
            if (error)
                *error = std::string(name) + " takes a whole number " + std::to_string(s->Min()) + " … " +
                         std::to_string(s->Max()) + ", not \"" + std::string(value) + "\"";
            return false;
        }
        return SetSpin(name, v);
    }
    if (error)
        *error = "no option control named \"" + std::string(name) + "\"";
    return false;
}

void EditorShell::sayLater(const MenuItemSpec& spec)
{
    // Puts the message in status panel 0, naming the item by its caption without the accelerator
    // mark.
    std::string text = "\"";
    text += StripAccelerator(spec.caption);
    text += "\" gibt es in dieser Version noch nicht.";
    SetStatusText(0, text);
}

MenuResult EditorShell::MenuItemClick(std::string_view name)
{
    const MenuItemSpec* spec = FindMenuSpec(name);
    // Submenus and names that are not in the menu table give Unknown.
    if (!spec || spec->action == MenuAction::Submenu)
        return MenuResult::Unknown;
    // An item is usable when it and every menu above it are enabled.
    for (const MenuItemSpec* m = spec; m; m = m->parent.empty() ? nullptr : FindMenuSpec(m->parent))
        if (!menus_.Enabled(m->name))
            return MenuResult::Disabled;
    // Reached only when the item and every menu above it are enabled.
    return runMenuAction(*spec);
}

MenuResult EditorShell::SpeedButtonClick(std::string_view name)
{
    // The first button with this name decides. An empty enabled name means the button is always
    // usable; otherwise it follows that menu item's state.
    for (const SpeedButtonSpec& b : SpeedPanelTable()) {
        if (b.name != name)
            continue;
        if (!b.enabled.empty() && !menus_.Enabled(b.enabled))
            return MenuResult::Disabled;
        const MenuItemSpec* spec = FindMenuSpec(b.runs);
        // Runs the menu item named in runs; a name not in the menu table gives Unknown.
        return spec ? runMenuAction(*spec) : MenuResult::Unknown;
    }
    return MenuResult::Unknown;
}

MenuResult EditorShell::runMenuAction(const MenuItemSpec& spec)
{
    // Window actions give Unavailable when the window reports false; the other actions run here
    // and give Done.
    switch (spec.action) {
    case MenuAction::Submenu: return MenuResult::Unknown;
    case MenuAction::FileNew: FileNewItemClick(); return MenuResult::Done;
    case MenuAction::FileOpen: FileOpenItemClick(); return MenuResult::Done;
    case MenuAction::FileSave: FileSaveItemClick(); return MenuResult::Done;
    case MenuAction::FileSaveAs: FileSaveAsItemClick(); return MenuResult::Done;
    case MenuAction::Scan: return window_.Scan() ? MenuResult::Done : MenuResult::Unavailable;
    case MenuAction::SelectScanner: return window_.SelectScanner() ? MenuResult::Done : MenuResult::Unavailable;
    case MenuAction::PrinterSetup: return window_.PrinterSetup() ? MenuResult::Done : MenuResult::Unavailable;
    case MenuAction::Print: return window_.Print() ? MenuResult::Done : MenuResult::Unavailable;
    case MenuAction::Exit: return window_.CloseEditor() ? MenuResult::Done : MenuResult::Unavailable;
    case MenuAction::Undo: Rckgngig1Click(); return MenuResult::Done;
    case MenuAction::Zoom: SetZoom(spec.zoom.num, spec.zoom.den); return MenuResult::Done;
    case MenuAction::Toolbars: Toolbars1Click(); return MenuResult::Done;
    case MenuAction::SelectAll: Allesauswhlen1Click(); return MenuResult::Done;
    case MenuAction::SelectNone: Nichtauswhlen1Click(); return MenuResult::Done;
    case MenuAction::SelectInvert: Auswahlumkeheren1Click(); return MenuResult::Done;
    case MenuAction::Detach: VomUntergrundlsen1Click(); return MenuResult::Done;
    case MenuAction::Merge: MitUntergrundverschmelzen1Click(); return MenuResult::Done;
    case MenuAction::Copy: CopyItemClick(); return MenuResult::Done;
    case MenuAction::Cut: CutItemClick(); return MenuResult::Done;
    case MenuAction::Delete: Lschen1Click(); return MenuResult::Done;
    case MenuAction::PasteNew: AlsBild1Click(); return MenuResult::Done;
    case MenuAction::PasteSelection: AlsAuswahl1Click(); return MenuResult::Done;
    case MenuAction::PasteTransparent: AlstransparenteAuswahl1Click(); return MenuResult::Done;
    case MenuAction::ClearClipboard: Zwischenablagelschen1Click(); return MenuResult::Done;
    // A value-dialog item with no matching dialog behaves like a Later item.
    case MenuAction::ValueDialog:
        if (const ValueDialog* d = FindValueDialog(spec.name)) {
            ValueDialogClick(*d);
            return MenuResult::Done;
        }
        sayLater(spec);
        return MenuResult::Later;
    case MenuAction::Catalogue: return runCatalogueItem(spec);
    case MenuAction::OwnHandler: return runOwnHandlerItem(spec);
    case MenuAction::Later: sayLater(spec); return MenuResult::Later;
    }
    // Reached only for an action value that the switch does not list.
    return MenuResult::Unknown;
}

// An item that runs its catalogue operation as it stands: an undo step, the
// operation on the selection (or the whole picture) with the progress bar,
// its failure text if it failed, the repaint and the menus.
MenuResult EditorShell::runCatalogueItem(const MenuItemSpec& spec)
{
    // Needs exactly one catalogue match, a picture, a preset that parses and a selection state the
    // operation accepts. If any of these fails, the Later message is shown instead.
    const std::vector<MenuHit> hits = FindMenuItem(spec.name);
    OpCall call;
    std::string error;
    if (hits.size() != 1 || !frame_.Dib.Bits || !ParseArgs(*hits[0].op, hits[0].command->preset, call.args, error) ||
        MaskProblem(*hits[0].op, frame_.HasSelection)) {
        sayLater(spec);
        return MenuResult::Later;
    }
    call.op = hits[0].op;
    call.text = std::string(call.op->name);

    // The undo step is taken before the picture changes, so LoadFromUndo can bring back the state
    // before the operation.
    frame_.SaveForUndo();
    OpContext context;
    // Without a selection the mask is null, so the operation covers the whole picture.
    context.mask = frame_.HasSelection ? &frame_.SelDib : nullptr;
    context.progress = [this](int percent) { ShowProzent(percent); };
    context.background = static_cast<COLORREF>(frame_.col2);
    // Each run draws one number from the frame's generator, so repeated runs get different seeds.
    context.seed = static_cast<std::uint32_t>(frame_.Random());
    const int oldW = DibWidth(frame_.Dib), oldH = DibHeight(frame_.Dib);
    const OpOutcome outcome = RunOperation(call, frame_.Dib, context);
    // The progress bar goes back to 0 whether the operation succeeded or not.
    ShowProzent(0);
    // The operation's own failure text takes precedence; detail is shown only for BadInput with a
    // non-empty text.
    if (auto failure = call.op->Failure(outcome.status))
        ShowMessage(std::string(failure->text), std::string(failure->caption), MsgIcon::Error);
    else if (outcome.status == OpStatus::BadInput && !outcome.detail.empty())
        ShowMessage(outcome.detail, "Fehler", MsgIcon::Error);
    // Reached when the size changed, for example from 320 by 200 to 200 by 320. The floating
    // selection is merged, then the old mask, which no longer matches, is replaced by an empty one
    // of the new size and the outline is rebuilt from it.
    if (DibWidth(frame_.Dib) != oldW || DibHeight(frame_.Dib) != oldH) {
        // The selection no longer fits the picture.
        frame_.FinishDraging();
        frame_.MakeEmptySelection();
        frame_.UpdateSelddib();
        frame_.SizePaintBox();
        // Called at the unchanged zoom to re-centre the view inside the new scroll range.
        SetZoom(frame_.ZoomNum, frame_.ZoomDen);
    }
    // The palette and swatches are refreshed after every run, whether or not the picture was
    // resized.
    window_.PaletteChanged();
    window_.SwatchesChanged();
    frame_.PaintBox1Paint();
    UpdateMenuItems();
    return MenuResult::Done;
}

void EditorShell::Rckgngig1Click()
{
    // With no undo step nothing is loaded, but the menus are refreshed either way.
    if (frame_.UndoCount() > 0) {
        frame_.LoadFromUndo();
        UpdateAllColors();
    }
    UpdateMenuItems();
}

void EditorShell::Toolbars1Click()
{
    // A cancelled dialog leaves toolbars_ as it was.
    if (auto chosen = window_.AskToolbars(toolbars_)) {
        toolbars_ = *chosen;
        window_.ToolbarsChanged();
    }
}

void EditorShell::LoadPattBtnClick()
{
    const std::optional<std::string> file = window_.AskOpenFile(openFolder_);
    if (!file)
        return;
    // The old pattern is freed before loading, so a failed load leaves no pattern and shows an
    // error.
    deldib(pattern_);
    OpenDib(pattern_, *file, 0, [this](int p) { ShowProzent(p); });
    ShowProzent(0);
    if (!pattern_.Bits)
        ShowMessage("Fehler beim Laden des Bildes!", {}, MsgIcon::Error);
}

std::optional<TextChoice> EditorShell::AskText()
{
    // Lets the text dialog read and set the foreground colour in this document's colour terms.
    class Colours : public TextColour {
    public:
        explicit Colours(EditorShell& shell) : shell_(shell) {}
        COLORREF Foreground() const override { return shell_.Shape1Colour(); }
        void SetForeground(COLORREF colour) override
        {
            // An unchanged colour returns early, so col1 is not rewritten.
            if (colour == Foreground())
                return;
            const int n = shell_.ColourCount();
            // For pictures of 1 to 256 colours, the nearest palette index is stored; otherwise the
            // low 24 bits of the colour become the value.
            shell_.frame_.setcol1(n > 0 && n <= 256 ? NearestPaletteIndex(shell_.frame_.Dib.LogPal, n, colour)
                                                    : static_cast<int>(colour & 0xFFFFFFu));
        }

    private:
        EditorShell& shell_;
    } colours(*this);
    const TextChoice start = LoadTextChoice(settings_);
    std::optional<TextChoice> chosen = window_.AskText(start, colours);
    // A cancelled dialog stores the start choice back, so the settings keep the last accepted text
    // choice.
    StoreTextChoice(settings_, chosen ? *chosen : start);
    return chosen;
}

void EditorShell::ShowProzent(int percent)
{
    // The percentage is clamped, so 130 shows as 100 and -5 as 0; progress_ keeps the clamped
    // value.
    progress_ = std::clamp(percent, 0, 100);
    window_.ProgressChanged(progress_);
}

void EditorShell::FormMouseMove() { SetStatusText(1, "Bild: keins"); }

void EditorShell::ShowHint(const std::string& hint) { SetStatusText(0, hint); }

void EditorShell::TimerFired(EditorTimer timer)
{
    // Any timer other than Timer1 is handled as the colour-label timer.
    if (timer == EditorTimer::Timer1)
        frame_.Timer1Timer();
    else
        AColTimer1Timer();
}

void EditorShell::SetCaption(const std::string& caption)
{
    caption_ = caption;
    window_.CaptionChanged(caption);
}

void EditorShell::SetStatusText(int panel, const std::string& text)
{
    // at() throws std::out_of_range for a panel outside status_. Unchanged text returns early, so
    // the window hears only of real changes.
    std::string& slot = status_.at(static_cast<std::size_t>(panel));
    if (slot == text)
        return;
    slot = text;
    window_.StatusChanged(panel, text);
}

// --- colour panel ------------------------------------------------------------------

void EditorShell::startColourTimer()
{
    // Labels shown by hovering, picking or the colour shapes stay until this timer fires and
    // AColTimer1Timer restores them.
    window_.StartTimer(EditorTimer::AColTimer1, kAColTimerInterval);
    window_.LabelsChanged();
}

void EditorShell::PalPaintBoxMouseDown(MouseButton button, int x, int y)
{
    // Buttons other than left and right are ignored.
    if (button != MouseButton::Left && button != MouseButton::Right)
        return;
    const int n = ColourCount();
    std::optional<int> picked;
    // Above 256 colours, the panel is a colour field and the picked value is the colour itself.
    // Otherwise it is a swatch index among n; a point on neither picks nothing.
    if (n > 256) {
        if (auto c = FieldColourAt(x, y))
            picked = static_cast<int>(*c);
    } else {
        picked = SwatchAt(x, y, n);
    }
    if (!picked)
        return;
    if (button == MouseButton::Left)
        frame_.setcol1(*picked);
    else
        frame_.setcol2(*picked);
}

void EditorShell::PalPaintBoxMouseMove(int x, int y)
{
    const int n = ColourCount();
    // Same split as a press: the colour field shows only the colour, while a swatch shows its
    // shown colour and its index.
    if (n > 256) {
        const auto c = FieldColourAt(x, y);
        if (!c)
            return;
        labels_.Show(*c, std::nullopt);
    } else {
        const auto k = SwatchAt(x, y, n);
        if (!k)
            return;
        labels_.Show(frame_.ShownColour(*k), *k);
    }
    startColourTimer();
}

void EditorShell::ShowPickedColour(COLORREF colour, std::optional<int> paletteIndex)
{
    labels_.Show(colour, paletteIndex);
    startColourTimer();
}

void EditorShell::ShapeMouseDown(int which)
{
    // which 1 means the foreground shape; any other value means the background.
    const int current = which == 1 ? frame_.col1 : frame_.col2;
    const std::optional<COLORREF> chosen = window_.AskColour(frame_.ShownColour(current));
    if (!chosen)
        return;
    const int n = ColourCount();
    // Same conversion as the text dialog: the nearest palette index for 1 to 256 colours,
    // otherwise the low 24 bits.
    const int value = n > 0 && n <= 256 ? NearestPaletteIndex(frame_.Dib.LogPal, n, *chosen)
                                        : static_cast<int>(*chosen & 0xFFFFFFu);
    if (which == 1)
        frame_.setcol1(value);
    else
        frame_.setcol2(value);
}

void EditorShell::ShapeMouseMove(int which)
{
    const int value = which == 1 ? frame_.col1 : frame_.col2;
    // The palette index is labelled only when the picture has fewer than 24 bits per pixel.
    const bool palette = frame_.Dib.Bits && DibBitCount(frame_.Dib) < 24;
    labels_.Show(frame_.ShownColour(value), palette ? std::optional<int>(value) : std::nullopt);
    startColourTimer();
}

void EditorShell::ColorChangeBtnClick()
{
    // Both colours are read before either is set, so the swap loses neither.
    const int a = frame_.col1, b = frame_.col2;
    frame_.setcol1(b);
    frame_.setcol2(a);
}

void EditorShell::AColTimer1Timer()
{
    // Restores the labels and stops the timer, so it stays silent until startColourTimer runs
    // again.
    labels_.Rest();
    window_.StopTimer(EditorTimer::AColTimer1);
    window_.LabelsChanged();
}

} // namespace tapetra
