/*
 * Spreads the picture over the grid of sheets and draws single sheets. distribute splits the
 * picture, optionally centred, into equal parts per sheet. drawPart stretches a part onto a
 * sheet's area and, for glue strips, widens source and target alike, so the picture runs on into
 * the strip. ComposeSheet shrinks the target by the glue percentages, draws the picture through
 * PrintPage or SpezialPrintPage, then draws cut and glue lines along the covered rectangle and the
 * hint texts in the strips. ComposeSheet leaves its pen, brush and raster op selected on the
 * device; XitOut restores the pen and raster op it changed.
 */
#include "sheet_composition.h"

#include "raster/device/drawdib.h"
#include "raster/device/font_engine.h"
#include "raster/picture/rounding.h"

namespace tapetra {

Rect GetDrawDIBRect(int imgW, int imgH, int left, int top, int width, int height, int srcX, int srcY, int srcWidth,
                    int srcHeight)
{
    // The clipped result is turned from origin plus size into a left, top, right, bottom
    // rectangle.
    const DrawRect r = ClipDrawRect(imgW, imgH, {left, top, width, height, srcX, srcY, srcWidth, srcHeight});
    return {r.x, r.y, r.x + r.destWidth, r.y + r.destHeight};
}

namespace {

// How the picture is spread over the grid: the part of the picture per sheet
// and the offset that centres it.
struct Distribution {
    int perW, perH, offX, offY;
};

Distribution distribute(const PosterPlan& plan, double spreadW, double spreadH)
{
    // With spreadW 1000, PagesX 3 and SheetsW 2.5 the grid spans 1200 picture pixels, so offX is
    // (1200 - 1000) / 2 = 100 and perW is 400.
    const auto totalW = Round(spreadW * plan.PagesX / plan.SheetsW);
    const auto totalH = Round(spreadH * plan.PagesY / plan.SheetsH);
    Distribution d;
    d.offX = static_cast<int>((totalW - static_cast<std::int64_t>(spreadW)) / 2);
    d.offY = static_cast<int>((totalH - static_cast<std::int64_t>(spreadH)) / 2);
    d.perW = static_cast<int>(totalW / plan.PagesX);
    d.perH = static_cast<int>(totalH / plan.PagesY);
    return d;
}

// Widens a length so that it also covers the glue strip of g percent.
int withGlue(int length, int g) { return static_cast<int>(RoundDiv(std::int64_t{length} * 100, 100 - g)); }

Rect drawPart(Device& dc, const PosterPlan& plan, int column, int row, int left, int top, int right, int bottom,
              bool toPrinter, const Distribution& d, bool growW, bool growH)
{
    const TDib& pic = plan.Picture;
    const int imgW = plan.ImgW(), imgH = plan.ImgH();
    // Without centring the offsets are ignored and sheet 0 starts at the picture's top-left
    // corner.
    const int z = plan.Options.OptZentr ? 1 : 0;
    const int srcX = d.perW * column - z * d.offX;
    const int srcTop = d.perH * row - z * d.offY;
    int perW = d.perW, perH = d.perH;
    // DIB rows count from the bottom: with imgH 1200 and perH 400, row 0 takes srcY 800. The
    // covered rectangle is taken before any widening, so the lines later follow the sheet's own
    // part.
    const Rect covered = GetDrawDIBRect(imgW, imgH, left, top, right - left, bottom - top, srcX, imgH - srcTop - perH,
                                        perW, perH);
    const int g = plan.Options.OptKlrand ? 1 : 0;
    // Source and target grow by the same ratio, so the scale stays the same and the strip shows
    // the start of the neighbouring sheet's part.
    if (growW) {
        perW = withGlue(perW, plan.Gx * g);
        right = left + withGlue(right - left, plan.Gx * g);
    }
    if (growH) {
        perH = withGlue(perH, plan.Gy * g);
        bottom = top + withGlue(bottom - top, plan.Gy * g);
    }
    DrawDib(dc, left, top, right - left, bottom - top, pic, srcX, imgH - srcTop - perH, perW, perH, !toPrinter,
            SRCCOPY, true, nullptr);
    return covered;
}

} // namespace

Rect PrintPage(Device& dc, const PosterPlan& plan, int column, int row, int left, int top, int right, int bottom,
               bool showGlue, bool toPrinter)
{
    if (!plan.Drawable())
        return {left, top, left, top};
    const Distribution d = distribute(plan, plan.ImgW(), plan.ImgH());
    // The strip is filled with picture only when the caller shows glue and the glue-print option
    // is on.
    const bool grow = showGlue && plan.Options.OptKlPrint;
    return drawPart(dc, plan, column, row, left, top, right, bottom, toPrinter, d, grow, grow);
}

Rect SpezialPrintPage(Device& dc, const PosterPlan& plan, int column, int row, int left, int top, int right,
                      int bottom, bool showGlue, bool toPrinter)
{
    if (!plan.Drawable())
        return {left, top, left, top};
    // The last column and row show the rest of the picture in their glue
    // strips, so the sheets share out a picture that is narrower by that much.
    const auto effW = Round((100 - plan.Gx / static_cast<double>(plan.PagesX)) * plan.ImgW() / 100);
    const auto effH = Round((100 - plan.Gy / static_cast<double>(plan.PagesY)) * plan.ImgH() / 100);
    const Distribution d = distribute(plan, static_cast<double>(effW), static_cast<double>(effH));
    const bool glue = showGlue && plan.Options.OptKlPrint;
    // The last column and row always grow, so their strips carry the rest of the picture.
    return drawPart(dc, plan, column, row, left, top, right, bottom, toPrinter, d,
                    glue || column == plan.PagesX - 1, glue || row == plan.PagesY - 1);
}

void XitOut(Device& dc, int left, int top, int right, int bottom)
{
    const Pen previous = dc.SelectPen({PenStyle::Solid, 1, RGB(255, 0, 0)});
    const Rop2 mode = dc.SetROP2(Rop2::CopyPen);
    // Both diagonals of the box left..right-1 x top..bottom-1 (end points are not drawn).
    dc.MoveTo(left, top);
    dc.LineTo(right, bottom);
    dc.MoveTo(right - 1, top);
    dc.LineTo(left - 1, bottom);
    dc.SetROP2(mode);
    dc.SelectPen(previous);
}

std::string GlueHint(int column, int row)
{
    return "Rand für Klebstoff, NICHT abschneiden (Blatt: " + std::to_string(column) + ";" + std::to_string(row) + ")";
}

void ComposeSheet(Device& dc, const PosterPlan& plan, int column, int row, int W, int H)
{
    const PosterOptions& o = plan.Options;
    const int g = o.OptKlrand ? 1 : 0;
    const int gx = plan.Gx * g, gy = plan.Gy * g;
    // With W 2000 and Gx 10 the picture area is 1800 wide; the remaining 200 on the right are the
    // glue strip.
    const int sheetW = static_cast<int>(RoundDiv(std::int64_t{100 - gx} * W, 100));
    const int sheetH = static_cast<int>(RoundDiv(std::int64_t{100 - gy} * H, 100));

    // The special split is used only when the glue margin is on and the poster's outer edge gets
    // no strip.
    const Rect a = o.OptNoKlR && o.OptKlrand ? SpezialPrintPage(dc, plan, column, row, 0, 0, sheetW, sheetH, true, true)
                                             : PrintPage(dc, plan, column, row, 0, 0, sheetW, sheetH, true, true);

    // Lines follow the covered rectangle; a thick line is n one-pixel lines.
    const int n = o.OptDoppelt ? 4 : 2;
    dc.SelectBrush(Brush::Solid(RGB(255, 255, 255)));
    dc.SetROP2(Rop2::CopyPen);
    if (o.OptSchnitt) {
        dc.SelectPen({PenStyle::Dot, 1, RGB(0, 0, 0)});
        for (int k = 0; k < n; ++k) {
            // Cut lines run along the top and left of the covered part; with OptNoRandLines the
            // poster's outer edge gets none.
            if (!(o.OptNoRandLines && row == 0)) {
                dc.MoveTo(a.left, a.top + k);
                dc.LineTo(a.right, a.top + k);
            }
            if (!(o.OptNoRandLines && column == 0)) {
                dc.MoveTo(a.left + k, a.top);
                dc.LineTo(a.left + k, a.bottom);
            }
        }
    }
    if (o.OptKlebe) {
        dc.SelectPen({PenStyle::DashDot, 1, RGB(0, 0, 0)});
        for (int k = 0; k < n; ++k) {
            if (!(o.OptNoRandLines && row == plan.PagesY - 1)) {
                // Glue lines lie inside the covered part along bottom and right, hence the - 1,
                // since right and bottom are exclusive.
                dc.MoveTo(a.left, a.bottom - k - 1);
                dc.LineTo(a.right, a.bottom - k - 1);
            }
            if (!(o.OptNoRandLines && column == plan.PagesX - 1)) {
                dc.MoveTo(a.right - k - 1, a.top);
                dc.LineTo(a.right - k - 1, a.bottom);
            }
        }
    }
    dc.SelectPen({PenStyle::Solid, 1, RGB(0, 0, 0)});

    dc.SetBkMode(BkMode::Transparent);
    const bool hints = o.OptKlrand && o.OptCutHints;
    const std::string text = GlueHint(column, row);
    // The font is 30 percent of the strip's height: a 200 pixel strip gives height 60.
    const Font font{static_cast<int>(Trunc((H - sheetH) * 0.3)), false, {}};
    // The last row has no bottom strip when the poster edge gets none, so no hint is written
    // there.
    if (hints && (row != plan.PagesY - 1 || !o.OptNoKlR)) {
        dc.SelectFont(font);
        dc.SetTextColor(RGB(0, 0, 0));
        const Size extent = dc.GetTextExtent(text);
        const int x = (W - extent.cx) / 2;
        // The hint is centred in the bottom strip but never starts above it.
        const int y = std::max(sheetH + (H - sheetH - extent.cy) / 2, sheetH);
        dc.TextOut(x, y, text);
    }
    if (hints && (column != plan.PagesX - 1 || !o.OptNoKlR)) {
        // Written downwards, one character under the other.
        dc.SelectFont(font);
        dc.SetTextColor(RGB(0, 0, 0));
        // The column of characters is centred in the right strip by the width of a space.
        const int x = std::max(sheetW + (W - sheetW - dc.GetTextExtent(" ").cx) / 2, sheetW);
        const std::vector<char32_t> chars = DecodeUtf8(text);
        const int textHeight = dc.GetTextExtent(text).cy;
        // Each character takes the whole text's line height, so the column is centred on that
        // height times the number of characters.
        int y = (H - textHeight * static_cast<int>(chars.size())) / 2;
        for (const char32_t c : chars) {
            const std::string one = EncodeUtf8(c);
            dc.TextOut(x, y, one);
            y += dc.GetTextExtent(one).cy;
        }
    }
    dc.SetBkMode(BkMode::Opaque);
}

void PrintPageScreen(Device& dc, PosterLayout& layout, int W, int H, int n)
{
    // The plan is rebuilt from the layout on every call, so current options apply.
    const PosterPlan plan = UpdatedPosterPlan(layout);
    // An n outside the print order draws nothing.
    if (const auto sheet = SheetInPrintOrder(plan, n))
        ComposeSheet(dc, plan, sheet->column, sheet->row, W, H);
}

} // namespace tapetra
