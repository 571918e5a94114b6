// The editor's view and undo store on a large picture: repainting what shows
// of a 6000 x 4000 picture in a 1600 x 1000 view at 1:16, 1:1 and 16:1 the
// way the view's paint event does it (DrawView through a PainterDevice with
// the exposed rectangle as clip box), and the cost of one undo step against
// one plain copy of the picture's bytes.
#include "bench_util.h"
#include "document/document_frame.h"
#include "document/tools/hand_tool.h"
#include "platform/painter_device.h"
#include "raster/picture/demo_picture.h"
#include "raster/picture/pixel_memory.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

using namespace tapetra;

namespace {

// A frame host that shows nothing: the benchmark drives the frame directly.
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

// One paint of the whole viewport with the frame scrolled to the middle of
// the zoomed picture, as DocumentView::paintEvent draws it.
double PaintViewport(TMDIChild& frame, QImage& store)
{
    ScrollBox& box = frame.ScrollBox1;
    box.SetPosX(box.MaxX() / 2);
    box.SetPosY(box.MaxY() / 2);
    return bench::BestOf(7, [&] {
        QPainter painter(&store);
        painter.fillRect(store.rect(), QColor(128, 128, 128));
        painter.translate(-box.posX, -box.posY);
        PainterDevice dc(painter, PainterDevice::CapsOf(store, Technology::Display));
        dc.SetClipBox(Rect{box.posX, box.posY, box.posX + store.width(), box.posY + store.height()});
        frame.DrawView(dc);
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QuietHost host;
    TMDIChild frame(host);
    frame.Dib = MakeDemoPicture(6000, 4000);
    if (!frame.Dib.Bits) {
        std::fprintf(stderr, "bench_editor: no picture\n");
        return 1;
    }
    const int viewW = 1600, viewH = 1000;
    frame.ScrollBox1.SetSize(viewW, viewH, viewW, viewH);
    QImage store(viewW, viewH, QImage::Format_RGB32);

    const std::string what = "editor view 6000x4000 in 1600x1000";
    for (const auto& [n, d] : {std::pair{1, 16}, std::pair{1, 1}, std::pair{16, 1}}) {
        frame.ZoomNum = n;
        frame.ZoomDen = d;
        frame.SizePaintBox();
        const double t = PaintViewport(frame, store);
        bench::Row(what + " at " + std::to_string(n) + ":" + std::to_string(d), "tapetra", t * 1e3, "ms",
                   "one repaint of the view; target < 16 ms");
    }

    // One undo step: SaveForUndo with all three slots taken (the oldest is
    // dropped), against allocating and copying the picture's bytes once.
    const std::size_t bytes = DibImageSize(frame.Dib);
    for (int i = 0; i < UndoStore::kSteps; ++i)
        frame.SaveForUndo();
    const double step = bench::BestOf(7, [&] { frame.SaveForUndo(); });
    // The same allocation as a picture's pixels (huge pages), then one memcpy.
    const double copy = bench::BestOf(7, [&] {
        PixelBlock block(bytes);
        std::memcpy(block.data(), frame.Dib.Bits, bytes);
        asm volatile("" ::"r"(block.data()) : "memory");
    });
    const std::string undo = "editor undo step of 6000x4000x24";
    bench::Row(undo, "tapetra", step * 1e3, "ms", "SaveForUndo, three steps already stored");
    bench::Row(undo, "alloc + memcpy", copy * 1e3, "ms", "one copy of the picture's " + std::to_string(bytes >> 20) +
                                                           " MiB");
    bench::Row(undo, "step / copy", step / copy, "x", "target: one copy (about 1)");
    // Undoing hands the stored picture back without copying it.
    double restore = 1e300;
    for (int i = 0; i < UndoStore::kSteps; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        frame.LoadFromUndo();
        restore = std::min(restore, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    bench::Row(undo, "tapetra", restore * 1e3, "ms", "LoadFromUndo: the stored picture back, no copy");
    return 0;
}
