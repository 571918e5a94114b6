// The passport photo tab of the wizard without its widgets: the controls
// with their ranges and defaults, the coupling of width and height to the
// picture's aspect, the preview's size, and the plan that the preview, the
// print job and the saved page are drawn from.
#pragma once

#include "controls.h"
#include "passport_page.h"
#include "printer.h"
#include "raster/picture/tdib.h"

#include <functional>

namespace tapetra {

// What a passport page is made of, as a plain value.
struct PassportPlan {
    TDib Picture;                     // shares the wizard's picture storage
    double WidthMm = 35, HeightMm = 45;
    double Spacing = 0.005, Margin = 0.05; // fractions of the page
    bool Limited = false;             // "Folgende Anzahl:"
    int Across = 2, Down = 2;
    int PreviewCount = 0;             // positions of the last preview: the progress total when printing
    bool RenderOwn = false;           // "Berechnung komplett im Programm"

    // The layout on a target of the given resolution: the picture's size in
    // its pixels, the fractions and the count limit.
    PassLayout LayoutAt(double dpiX, double dpiY) const;
};

class PassportSheet {
public:
    // `picture` is the wizard's current picture, read whenever the width and
    // height are coupled to its aspect.
    explicit PassportSheet(const TDib& picture);
    PassportSheet(const PassportSheet&) = delete;
    PassportSheet& operator=(const PassportSheet&) = delete;

    // --- controls -------------------------------------------------------------
    SpinValue Breit3ED{1, 1000, 1, 2, 35};          // "Breite in mm:"
    SpinValue Hoch3Ed{1, 1000, 1, 2, 45};           // "Höhe in mm:"
    SpinValue SpaceED{0.005, 0.1, 0.01, 3, 0.005};  // "Abstand:"
    SpinValue Rand3ED{0.01, 0.2, 0.01, 3, 0.05};    // "Rand:"
    SpinValue Zoom3ED{0.1, 10, 0.1, 2, 1};          // "Zoom:"
    CheckValue PassSVherCheck{true};                // "Seitenverhältnis beibehalten"
    RadioGroup PassWhich{2, 0};                     // 0 CompletePageCheck, 1 PassCountCheck
    SpinValue HorzPassEd{1, 100, 1, 0, 2};          // "Nebeneinander:"
    SpinValue VertPassEd{1, 100, 1, 0, 2};          // "Untereinander:"
    SpinValue PassQualEd{10, 2880, 10, 0, 96};      // "Qualität in DPI:" of the saved page
    bool PassCountCheck() const { return PassWhich.Checked(1); }

    const TDib& Picture() const { return picture_; }

    // Positions found by the last preview; printing counts its progress against them.
    int PassCount = 0;

    // Preview box (PassPaintBox) and its scroll box's client area, in pixels.
    int PreviewWidth = 400, PreviewHeight = 300;
    int ScrollClientWidth = 400, ScrollClientHeight = 300;

    // --- operations -------------------------------------------------------------
    // A changed width (height): with the aspect box ticked the other size
    // follows the picture's aspect in whole millimetres, truncated; then the
    // preview repaints.
    void Breit3EDChange();
    void Hoch3EdChange();
    // The label of the aspect box: toggles it, then couples from the width.
    void RxLabel40Click();
    // The preview follows its scroll box times the zoom.
    void ZoomEd3Change();
    void FormSizeChanged(int clientWidth, int clientHeight);

    // The preview repaints on this.
    std::function<void()> OnPreviewChanged;
    // A change of the saved page's resolution; the print tab's page view
    // repaints on it as well.
    std::function<void()> OnQualityChanged;

private:
    void repaintPreview();
    const TDib& picture_;
    bool coupling_ = false; // set while one size writes the other
};

// The plan of the controls and the picture as they stand.
PassportPlan MakePassportPlan(const PassportSheet& sheet, bool renderOwn);

} // namespace tapetra
