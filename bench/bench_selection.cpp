// The flood fill and the floating selection on a 6000 x 4000 picture: a fill
// of its large background region (each style the fill tool offers), the
// magic wand's region alone, and moving a lifted 1000 x 1000 selection with
// the damaged rectangles against the whole copy of the background at every
// move. bench/selection.sh times ImageMagick's flood fill on the same kind
// of picture.
#include "bench_util.h"
#include "document/document_frame.h"
#include "document/floating_selection.h"
#include "document/selection_mask.h"
#include "document/tools/hand_tool.h"
#include "raster/files/dibfile.h"
#include "raster/picture/flood_fill.h"
#include "raster/picture/rastra.h"

#include <cstring>
#include <memory>
#include <string>

using namespace tapetra;

namespace {

class QuietHost : public FrameHost {
public:
    void UpdateMenuItems() override {}
    void SetZoom(int, int) override {}
    int ZoomBoxIndex() const override { return 0; }
    void SetZoomBoxIndex(int) override {}
    void SetCaption(const std::string&) override {}
    void SetStatusText(int, const std::string&) override {}
    void SwatchesChanged() override {}
    void PaletteChanged() override {}
    void RepaintView(const std::optional<Rect>&) override {}
    void ViewGeometryChanged() override {}
    void OverlayChanged() override {}
    bool CaptureMouse() override { return true; }
    void ReleaseMouse() override {}
    void SetCursor(int) override {}
    Tool& DownTool() override { return hand_; }

private:
    HandTool hand_;
};

// A grey page with a grid of dark discs: the grey around them is one region
// of about 80 % of the picture.
TDib Discs(int w, int h)
{
    TDib dib;
    newdib(dib, w, h, 24, nullptr, 0);
    if (!dib.Bits)
        return dib;
    std::memset(dib.Bits, 200, DibImageSize(dib));
    for (int cy = 150; cy < h; cy += 400)
        for (int cx = 150; cx < w; cx += 400)
            FilledEllipse(dib, cx - 100, cy - 100, cx + 100, cy + 100, RGB(30, 30, 30));
    return dib;
}

} // namespace

int main()
{
    const int w = 6000, h = 4000;
    TDib picture = Discs(w, h);
    TDib work;
    newdib(work, w, h, 1, nullptr, 0);
    if (!picture.Bits || !work.Bits) {
        std::fprintf(stderr, "bench_selection: no picture\n");
        return 1;
    }
    if (const char* dir = std::getenv("BENCH_WORK"))
        SaveDib(picture, std::string(dir) + "/discs.bmp", kFileTypeBmp);

    const std::string fill = "flood fill, 6000x4000 large region";
    const char* styles[] = {"colour", "pattern", "linear gradient", "rectangular gradient", "sunwheel gradient",
                            "radial gradient"};
    TDib pattern;
    newdib(pattern, 32, 32, 24, nullptr, 0);
    for (int style = 0; style <= 5; ++style) {
        TDib copy;
        newdib(copy, w, h, 24, nullptr, 0);
        // Every run fills a fresh copy: a filled region no longer matches itself.
        double best = 1e300;
        for (int run = 0; run < 3; ++run) {
            std::memcpy(copy.Bits, picture.Bits, DibImageSize(picture));
            best = std::min(best, bench::BestOf(1, [&] {
                filldib(copy, 0, 0, RGB(255, 0, 0), RGB(0, 0, 255), 25, work, false, work, style, 0, pattern);
            }));
        }
        bench::Row(fill, "tapetra", best * 1e3, "ms",
                   std::string("filldib, ") + styles[style] + (style == 0 ? "; target < 100 ms" : ""));
    }
    const double region = bench::BestOf(3, [&] { FillRegion(picture, 0, 0, 25, work, false, work); });
    bench::Row("magic wand region, 6000x4000", "tapetra", region * 1e3, "ms", "FillRegion, the picture unchanged");

    // Selection shapes over the whole picture and the outline rebuilt from them.
    TDib mask;
    newdib(mask, w, h, 1, nullptr, 0);
    for (const auto& [shape, name] : {std::pair{MaskShape::Rectangle, "rectangle"}, std::pair{MaskShape::Ellipse, "ellipse"}}) {
        const double t = bench::BestOf(3, [&] { CombineShape(mask, shape, 0, 0, w - 1, h - 1, SelectionCombine::Replace); });
        bench::Row(std::string("selection ") + name + " of 6000x4000", "tapetra", t * 1e3, "ms", "CombineShape into the mask");
    }

    // A lifted 1000 x 1000 elliptical selection moved over the picture.
    QuietHost host;
    TMDIChild frame(host);
    frame.Dib = picture;
    frame.MakeEmptySelection();
    auto mover = std::make_unique<FloatingSelection>();
    FloatingSelection& floating = *mover;
    frame.SetSelectionMover(std::move(mover));
    CombineShape(frame.SelDib, MaskShape::Ellipse, 1000, 1000, 1999, 1999, SelectionCombine::Replace);
    frame.UpdateSelddib();
    frame.StartDragSelection({1500, 1500});
    const int moves = 60;
    int step = 0;
    const double damaged = bench::BestOf(3, [&] {
        for (int i = 0; i < moves; ++i, ++step)
            floating.MoveDragged(frame, {1500 + (step * 37) % 3000, 1500 + (step * 23) % 1500});
    });
    bench::Row("move 1000x1000 selection over 6000x4000", "tapetra", damaged / moves * 1e3, "ms",
               "per mouse move, damaged rectangles; target < 16 ms");
    // The same moves with a whole copy of the background first.
    const double whole = bench::BestOf(3, [&] {
        for (int i = 0; i < moves; ++i, ++step) {
            std::memcpy(frame.Dib.Bits, frame.BackDib.Bits, DibImageSize(frame.Dib));
            DrawDragedDib(frame, 1500 + (step * 37) % 3000 + frame.DragOffset.x,
                          1500 + (step * 23) % 1500 + frame.DragOffset.y, false, true);
        }
    });
    bench::Row("move 1000x1000 selection over 6000x4000", "whole copy", whole / moves * 1e3, "ms",
               "per mouse move, copy of all 72 MB + draw");
    return 0;
}
