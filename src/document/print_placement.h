// Printing the editor's picture on one page: where and how large it goes
// ("Seite voll nutzen" or a size in percent of the page, aspect kept or not,
// centred or at the top-left corner), the dialog's preview page, and the
// coupling of the two percentages while the aspect is kept. The print job
// itself runs in the window, on the printer's page device.
#pragma once

#include "raster/device/device.h"

namespace tapetra {

// The choices of the print dialog TPrintForm; every print starts with these.
struct PrintChoice {
    bool useFull = true;    // UseFullCheck "Seite voll nutzen" (else UserdefCheck "Benutzerdefiniert")
    int breit = 50;         // BreitEdit "Breite in %:", 1 … 100
    int hoch = 50;          // HochEdit "Höhe in %:", 1 … 100
    bool keepAspect = true; // SverhCheck "Seitenverhältnis beibehalten"
    bool centre = true;     // ZentrCheck "Zentrierte Ausgabe"
};

// The picture's rectangle (x, y, W, H) on a page of P x Q for a picture of
// w x h pixels.
Rect PlacePicture(const PrintChoice& choice, int pageW, int pageH, int pictureW, int pictureH);

// The page rectangle of the preview in a box of boxW x boxH: centred, as wide
// as the box for a landscape page (PH < PW), else as high.
Rect PreviewPage(int boxW, int boxH, int pageW, int pageH);

inline constexpr const char* kEditorPrintTitle = "Tapetra: Pinselwerk Bild";

// The percentages of the dialog and their coupling: while the aspect is
// kept, a new width sets the height so that the picture keeps its shape on
// the page, and a new height the width; a value the other field cannot take
// is limited to 1 … 100 and the first field recomputed from it once.
class PrintPercentages {
public:
    PrintPercentages(int pictureW, int pictureH, int pageW, int pageH);

    PrintChoice& Choice() { return choice_; }
    const PrintChoice& Choice() const { return choice_; }
    // The page changed (printer setup).
    void SetPage(int pageW, int pageH);
    // BreitEditChange and HochEditChange after the user typed a value.
    void BreitEditChange(int value);
    void HochEditChange(int value);
    // The width-to-height coupling (FormShow, "Benutzerdefiniert", every preview).
    void CoupleFromWidth();

private:
    int clamp(double v) const;
    PrintChoice choice_;
    int w_, h_, pw_, ph_;
    bool coupling_ = false; // the guard: the field set by the coupling does not couple back
};

} // namespace tapetra
