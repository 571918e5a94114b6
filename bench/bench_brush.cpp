// The painting tools while a stroke runs: a brush of size 100 dragged over
// a 6000 x 4000 24-bit picture at 1:1, every mouse move up to 50 pixels
// long. Each move is timed from the event to the end of repainting the
// rectangle it changed, through a PainterDevice clipped to that rectangle
// as the view's paint event draws it. Target: under 8 ms per move.
#include "bench_util.h"
#include "document/editor_shell.h"
#include "platform/painter_device.h"
#include "raster/picture/demo_picture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace tapetra;

namespace {

// A window whose view is a QImage of the viewport: a repaint request draws
// the asked part there at once, the way DocumentView::paintEvent does.
class ImageWindow : public EditorWindow {
public:
    ImageWindow(int w, int h) : store_(w, h, QImage::Format_RGB32) {}
    void Attach(EditorShell& shell) { shell_ = &shell; }

    std::optional<NewPictureChoice> AskNewPicture() override { return std::nullopt; }
    std::optional<std::string> AskOpenFile(const std::string&) override { return std::nullopt; }
    std::optional<SaveChoice> AskSaveFile(const std::string&) override { return std::nullopt; }
    std::optional<int> AskJpegQuality(int q) override { return q; }
    std::optional<COLORREF> AskColour(COLORREF) override { return std::nullopt; }
    std::optional<ToolbarChoice> AskToolbars(const ToolbarChoice&) override { return std::nullopt; }

    void ViewRepaint(const std::optional<Rect>& r) override
    {
        if (!shell_)
            return;
        const TMDIChild& frame = shell_->Frame();
        const ScrollBox& box = frame.ScrollBox1;
        const Rect view{box.posX, box.posY, box.posX + store_.width(), box.posY + store_.height()};
        Rect clip = r.value_or(view);
        clip = {std::max(clip.left, view.left), std::max(clip.top, view.top), std::min(clip.right, view.right),
                std::min(clip.bottom, view.bottom)};
        if (clip.left >= clip.right || clip.top >= clip.bottom)
            return;
        QPainter painter(&store_);
        painter.translate(-box.posX, -box.posY);
        PainterDevice dc(painter, PainterDevice::CapsOf(store_, Technology::Display));
        dc.SetClipBox(clip);
        frame.DrawView(dc);
        pixelsRepainted += static_cast<long long>(clip.width()) * clip.height();
    }

    long long pixelsRepainted = 0;

private:
    QImage store_;
    EditorShell* shell_ = nullptr;
};

struct Figures {
    double median = 0, worst = 0, mean = 0;
};

// One stroke of `moves` moves, each 50 pixels long or just under: along an
// axis (51 stamps, the most a move of 50 pixels makes) or slanted, its
// direction chosen at random, kept within the middle of the view.
Figures Stroke(EditorShell& shell, int moves, std::uint32_t seed)
{
    TMDIChild& frame = shell.Frame();
    std::mt19937 turn(seed);
    const ScrollBox& box = frame.ScrollBox1;
    Point p{box.posX + 800, box.posY + 500};
    frame.PaintBox1MouseDown({MouseButton::Left, 0, p.x, p.y});
    std::vector<double> times;
    const Point steps[] = {{50, 0}, {0, 50}, {30, 40}, {40, 30}, {35, 35}};
    for (int i = 0; i < moves; ++i) {
        const Point step = steps[turn() % std::size(steps)];
        const int sx = turn() % 2 ? 1 : -1, sy = turn() % 2 ? 1 : -1;
        p.x += step.x * sx;
        p.y += step.y * sy;
        // Turned back at the edges of the middle part.
        if (p.x < box.posX + 100 || p.x > box.posX + 1500)
            p.x -= 2 * step.x * sx;
        if (p.y < box.posY + 100 || p.y > box.posY + 900)
            p.y -= 2 * step.y * sy;
        const auto t0 = std::chrono::steady_clock::now();
        frame.PaintBox1MouseMove({MouseButton::None, 0, p.x, p.y});
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    frame.PaintBox1MouseUp({MouseButton::Left, 0, p.x, p.y});
    std::sort(times.begin(), times.end());
    Figures f;
    f.median = times[times.size() / 2];
    f.worst = times.back();
    for (double t : times)
        f.mean += t / static_cast<double>(times.size());
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const int viewW = 1600, viewH = 1000;
    ImageWindow window(viewW, viewH);
    MemorySettings settings;
    EditorShell shell(window, settings, "/tmp/");
    window.Attach(shell);
    TDib picture = MakeDemoPicture(6000, 4000);
    if (!picture.Bits) {
        std::fprintf(stderr, "bench_brush: no picture\n");
        return 1;
    }
    shell.NewWindow(std::move(picture), "bench");
    TMDIChild& frame = shell.Frame();
    frame.ScrollBox1.SetSize(viewW, viewH, viewW, viewH);
    frame.ScrollBox1.SetPosX(2000);
    frame.ScrollBox1.SetPosY(1500);
    shell.ZoomBtnClick(ToolButton::BrushBtn);
    shell.SetControl("SizeEdit", "100", nullptr);
    frame.setcol1(static_cast<int>(RGB(200, 30, 60)));
    frame.Random.seed(1);

    const int moves = 300;
    const std::string what = "brush 100 on 6000x4000x24 at 1:1, 50 px move";
    struct Preset {
        const char* name;
        const char* note;
    };
    for (const Preset& preset : {Preset{"Normal", "hardness 50, density 100, transparency 0"},
                                 Preset{"Spreedose", "hardness 0, density 90, transparency 87"}}) {
        shell.SetControl("BrushTypBox", preset.name, nullptr);
        if (std::string(preset.name) == "Normal") {
            shell.SetControl("HardEdit", "50", nullptr);
            shell.SetControl("DensEdit", "100", nullptr);
            shell.SetControl("OpaCityEdit", "0", nullptr);
        }
        const Figures f = Stroke(shell, moves, 7);
        const std::string note = std::string(preset.note) + "; stamps and repaints its rectangle, target < 8 ms";
        bench::Row(what, std::string("tapetra ") + preset.name, f.median * 1e3, "ms", "median of " +
                                                                                       std::to_string(moves) + " moves; " + note);
        bench::Row(what, std::string("tapetra ") + preset.name, f.worst * 1e3, "ms", "slowest move");
    }
    // The same repaints alone: what a move costs beyond the stamps.
    const double repaint = bench::BestOf(50, [&] {
        window.ViewRepaint(Rect{2800, 2000, 2800 + 131, 2000 + 141});
    });
    bench::Row(what, "repaint alone", repaint * 1e3, "ms", "the changed rectangle of one move, 131 x 141");
    return 0;
}
