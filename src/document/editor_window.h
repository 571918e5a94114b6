// What the editor's commands ask of the window that shows them: the answers
// of its dialogs, the commands that only a window can carry out (printing,
// scanning, closing), the timers, and the notices that something it shows
// has changed. The Qt window implements it with widgets; scripts and tests
// answer from their own lists.
#pragma once

#include "document/adjust_dialogs.h"
#include "document/operation_dialog.h"
#include "document/text_choice.h"
#include "raster/device/device.h"

#include <functional>

#include <optional>
#include <string>

namespace tapetra {

// The new-picture dialog TNewForm.
struct NewPictureChoice {
    int width = 320;      // BreitEdit "Breite:", 1 … 32767
    int height = 200;     // HochEdit "Höhe:", 1 … 32767
    int depthIndex = 3;   // TiefeBox: "2 Bit - Schwarz/Weiß", "4 Bit - 16 Farben", "8 Bit - 256 Farben", "24 Bit - 16,7 Mio. Farben"
};
// Bits per pixel of a TiefeBox entry: 1, 4, 8, 24.
int DepthOfEntry(int depthIndex);

// The save dialog's answer: the name as typed and the filter entry (1-based).
struct SaveChoice {
    std::string name;
    int entry = 1;
};

// The visible tool bars (dialog TConfigBars).
struct ToolbarChoice {
    bool speedPanel = true;  // "Standart Werkzeugleiste (Öffnen,...)"
    bool speedBar = true;    // "Zeichenwerkzeugleiste"
    bool colourPanel = true; // "Farbpalette"
    bool operator==(const ToolbarChoice&) const = default;
};

enum class EditorTimer { Timer1, AColTimer1 };

// The text dialog's colour button: the foreground colour as it shows, and
// setting it (the nearest palette entry on pictures of up to 256 colours).
class TextColour {
public:
    virtual ~TextColour() = default;
    virtual COLORREF Foreground() const = 0;
    virtual void SetForeground(COLORREF colour) = 0;
};

class EditorWindow {
public:
    virtual ~EditorWindow() = default;

    // --- dialogs; nullopt when cancelled ------------------------------------
    virtual std::optional<NewPictureChoice> AskNewPicture() = 0;
    // The picture open dialog, starting in `folder`.
    virtual std::optional<std::string> AskOpenFile(const std::string& folder) = 0;
    virtual std::optional<SaveChoice> AskSaveFile(const std::string& folder) = 0;
    // TJPEGQForm, its slider starting at `quality`; the slider's value.
    virtual std::optional<int> AskJpegQuality(int quality) = 0;
    // The system colour dialog, starting with `colour`.
    virtual std::optional<COLORREF> AskColour(COLORREF colour) = 0;
    virtual std::optional<ToolbarChoice> AskToolbars(const ToolbarChoice& current) = 0;
    // The text dialog TAddTextForm, starting from `start`; `colours` shows
    // and sets the foreground colour from its colour button.
    virtual std::optional<TextChoice> AskText(const TextChoice& /*start*/, TextColour& /*colours*/)
    {
        return std::nullopt;
    }

    // --- value dialogs of the colour and filter menus ------------------------
    // Shows `dialog` (adjust_dialogs.h) with its controls at `start`;
    // "&Vorschau" calls `preview` with the values shown (empty for the
    // one-value dialogs). The values at OK; nullopt when cancelled or when the
    // window has no such dialog.
    using PreviewFn = std::function<void(const DialogValues&)>;
    virtual std::optional<DialogValues> AskValues(const ValueDialog& /*dialog*/, const DialogValues& /*start*/,
                                                  const PreviewFn& /*preview*/)
    {
        return std::nullopt;
    }

    // --- dialogs of catalogue operations (geometry, effects, depth) -----------
    // The dialog of `dialog.item`; the call the user chose, nullopt when
    // cancelled or when the window has no such dialog.
    virtual std::optional<OpCall> AskOperation(const OperationDialog& /*dialog*/) { return std::nullopt; }

    // --- commands only a window carries out; false when it cannot -----------
    virtual bool Print() { return false; }
    virtual bool PrinterSetup() { return false; }
    virtual bool Scan() { return false; }
    virtual bool SelectScanner() { return false; }
    // "&Zurück zu Tapetra...": closes the editor; the wizard takes the picture back.
    virtual bool CloseEditor() { return false; }

    // --- timers -------------------------------------------------------------
    // (Re)starts a timer; it then calls EditorShell::TimerFired every `ms`.
    virtual void StartTimer(EditorTimer, int /*ms*/) {}
    virtual void StopTimer(EditorTimer) {}

    // --- what the window shows ---------------------------------------------
    virtual void CaptionChanged(const std::string& /*caption*/) {}
    virtual void StatusChanged(int /*panel*/, const std::string& /*text*/) {}
    virtual void MenusChanged() {}
    virtual void ControlsChanged() {} // option controls, pages and the tool button that is down
    virtual void SwatchesChanged() {}
    virtual void PaletteChanged() {}  // the colour box
    virtual void LabelsChanged() {}
    virtual void ToolbarsChanged() {}
    virtual void ProgressChanged(int /*percent*/) {}
    virtual void ViewRepaint(const std::optional<Rect>& /*paintBoxRect*/) {}
    virtual void ViewGeometryChanged() {}
    virtual void OverlayChanged() {}
    virtual void CursorChanged(int /*cursor*/) {}
    virtual bool CaptureMouse() { return true; }
    virtual void ReleaseMouse() {}
};

} // namespace tapetra
