// Repainting the print tab's views: the poster at real size and the page
// view draw only the exposed rectangle of a paint event, against drawing the
// whole view as a paint without a clip box does.
#include "bench_util.h"
#include "platform/painter_device.h"
#include "poster/poster_layout.h"
#include "poster/poster_plan.h"
#include "poster/printer.h"
#include "poster/sheet_composition.h"
#include "poster/sheet_export.h"
#include "raster/picture/demo_picture.h"
#include "raster/device/drawdib.h"
#include "raster/picture/rounding.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <string>

using namespace tapetra;

namespace {

// One paint of a viewport of the view: the backing store is the viewport's
// size, the painter translated by the scroll position. With `clip` only the
// exposed rectangle is drawn, else the whole view as before.
template <typename Draw>
double paintViewport(int viewW, int viewH, int scrollX, int scrollY, bool clip, Draw draw)
{
    QImage store(viewW, viewH, QImage::Format_RGB32);
    return bench::BestOf(5, [&] {
        QPainter painter(&store);
        painter.translate(-scrollX, -scrollY);
        painter.fillRect(QRect(scrollX, scrollY, viewW, viewH), Qt::white);
        PainterDevice dc(painter, PainterDevice::CapsOf(store, Technology::Display));
        if (clip)
            dc.SetClipBox(Rect{scrollX, scrollY, scrollX + viewW, scrollY + viewH});
        draw(dc);
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    FixedPrinter printer(*NamedPaper("A4", 600, 5));
    PosterLayout layout(printer);
    layout.StartUp();
    layout.TakeOverPicture(MakeDemoPicture(6000, 4000));
    layout.NotVerzCheck.SetChecked(false);
    layout.BreitEd.SetValue(10);
    layout.HochEd.SetValue(10);
    if (!layout.Picture.Bits) {
        std::fprintf(stderr, "bench_views: no picture\n");
        return 1;
    }

    // The poster at real size on a 96 dpi screen, as PrintPaintBox sizes it.
    const PrinterQuantities q = layout.Quantities();
    const int viewW = static_cast<int>(Trunc(q.PageWidth * layout.BreitEd.Value() * 96 / q.dpiX));
    const int viewH = static_cast<int>(Trunc(q.PageHeight * layout.HochEd.Value() * 96 / q.dpiY));
    const TDib& pic = layout.Picture;
    auto poster = [&](Device& dc) {
        DrawDib(dc, 0, 0, viewW, viewH, pic, 0, 0, DibWidth(pic), DibHeight(pic), true, SRCCOPY, true, nullptr);
    };
    const std::string what = "1:1 view " + std::to_string(viewW) + "x" + std::to_string(viewH) + ", 1600x1000 shown";
    const double part = paintViewport(1600, 1000, viewW / 3, viewH / 2, true, poster);
    const double whole = paintViewport(1600, 1000, viewW / 3, viewH / 2, false, poster);
    bench::Row(what, "tapetra exposed", part * 1e3, "ms", "6000x4000 over 10x10 A4; target < 10 ms");
    bench::Row(what, "tapetra whole", whole * 1e3, "ms", "the whole view drawn, as without a clip box");
    bench::Row(what, "whole / exposed", whole / part, "x", "target >= 20");

    // The page view of sheet 45 at 300 dpi, scrolled down by 40 pixels: the
    // strip that scrolls in is all that is drawn.
    layout.QualiED.SetValue(300);
    const Size page = PageImageSize(MakePosterPlan(layout), 300);
    auto sheet = [&](Device& dc) { PrintPageScreen(dc, layout, page.cx, page.cy, 45); };
    const std::string pageWhat = "page view " + std::to_string(page.cx) + "x" + std::to_string(page.cy) + " scroll 40 px";
    const double strip = paintViewport(page.cx, 40, 0, page.cy / 2, true, sheet);
    const double full = paintViewport(page.cx, 40, 0, page.cy / 2, false, sheet);
    bench::Row(pageWhat, "tapetra exposed", strip * 1e3, "ms", "sheet 45 of 10x10 A4 at 300 dpi");
    bench::Row(pageWhat, "tapetra whole", full * 1e3, "ms", "the whole page drawn");
    bench::Row(pageWhat, "whole / exposed", full / strip, "x");
    return 0;
}
