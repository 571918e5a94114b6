// Pictures of the painting tools for the screenshot script: strokes of the
// brush with several presets and tips, a clone stroke with its cross while
// it runs, retouch strokes, and the pipette's labels; one view at 4:1 shows
// a soft tip's rim.
#include "main_form.h"
#include "screenshot_events.h"

#include "document/undo_store.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <initializer_list>

namespace tapetra {

using screenshots::Hover;
using screenshots::Settle;

void TDIBMainForm::SavePaintScreenshots(const TDib& picture, const QString& folder)
{
    shell_->NewWindow(MakeDIBCopy(picture), "NONAME");
    TMDIChild& frame = shell_->Frame();
    shell_->SetZoom(1, 1);
    Settle();
    const int w = std::min(DibWidth(frame.Dib), frame.ScrollBox1.clientWidth);
    const int h = std::min(DibHeight(frame.Dib), frame.ScrollBox1.clientHeight);
    auto set = [&](std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values)
            shell_->SetControl(name, value, nullptr);
    };
    // A wave across the view at height y (share of the view), moves of 20 pixels.
    auto wave = [&](double y, double amplitude, bool release = true) {
        const int y0 = static_cast<int>(h * y);
        frame.PaintBox1MouseDown({MouseButton::Left, 0, w / 10, y0});
        Point p{w / 10, y0};
        for (int x = w / 10; x <= w * 9 / 10; x += 20) {
            p = {x, y0 + static_cast<int>(amplitude * h * std::sin((x - w / 10) * 6.283 / (w * 0.4)))};
            frame.PaintBox1MouseMove({MouseButton::None, 0, p.x, p.y});
        }
        if (release)
            frame.PaintBox1MouseUp({MouseButton::Left, 0, p.x, p.y});
        return p;
    };

    shell_->ZoomBtnClick(ToolButton::BrushBtn);
    frame.setcol1(static_cast<int>(RGB(230, 30, 40)));
    set({{"BrushTypBox", "Pinsel"}, {"FormBox", "Kreis"}, {"SizeEdit", "40"}});
    wave(0.15, 0.05);
    frame.setcol1(static_cast<int>(RGB(250, 220, 0)));
    set({{"BrushTypBox", "Spreedose"}, {"SizeEdit", "70"}});
    wave(0.35, 0.05);
    frame.setcol1(static_cast<int>(RGB(20, 40, 220)));
    set({{"BrushTypBox", "Feder"}, {"FormBox", "Quer1"}, {"SizeEdit", "24"}});
    wave(0.55, 0.04);
    frame.setcol1(static_cast<int>(RGB(255, 255, 255)));
    set({{"BrushTypBox", "Kreide"}, {"FormBox", "Quadrat"}, {"SizeEdit", "30"}});
    wave(0.75, 0.04);
    options_->setCurrentIndex(kBrushTipPage);
    Settle();
    grab().save(folder + "/editor-paint-brush.png");

    // The soft round tip's rim at 4:1.
    shell_->SetZoom(4, 1);
    frame.ScrollBox1.SetPosX(frame.ToPaintBox({w / 10, 0}).x - 100);
    frame.ScrollBox1.SetPosY(frame.ToPaintBox({0, static_cast<int>(h * 0.15)}).y - 200);
    view_->SyncFromFrame();
    Settle();
    grab().save(folder + "/editor-paint-brush-4-1.png");
    shell_->SetZoom(1, 1);
    frame.ScrollBox1.SetPosX(0);
    frame.ScrollBox1.SetPosY(0);
    view_->SyncFromFrame();

    // Retouch: lightened and smeared strokes over the picture as loaded.
    shell_->NewWindow(MakeDIBCopy(picture), "NONAME");
    Settle();
    shell_->ZoomBtnClick(ToolButton::RetouchBtn);
    // Every point of the path stamps, so a pixel under a 50-pixel tip is
    // lightened some fifty times: a high transparency keeps it gentle (at 85
    // each stamp adds 15 % of 8, one step after rounding down).
    set({{"BrushTypBox", "Pinsel"}, {"FormBox", "Kreis"}, {"SizeEdit", "50"}, {"OpaCityEdit", "85"},
         {"RetouchBox", "Aufhellen"}});
    wave(0.2, 0.05);
    set({{"RetouchBox", "Abdunkeln"}});
    wave(0.35, 0.05);
    set({{"RetouchBox", "Verschmieren"}, {"SizeEdit", "30"}, {"OpaCityEdit", "0"}});
    wave(0.5, 0.08);
    set({{"RetouchBox", "Mixen"}, {"SizeEdit", "40"}});
    wave(0.8, 0.03);
    Settle();
    grab().save(folder + "/editor-paint-retouch.png");

    // Clone: the source a fifth into the view, a stroke running with its cross.
    shell_->NewWindow(MakeDIBCopy(picture), "NONAME");
    Settle();
    shell_->ZoomBtnClick(ToolButton::CloneBtn);
    set({{"BrushTypBox", "Pinsel"}, {"FormBox", "Kreis"}, {"SizeEdit", "60"}, {"CloneBox", "Ausgerichtet"}});
    frame.PaintBox1MouseDown({MouseButton::Left, kShiftKey, w / 5, h / 3});
    frame.PaintBox1MouseUp({MouseButton::Left, kShiftKey, w / 5, h / 3});
    const Point end = wave(0.45, 0.1, false);
    Settle();
    grab().save(folder + "/editor-paint-clone.png");
    frame.PaintBox1MouseUp({MouseButton::Left, 0, end.x, end.y});

    // The pipette over the picture: its colour in the labels.
    shell_->ZoomBtnClick(ToolButton::DropBtn);
    Settle();
    Hover(*view_->viewport(), QPoint(w / 2, h / 2));
    Settle();
    grab().save(folder + "/editor-paint-pipette.png");
}

} // namespace tapetra
