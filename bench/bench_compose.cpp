// Composing one 600-dpi A4 sheet of a poster from a 6000 x 4000 picture:
// wall time and peak memory against the page plus the picture.
#include "bench_util.h"
#include "poster/sheet_composition.h"
#include "raster/device/bitmap_device.h"
#include "raster/picture/demo_picture.h"
#include "raster/picture/rastra.h"

#include <cstring>
#include <string>

using namespace tapetra;

int main()
{
    PrinterQuantities a4;
    a4.PageWidth = a4.PhysW = 4960;
    a4.PageHeight = a4.PhysH = 7016;
    a4.dpiX = a4.dpiY = 600;
    FixedPrinter printer(a4);
    PosterLayout layout(printer);
    layout.StartUp();
    layout.TakeOverPicture(MakeDemoPicture(6000, 4000));
    layout.BreitEd.SetValue(3); // 3 x 2 sheets or so; sheet 1 carries a full part of the picture
    const PosterPlan plan = MakePosterPlan(layout);
    const double pictureMiB = DibImageSize(layout.Picture) / 1048576.0;
    const double before = bench::PeakRssMiB();

    double pageMiB = 0;
    const double t = bench::BestOf(5, [&] {
        TDib page;
        newdib(page, 4960, 7016, 24, nullptr, 0);
        std::memset(page.Bits, 255, DibImageSize(page));
        pageMiB = DibImageSize(page) / 1048576.0;
        BitmapDevice dc(page, BitmapDevice::MemoryCaps(600));
        ComposeSheet(dc, plan, 1, 0, 4960, 7016);
    });
    const double peak = bench::PeakRssMiB();
    bench::Row("compose A4 sheet 4960x7016 at 600 dpi", "tapetra", t * 1e3, "ms",
               "sheet 2 of " + std::to_string(layout.PagesX * layout.PagesY) + ", page allocation included");
    bench::Row("compose A4 sheet: peak memory", "tapetra", peak, "MiB",
               "picture " + std::to_string(static_cast<int>(pictureMiB)) + " + page " +
                   std::to_string(static_cast<int>(pageMiB)) + " MiB; before composing " +
                   std::to_string(static_cast<int>(before)) + " MiB");
    return 0;
}
