/*
 * Wires the passport tab's controls to their reactions. The constructor routes the width and
 * height to their aspect coupling and the zoom to the preview's size. The other spin fields and
 * the radio group only repaint, and the quality is passed to OnQualityChanged. MakePassportPlan
 * copies the values as they stand into a PassportPlan. Its LayoutAt converts the millimetres into
 * pixels of whatever target is drawn on.
 */
#include "passport_sheet.h"

#include "raster/picture/rounding.h"

namespace tapetra {

PassLayout PassportPlan::LayoutAt(double dpiX, double dpiY) const
{
    PassLayout l;
    // Example: 35 mm at 300 dpi is 35 / 25.39995 * 300, about 413.4 pixels.
    l.pw = PassMmToPixels(WidthMm, dpiX);
    l.ph = PassMmToPixels(HeightMm, dpiY);
    l.s = Spacing;
    l.r = Margin;
    l.limited = Limited;
    l.across = Across;
    l.down = Down;
    return l;
}

PassportSheet::PassportSheet(const TDib& picture) : picture_(picture)
{
    // The handlers capture this; copying is deleted, so a sheet cannot be copied together with
    // handlers bound to the original.
    Breit3ED.OnChange = [this] { Breit3EDChange(); };
    Hoch3Ed.OnChange = [this] { Hoch3EdChange(); };
    Zoom3ED.OnChange = [this] { ZoomEd3Change(); };
    for (SpinValue* v : {&SpaceED, &Rand3ED, &HorzPassEd, &VertPassEd})
        v->OnChange = [this] { repaintPreview(); };
    PassWhich.OnClick = [this] { repaintPreview(); };
    PassQualEd.OnChange = [this] {
        if (OnQualityChanged)
            OnQualityChanged();
    };
}

void PassportSheet::Breit3EDChange()
{
    // Set while the other size is being written, so the run started by that write returns here. It
    // neither couples back nor repaints; the outer run repaints once.
    if (coupling_)
        return;
    const int w = DibWidth(picture_), h = DibHeight(picture_);
    // The width test keeps an empty picture from dividing by zero.
    if (PassSVherCheck.Checked() && w > 0) {
        coupling_ = true;
        // Example: a picture of 600 x 800 at a width of 35 mm gives 800 * 35 / 600 = 46.67,
        // truncated to 46 mm.
        Hoch3Ed.SetValue(static_cast<double>(Trunc(h * Breit3ED.Value() / w)));
        coupling_ = false;
    }
    repaintPreview();
}

void PassportSheet::Hoch3EdChange()
{
    if (coupling_)
        return;
    const int w = DibWidth(picture_), h = DibHeight(picture_);
    if (PassSVherCheck.Checked() && h > 0) {
        coupling_ = true;
        Breit3ED.SetValue(static_cast<double>(Trunc(w * Hoch3Ed.Value() / h)));
        coupling_ = false;
    }
    repaintPreview();
}

void PassportSheet::RxLabel40Click()
{
    PassSVherCheck.SetChecked(!PassSVherCheck.Checked());
    // Coupling runs from the width even when the box has just been unticked; the handler then only
    // repaints.
    Breit3EDChange();
}

void PassportSheet::ZoomEd3Change()
{
    // Example: a client width of 400 at zoom 1.5 makes a preview 600 wide.
    PreviewWidth = static_cast<int>(Round(ScrollClientWidth * Zoom3ED.Value()));
    PreviewHeight = static_cast<int>(Round(ScrollClientHeight * Zoom3ED.Value()));
    repaintPreview();
}

void PassportSheet::FormSizeChanged(int clientWidth, int clientHeight)
{
    ScrollClientWidth = clientWidth;
    ScrollClientHeight = clientHeight;
    ZoomEd3Change();
}

void PassportSheet::repaintPreview()
{
    if (OnPreviewChanged)
        OnPreviewChanged();
}

PassportPlan MakePassportPlan(const PassportSheet& sheet, bool renderOwn)
{
    PassportPlan plan;
    plan.Picture = sheet.Picture();
    plan.WidthMm = sheet.Breit3ED.Value();
    plan.HeightMm = sheet.Hoch3Ed.Value();
    plan.Spacing = sheet.SpaceED.Value();
    plan.Margin = sheet.Rand3ED.Value();
    plan.Limited = sheet.PassCountCheck();
    plan.Across = static_cast<int>(sheet.HorzPassEd.Value());
    plan.Down = static_cast<int>(sheet.VertPassEd.Value());
    // Before any preview this is 0, and printing then reports no intermediate progress steps.
    plan.PreviewCount = sheet.PassCount;
    plan.RenderOwn = renderOwn;
    return plan;
}

} // namespace tapetra
