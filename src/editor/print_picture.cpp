/*
 * Prints one picture as a single-page job. It refuses a picture without pixels, begins the
 * document, draws the picture into the rectangle PlacePicture gives for the page, and ends the
 * document. The result's error text carries the target's last error when there is one.
 */
#include "print_picture.h"

#include "raster/device/drawdib.h"

namespace tapetra {

namespace {

std::string WithReason(std::string text, const PrintTarget& target)
{
    // The reason is appended only if the target reports one, giving "...begonnen werden: "
    // followed by it.
    if (const std::string why = target.LastError(); !why.empty())
        text += ": " + why;
    return text;
}

} // namespace

EditorPrintResult PrintEditorPicture(const TDib& picture, const PrintChoice& choice, PrintTarget& target)
{
    EditorPrintResult result;
    if (!picture.Bits) {
        result.error = "Es gibt kein Bild zum Drucken.";
        return result;
    }
    // The quantities are read before BeginDoc, and their page size decides the placement.
    const PrinterQuantities q = target.Quantities();
    target.SetTitle(kEditorPrintTitle);
    target.PictureForPages(picture);
    if (!target.BeginDoc()) {
        result.error = WithReason("Der Druckauftrag konnte nicht begonnen werden", target);
        return result;
    }
    const int w = DibWidth(picture), h = DibHeight(picture);
    result.placed = PlacePicture(choice, q.PageWidth, q.PageHeight, w, h);
    DrawDib(target.PageDevice(), result.placed.left, result.placed.top, result.placed.width(),
            result.placed.height(), picture, 0, 0, w, h, false, SRCCOPY, true, nullptr);
    if (!target.EndDoc()) {
        result.error = WithReason("Der Druckauftrag konnte nicht abgeschlossen werden", target);
        return result;
    }
    // ok is set only after EndDoc succeeds; if EndDoc fails, placed is already filled in.
    result.ok = true;
    return result;
}

} // namespace tapetra
