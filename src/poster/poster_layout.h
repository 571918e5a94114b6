// The poster geometry of the wizard window: poster size in sheets and
// millimetres, sheet columns and rows, glue margins, options, switched-off
// sheets, and the controls through which the user sets them. Window-free:
// the wizard binds its widgets to the control models here.
#pragma once

#include "controls.h"
#include "printer.h"
#include "raster/picture/tdib.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tapetra {

// The option check boxes as the geometry and the sheet composition read them
// (copied by UpdateOptions). "Kleberand" is the glue margin: a strip of gx %
// of the page at the right and gy % at the bottom of every sheet, covered by
// the next sheet when the poster is glued together.
struct PosterOptions {
    bool OptDoppelt = false;    // "Doppelte Linienstärke": cut and glue lines four pixels thick instead of two
    bool OptSchnitt = true;     // "Schneidelinien": dotted cut lines at the sheet's top and left picture edge
    bool OptKlebe = true;       // "Klebelinien": dash-dot glue lines at the right and bottom picture edge
    bool OptNoRandLines = true; // "Keine Linien am Posterrand": no lines along the poster's outer edges
    bool OptZentr = false;      // "Zentrieren": the picture centred on the grid of whole sheets
    bool OptUseAll = false;     // "Blatt voll nutzen": sizes in whole sheets only
    bool OptNotVerz = true;     // "Nicht verzerren": the other side follows the picture's aspect
    bool OptCutHints = true;    // "Hinweise auf Rand drucken": the hint text on the glue strips
    bool OptKlrand = true;      // "Kleberand": sheets keep a glue strip (else the whole page carries picture)
    bool OptKlPrint = false;    // "Kleberand bedrucken": the picture continues over the glue strips
    bool OptNoKlR = true;       // "Kein Kleberand am Posterrand": the last column and row use their strip for picture
    bool OptKrShow = false;     // "Kleberand anzeigen": the size tab's preview shows the glue strips
};

inline constexpr int kMaxSheets = 101; // Skipped holds 101 x 101 sheets

class PosterLayout {
public:
    explicit PosterLayout(PrinterSource& printer);
    PosterLayout(const PosterLayout&) = delete;
    PosterLayout& operator=(const PosterLayout&) = delete;

    // --- the picture the poster is made of ---------------------------------
    TDib Picture;
    int ImgW() const { return DibWidth(Picture); }
    int ImgH() const { return DibHeight(Picture); }
    // A new picture became current: poster width back to one sheet, then
    // recompute for its aspect.
    void TakeOverPicture(TDib picture);

    PrinterSource& Printer() { return printer_; }
    PrinterQuantities Quantities() const { return printer_.Quantities(); }

    // --- state --------------------------------------------------------------
    bool InUpdate = false;
    bool MmWidthEditing = false;
    bool MmHeightEditing = false;
    bool WidthLast = true;
    std::int32_t PagesX = 1, PagesY = 1;
    double SheetsW = 1.0, SheetsH = 1.0;
    std::array<std::uint8_t, kMaxSheets * kMaxSheets> Skipped{};
    PosterOptions Options;

    bool IsSkipped(int column, int row) const;
    void ToggleSkipped(int column, int row);

    // --- controls -------------------------------------------------------------
    SpinValue BreitEd{0.1, 100, 0.1, 8, 1};
    SpinValue HochEd{0.1, 100, 0.1, 8, 1};
    SpinValue IncEd{0.01, 1, 0.01, 2, 0.1};
    SpinValue ZoomEd{0.1, 10, 0.1, 2, 1};
    SpinValue BreitmmED{1, 15000, 1, 8, 1};
    SpinValue HochmmED{0.1, 15000, 1, 8, 1};
    SpinValue KrandxlEd{0, 10, 1, 0, 5};
    SpinValue KrandylEd{0, 10, 1, 0, 5};

    CheckValue DoppeltCheck{false};
    CheckValue SchnittCheck{true};
    CheckValue KlebeCheck{true};
    CheckValue NoRandLinesCheck{true};
    CheckValue ZentrCheck{false};
    CheckValue UseAllCheck{false};
    CheckValue NotVerzCheck{true};
    CheckValue CutHintsCheck{true};
    CheckValue KlrandCheck{true};
    CheckValue KlPrintCheck{false};
    CheckValue NoKlRCheck{true};
    CheckValue KrShowCheck{false};

    // Print tab choices: print order, which sheets, who renders.
    RadioGroup PrintOrder{2, 0};   // 0 ZeilenWeiseCheck, 1 SpaltenWeiseCheck
    RadioGroup PrintWhich{2, 0};   // 0 RadioButton3 (all), 1 RadioButton4 (leave out switched-off sheets)
    RadioGroup RenderMode{2, 1};   // 0 RenderOwnCheck, 1 RenderPrinterCheck
    bool ZeilenWeise() const { return PrintOrder.Checked(0); }
    bool LeaveOutSkipped() const { return !PrintWhich.Checked(0); }
    bool RenderOwn() const { return RenderMode.Checked(0); }

    // Page view of the print tab: sheet number in print order and its resolution.
    SpinValue thepageed{1, 1000, 1, 0, 1};
    SpinValue QualiED{10, 2880, 10, 0, 96};
    // A change of the sheet number or resolution: the number is lowered to the
    // number of sheets, then the page view repaints.
    void thepageedChange();
    std::function<void()> OnPageViewChanged;

    // Preview click mode: PageBtn0 (sheets on/off) or ZoomBtn0 (zoom).
    bool PageBtn0Down = true;

    TextValue MMBar, Edit6, Edit7, Edit8, Edit9, Edit10, Edit1, Edit2;
    // The check boxes by their control names, in the order of the options.
    CheckValue* CheckByName(const std::string& name);
    static const std::array<std::string, 12>& OptionCheckNames();
    // The option check boxes of the settings pages.
    std::array<CheckValue*, 12> OptionChecks();

    // Preview box (VorschauBox) and its scroll box's client area, in pixels.
    int PreviewWidth = 400, PreviewHeight = 300;
    int ScrollClientWidth = 400, ScrollClientHeight = 300;

    // --- operations -------------------------------------------------------------
    // The poster part of the window's start: no sheet switched off, a 1 x 1
    // poster of a white 320 x 200 picture, paper texts, options, geometry.
    void StartUp();
    void UpdatePaperFormat();
    void UpdateOptions();
    void by_anpassen();
    void BreitEdChange();
    void HochEdChange();
    void BreitmmEDChange();
    void HochmmEDChange();
    void IncEdChange();
    void ZoomEdChange();
    void KrandxlEd1Change();
    void HochQuerBtnClick();
    // The printer or paper changed (after the setup dialog).
    void PrinterChanged();
    // The preview's scroll box changed size: the preview follows it times the zoom.
    void FormSizeChanged(int clientWidth, int clientHeight);
    void RxLabel25Click() { KrShowCheck.SetChecked(!KrShowCheck.Checked()); }

    // Sheet picture area: the printable page minus the glue strips.
    int SheetW() const;
    int SheetH() const;
    int Gx() const { return static_cast<int>(KrandxlEd.Value()); }
    int Gy() const { return static_cast<int>(KrandylEd.Value()); }

    // The quality text of the print tab for the current poster.
    std::string WertungMemo() const;

    // Views that show the preview repaint on this.
    std::function<void()> OnPreviewChanged;

private:
    void recomputeFromWidth();
    void recomputeFromHeight();
    // The other side of an aspect-locked size: `size` in sheets before the
    // glue correction, written into `edit` and read back into `sheets`;
    // returns the settled sheet count of that side.
    int settleOtherSide(double size, int glue, int count, SpinValue& edit, double& sheets);
    void writeMillimetres();
    void repaintPreview();

    PrinterSource& printer_;
};

// mm = px * 297 / 3510 * 300 / dpi, two decimals, a point as separator.
std::string PaperMm(double px, int dpi);
// 2^n as a 64-bit integer, by n doublings.
std::int64_t zweihoch(int n);

} // namespace tapetra
