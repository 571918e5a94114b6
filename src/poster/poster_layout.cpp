/*
 * Holds the poster tab's state: the width and height in sheets (BreitEd, HochEd) and their
 * millimetre fields, the option checks mirrored in Options, the skipped sheets and the preview
 * size. A change to either sheet count runs recomputeFromWidth or recomputeFromHeight. These set
 * the whole counts PagesX and PagesY, keep the other side at the picture's aspect when OptNotVerz
 * is set, then write the millimetre fields and the size bar. InUpdate and the two MmEditing flags
 * stop a write made in code from re-entering the handler that caused it. WidthLast selects which
 * side by_anpassen recomputes after a paper, glue margin or option change.
 */
#include "poster_layout.h"

#include "raster/picture/rastra.h"
#include "raster/picture/rounding.h"

#include <cmath>
#include <cstring>

namespace tapetra {

namespace {

// Smallest whole number of sheets not below a fractional count.
std::int32_t wholeSheets(double sheets)
{
    // Example: 2.3 rounds to 2, which is below, so it becomes 3; 2.7 and 3.0 both give 3.
    auto n = static_cast<std::int32_t>(Round(sheets));
    if (n < sheets)
        ++n;
    return n;
}

} // namespace

std::string PaperMm(double px, int dpi)
{
    if (dpi <= 0)
        return "0.00";
    // Converts through the factor 297 / 3510 at 300 dpi; example: 3510 pixels at 300 dpi give
    // "297.00". A resolution of zero or below gives "0.00".
    return FormatFixed(px * 297 / 3510 * 300 / dpi, 2);
}

std::int64_t zweihoch(int n)
{
    std::int64_t v = 1;
    for (int i = 0; i < n && i < 63; ++i)
        v *= 2;
    return v;
}

PosterLayout::PosterLayout(PrinterSource& printer) : printer_(printer)
{
    BreitEd.OnChange = [this] { BreitEdChange(); };
    HochEd.OnChange = [this] { HochEdChange(); };
    BreitmmED.OnChange = [this] { BreitmmEDChange(); };
    HochmmED.OnChange = [this] { HochmmEDChange(); };
    IncEd.OnChange = [this] { IncEdChange(); };
    ZoomEd.OnChange = [this] { ZoomEdChange(); };
    // Both glue margin fields share one handler, which refreshes the paper texts and recomputes.
    KrandxlEd.OnChange = [this] { KrandxlEd1Change(); };
    KrandylEd.OnChange = [this] { KrandxlEd1Change(); };
    for (CheckValue* c : OptionChecks())
        c->OnClick = [this] { UpdateOptions(); };
    thepageed.OnChange = [this] { thepageedChange(); };
    // A quality change takes the same path: clamping the page number, then repainting the page
    // view.
    QualiED.OnChange = [this] { thepageedChange(); };
}

void PosterLayout::thepageedChange()
{
    // Example: with 3 x 2 sheets, a page number of 7 is written back as 6.
    const int sheets = PagesX * PagesY;
    if (thepageed.Value() > sheets)
        thepageed.SetValue(sheets); // runs this handler again, which repaints
    else if (OnPageViewChanged)
        OnPageViewChanged();
}

std::array<CheckValue*, 12> PosterLayout::OptionChecks()
{
    return {&DoppeltCheck, &SchnittCheck,  &KlebeCheck,   &NoRandLinesCheck, &ZentrCheck,   &UseAllCheck,
            &NotVerzCheck, &CutHintsCheck, &KlrandCheck,  &KlPrintCheck,     &NoKlRCheck,   &KrShowCheck};
}

const std::array<std::string, 12>& PosterLayout::OptionCheckNames()
{
    // In the same order as OptionChecks; CheckByName pairs the two arrays by index.
    static const std::array<std::string, 12> names = {
        "DoppeltCheck", "SchnittCheck",  "KlebeCheck",  "NoRandLinesCheck", "ZentrCheck", "UseAllCheck",
        "NotVerzCheck", "CutHintsCheck", "KlrandCheck", "KlPrintCheck",     "NoKlRCheck", "KrShowCheck"};
    return names;
}

CheckValue* PosterLayout::CheckByName(const std::string& name)
{
    const auto checks = OptionChecks();
    for (std::size_t i = 0; i < checks.size(); ++i)
        if (name == OptionCheckNames()[i])
            return checks[i];
    return nullptr;
}

bool PosterLayout::IsSkipped(int column, int row) const
{
    // Indices are column-major (column * kMaxSheets + row); out-of-range cells read as not skipped
    // and are ignored when toggled.
    if (column < 0 || row < 0 || column >= kMaxSheets || row >= kMaxSheets)
        return false;
    return Skipped[static_cast<std::size_t>(column * kMaxSheets + row)] != 0;
}

void PosterLayout::ToggleSkipped(int column, int row)
{
    if (column < 0 || row < 0 || column >= kMaxSheets || row >= kMaxSheets)
        return;
    auto& flag = Skipped[static_cast<std::size_t>(column * kMaxSheets + row)];
    flag = flag ? 0 : 1;
}

int PosterLayout::SheetW() const
{
    const int g = Options.OptKlrand ? Gx() : 0;
    // Example: a glue margin of 10 percent on a printable width of 4800 gives 90 * 4800 / 100 =
    // 4320 pixels; without the glue margin option the full width is used.
    return static_cast<int>(RoundDiv(static_cast<std::int64_t>(100 - g) * Quantities().PageWidth, 100));
}

int PosterLayout::SheetH() const
{
    const int g = Options.OptKlrand ? Gy() : 0;
    return static_cast<int>(RoundDiv(static_cast<std::int64_t>(100 - g) * Quantities().PageHeight, 100));
}

void PosterLayout::StartUp()
{
    // The skip marks and sheet counts are reset before the placeholder picture and paper texts are
    // set up.
    Skipped.fill(0);
    SheetsW = SheetsH = 1.0;
    PagesX = PagesY = 1;
    TDib white;
    newdib(white, 320, 200, 24, nullptr, 0);
    if (white.Bits)
        std::memset(white.Bits, 255, DibImageSize(white));
    // A white 320 x 200 placeholder stands in until a picture is taken over.
    Picture = white;
    UpdatePaperFormat();
    UpdateOptions();
    // UpdateOptions has already recomputed from whichever side was last; from here on the width
    // leads.
    WidthLast = true;
    by_anpassen();
}

void PosterLayout::UpdatePaperFormat()
{
    const PrinterQuantities q = Quantities();
    // Edit7 to Edit10 show the unprintable margins: top and left are the offsets, right and bottom
    // are what the paper leaves beyond the printable page.
    Edit6.SetText(PaperMm(q.PhysW, q.dpiX) + " x " + PaperMm(q.PhysH, q.dpiY) + " mm");
    Edit7.SetText(PaperMm(q.OffY, q.dpiY) + " mm");
    Edit8.SetText(PaperMm(q.OffX, q.dpiX) + " mm");
    Edit9.SetText(PaperMm(q.PhysW - q.PageWidth - q.OffX, q.dpiX) + " mm");
    Edit10.SetText(PaperMm(q.PhysH - q.PageHeight - q.OffY, q.dpiY) + " mm");
    // The glue margins shown are the percentages Gx and Gy of the printable page.
    Edit1.SetText(PaperMm(q.PageWidth * static_cast<double>(Gx()) / 100, q.dpiX) + " mm");
    Edit2.SetText(PaperMm(q.PageHeight * static_cast<double>(Gy()) / 100, q.dpiY) + " mm");
}

void PosterLayout::UpdateOptions()
{
    Options.OptDoppelt = DoppeltCheck.Checked();
    Options.OptSchnitt = SchnittCheck.Checked();
    Options.OptKlebe = KlebeCheck.Checked();
    Options.OptNoRandLines = NoRandLinesCheck.Checked();
    Options.OptZentr = ZentrCheck.Checked();
    Options.OptUseAll = UseAllCheck.Checked();
    Options.OptNotVerz = NotVerzCheck.Checked();
    Options.OptCutHints = CutHintsCheck.Checked();
    Options.OptKlrand = KlrandCheck.Checked();
    Options.OptKlPrint = KlPrintCheck.Checked();
    Options.OptNoKlR = NoKlRCheck.Checked();
    Options.OptKrShow = KrShowCheck.Checked();

    // The glue margin's own controls follow it; the glue lines stay available.
    const bool glue = Options.OptKlrand;
    KlPrintCheck.SetEnabled(glue);
    NoKlRCheck.SetEnabled(glue);
    KlebeCheck.SetEnabled(true);
    KrandxlEd.SetEnabled(glue);
    KrandylEd.SetEnabled(glue);
    Edit1.SetEnabled(glue);
    Edit2.SetEnabled(glue);
    CutHintsCheck.SetEnabled(glue);

    // Recomputed only after Options is fully copied, so the new glue and aspect options apply.
    by_anpassen();

    IncEd.SetEnabled(!Options.OptUseAll);
    // With OptUseAll the arrows move by whole sheets, and the increment field is disabled.
    const double step = Options.OptUseAll ? 1.0 : IncEd.Value();
    BreitEd.SetStep(step);
    HochEd.SetStep(step);
}

void PosterLayout::by_anpassen()
{
    if (WidthLast)
        BreitEdChange();
    else
        HochEdChange();
}

void PosterLayout::BreitEdChange()
{
    // InUpdate is set by code that writes BreitEd itself, so such writes do not recompute from the
    // width.
    if (InUpdate)
        return;
    WidthLast = true;
    recomputeFromWidth();
}

void PosterLayout::HochEdChange()
{
    if (InUpdate)
        return;
    WidthLast = false;
    recomputeFromHeight();
}

int PosterLayout::settleOtherSide(double size, int glue, int count, SpinValue& edit, double& sheets)
{
    // Without a glue margin at the poster's edge, the size loses the glue strip
    // of one sheet spread over the sheet count, so the count the size gives can
    // differ from the count it was computed with. Starting from the count
    // before the step, the step runs again with the new count until the count
    // stays (the counts only grow, so a few passes settle it): a second run
    // then finds the same size instead of moving it again.
    for (int pass = 0; pass < 3; ++pass) {
        // Example with OptNoKlR, Gy 10 and a size of 2.5 from count 2: 2.45 gives 3. The next pass
        // gives 2.4667, still 3, and returns 3.
        sheets = size;
        if (Options.OptNoKlR)
            sheets -= glue / static_cast<double>(count) / 100;
        // The write must not run the other side's handler, which would recompute in the opposite
        // direction.
        InUpdate = true;
        edit.SetValue(sheets);
        // Read back so the sheet count is the value as the control kept it, after its range and
        // decimals.
        sheets = edit.Value();
        InUpdate = false;
        const int settled = wholeSheets(sheets);
        if (settled == count || !Options.OptNoKlR)
            return settled;
        count = settled;
    }
    return count;
}

void PosterLayout::recomputeFromWidth()
{
    const int sheetW = SheetW(), sheetH = SheetH();
    const double imgW = ImgW(), imgH = ImgH();
    SheetsW = BreitEd.Value();
    // A zero count becomes 0.1, so PagesX is at least 1 and the glue share below never divides by
    // zero.
    if (SheetsW == 0)
        SheetsW = 0.1;
    if (Options.OptUseAll) {
        // Writing the field runs this handler again with the whole number;
        // this run then goes on with the SheetsW that run left.
        const auto r = Round(BreitEd.Value());
        BreitEd.SetValue(r >= 1 ? static_cast<double>(r) : 1.0);
    }
    PagesX = wholeSheets(SheetsW);
    // Example: 2.0 sheets, Gx 10 and PagesX 2 give an effective width of 2.0 + 10 / 2 / 100 =
    // 2.05.
    const double effW = Options.OptNoKlR ? SheetsW + Gx() / static_cast<double>(PagesX) / 100 : SheetsW;
    if (Options.OptNotVerz && imgW > 0 && imgH > 0 && sheetW > 0 && sheetH > 0) {
        // Example: a picture of 1000 x 1500, an effective width of 2, and sheets of 4320 x 6000
        // pixels give 1500 * 2 / 1000 * 4320 / 6000 = 2.16 sheets high.
        const double height = imgH * effW / imgW * sheetW / sheetH;
        PagesY = settleOtherSide(height, Gy(), PagesY, HochEd, SheetsH);
    }
    // Without OptNotVerz the height keeps its value, and only the millimetres follow.
    writeMillimetres();
}

void PosterLayout::recomputeFromHeight()
{
    const int sheetW = SheetW(), sheetH = SheetH();
    const double imgW = ImgW(), imgH = ImgH();
    SheetsH = HochEd.Value();
    if (SheetsH == 0)
        SheetsH = 0.1;
    if (Options.OptUseAll) {
        const auto r = Round(HochEd.Value());
        HochEd.SetValue(r >= 1 ? static_cast<double>(r) : 1.0);
    }
    PagesY = wholeSheets(SheetsH);
    const double effH = Options.OptNoKlR ? SheetsH + Gy() / static_cast<double>(PagesY) / 100 : SheetsH;
    if (Options.OptNotVerz && imgW > 0 && imgH > 0 && sheetW > 0 && sheetH > 0) {
        const double width = imgW * effH / imgH * sheetH / sheetW;
        PagesX = settleOtherSide(width, Gx(), PagesX, BreitEd, SheetsW);
    }
    writeMillimetres();
}

void PosterLayout::writeMillimetres()
{
    const PrinterQuantities q = Quantities();
    const int gx = Gx(), gy = Gy();
    const std::int64_t sheetW1 = KlrandCheck.Checked() ? RoundDiv(std::int64_t{100 - gx} * q.PageWidth, 100) : q.PageWidth;
    const std::int64_t sheetH1 = KlrandCheck.Checked() ? RoundDiv(std::int64_t{100 - gy} * q.PageHeight, 100) : q.PageHeight;
    const std::int64_t edgeW = NoKlRCheck.Checked() ? RoundDiv(std::int64_t{gx} * q.PageWidth, 100) : 0;
    const std::int64_t edgeH = NoKlRCheck.Checked() ? RoundDiv(std::int64_t{gy} * q.PageHeight, 100) : 0;
    // Example: 2 sheets of 4320 pixels with no edge strip at 600 dpi give 8640 * 25.39995 / 600 =
    // 365.76, rounded to 366 mm.
    const std::int64_t mmW = q.dpiX > 0 ? Round((BreitEd.Value() * sheetW1 + edgeW) * 25.39995 / q.dpiX) : 0;
    const std::int64_t mmH = q.dpiY > 0 ? Round((HochEd.Value() * sheetH1 + edgeH) * 25.39995 / q.dpiY) : 0;
    // InUpdate keeps the millimetre handlers from converting back into sheets. The field being
    // edited is skipped, so a rounded value is not written under the user's typing.
    InUpdate = true;
    if (!MmWidthEditing)
        BreitmmED.SetValue(static_cast<double>(mmW));
    if (!MmHeightEditing)
        HochmmED.SetValue(static_cast<double>(mmH));
    InUpdate = false;
    MMBar.SetText("Größe ca: " + std::to_string(mmW) + " mm x " + std::to_string(mmH) + " mm");
    repaintPreview();
}

void PosterLayout::BreitmmEDChange()
{
    if (InUpdate)
        return;
    const PrinterQuantities q = Quantities();
    const int gx = Gx();
    const std::int64_t sheetW1 = KlrandCheck.Checked() ? RoundDiv(std::int64_t{100 - gx} * q.PageWidth, 100) : q.PageWidth;
    const std::int64_t edgeW = NoKlRCheck.Checked() ? RoundDiv(std::int64_t{gx} * q.PageWidth, 100) : 0;
    if (sheetW1 > 0) {
        // Set while BreitEd is written, so the recompute it triggers leaves BreitmmED as typed.
        MmWidthEditing = true;
        // The inverse of the millimetre formula; example: 366 mm at 600 dpi is 8645.7 pixels,
        // divided by 4320 that is 2.0013 sheets.
        BreitEd.SetValue((BreitmmED.Value() * q.dpiX / 25.39995 - static_cast<double>(edgeW)) / static_cast<double>(sheetW1));
        MmWidthEditing = false;
    }
    // The bar shows both millimetre fields as they stand, rounded to whole millimetres.
    MMBar.SetText("Größe ca: " + std::to_string(Round(BreitmmED.Value())) + " mm x " +
                  std::to_string(Round(HochmmED.Value())) + " mm");
    repaintPreview();
}

void PosterLayout::HochmmEDChange()
{
    if (InUpdate)
        return;
    const PrinterQuantities q = Quantities();
    const int gy = Gy();
    const std::int64_t sheetH1 = KlrandCheck.Checked() ? RoundDiv(std::int64_t{100 - gy} * q.PageHeight, 100) : q.PageHeight;
    const std::int64_t edgeH = NoKlRCheck.Checked() ? RoundDiv(std::int64_t{gy} * q.PageHeight, 100) : 0;
    if (sheetH1 > 0) {
        MmHeightEditing = true;
        HochEd.SetValue((HochmmED.Value() * q.dpiY / 25.39995 - static_cast<double>(edgeH)) / static_cast<double>(sheetH1));
        MmHeightEditing = false;
    }
    MMBar.SetText("Größe ca: " + std::to_string(Round(BreitmmED.Value())) + " mm x " +
                  std::to_string(Round(HochmmED.Value())) + " mm");
    repaintPreview();
}

void PosterLayout::IncEdChange()
{
    // UpdateOptions later overrides this step with 1 while OptUseAll is set.
    BreitEd.SetStep(IncEd.Value());
    HochEd.SetStep(IncEd.Value());
}

void PosterLayout::ZoomEdChange()
{
    PreviewWidth = static_cast<int>(Round(ScrollClientWidth * ZoomEd.Value()));
    PreviewHeight = static_cast<int>(Round(ScrollClientHeight * ZoomEd.Value()));
    repaintPreview();
}

void PosterLayout::FormSizeChanged(int clientWidth, int clientHeight)
{
    ScrollClientWidth = clientWidth;
    ScrollClientHeight = clientHeight;
    ZoomEdChange();
}

void PosterLayout::KrandxlEd1Change()
{
    // The glue margin changes both the paper texts and the sheet sizes, so the poster is
    // recomputed.
    UpdatePaperFormat();
    by_anpassen();
}

void PosterLayout::HochQuerBtnClick()
{
    // Flips the source's orientation; the paper texts and counts are then recomputed for the
    // swapped quantities.
    printer_.SetLandscape(!printer_.Landscape());
    UpdatePaperFormat();
    by_anpassen();
}

void PosterLayout::PrinterChanged()
{
    UpdatePaperFormat();
    by_anpassen();
}

void PosterLayout::TakeOverPicture(TDib picture)
{
    Picture = std::move(picture);
    // Poster width back to one sheet, without running the width handler.
    InUpdate = true;
    BreitEd.SetValue(1.0);
    InUpdate = false;
    // The counts are set directly because the width handler was kept from running; by_anpassen
    // then fits the other side to the new picture.
    SheetsW = 1.0;
    PagesX = 1;
    by_anpassen();
}

std::string PosterLayout::WertungMemo() const
{
    const PrinterQuantities q = Quantities();
    // Example: a picture 3000 pixels wide on 2 sheets of 4800 pixels at 600 dpi spans 16 inches,
    // so 3000 / 16 = 187.5 gives 187 DPI.
    const double inches = q.dpiX > 0 ? q.PageWidth * BreitEd.Value() / q.dpiX : 0;
    const std::int64_t dpi = inches > 0 ? Trunc(ImgW() / inches) : 0;
    return "Die Qualität beträgt " + std::to_string(dpi) + " DPI";
}

void PosterLayout::repaintPreview()
{
    if (OnPreviewChanged)
        OnPreviewChanged();
}

} // namespace tapetra
