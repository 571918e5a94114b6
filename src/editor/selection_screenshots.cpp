// Pictures of the editor's selections for the screenshot script: an
// elliptical selection with its outline and the "Auswahl" menu, the same
// selection lifted and moved (the hole in the background colour stays), and
// a copy of it pasted and placed at 4:1.
#include "main_form.h"
#include "screenshot_events.h"

#include <QApplication>
#include <QMenu>

namespace tapetra {

using screenshots::Hover;
using screenshots::Settle;

void TDIBMainForm::SaveSelectionScreenshots(const TDib& picture, const QString& folder)
{
    shell_->NewWindow(picture, "NONAME");
    TMDIChild& frame = shell_->Frame();
    shell_->SetZoom(1, 1);
    Settle();
    const int w = std::min(DibWidth(frame.Dib), frame.ScrollBox1.clientWidth);
    const int h = std::min(DibHeight(frame.Dib), frame.ScrollBox1.clientHeight);
    const Point from{w / 5, h / 5}, to{w / 2, h / 2};
    auto drag = [&](Point a, Point b, int shift = 0) {
        frame.PaintBox1MouseDown({MouseButton::Left, shift, a.x, a.y});
        frame.PaintBox1MouseMove({MouseButton::None, shift, (a.x + b.x) / 2, (a.y + b.y) / 2});
        frame.PaintBox1MouseMove({MouseButton::None, shift, b.x, b.y});
        frame.PaintBox1MouseUp({MouseButton::Left, shift, b.x, b.y});
    };
    shell_->ZoomBtnClick(ToolButton::SelectBtn);
    shell_->SetControl("TypBox", "Ellipse", nullptr);
    drag(from, to);
    // A rectangle added with Shift.
    shell_->SetControl("TypBox", "Rechteck", nullptr);
    drag({to.x - 20, to.y - 20}, {to.x + w / 6, to.y + h / 8}, kShiftKey);
    Settle();
    grab().save(folder + "/editor-selection.png");
    if (QMenu* menu = Menu("Auswahl1")) {
        menu->popup(mapToGlobal(QPoint(300, 30)));
        Settle();
        menu->grab().save(folder + "/editor-menu-Auswahl1.png");
        menu->hide();
    }
    // Copied, then lifted and moved to the right: a hole in the background colour.
    shell_->MenuItemClick("CopyItem");
    drag({(from.x + to.x) / 2, (from.y + to.y) / 2}, {(from.x + to.x) / 2 + w / 3, (from.y + to.y) / 2 + h / 4});
    Settle();
    grab().save(folder + "/editor-selection-moved.png");
    // Pasted at 4:1 and placed near the top left corner of the view.
    shell_->MenuItemClick("Nichtauswhlen1");
    shell_->SetZoom(4, 1);
    frame.ScrollBox1.SetPosX(0);
    frame.ScrollBox1.SetPosY(0);
    view_->SyncFromFrame();
    shell_->MenuItemClick("AlsAuswahl1");
    frame.PaintBox1MouseMove({MouseButton::None, 0, 40, 40});
    frame.PaintBox1MouseDown({MouseButton::Left, 0, 40, 40});
    Settle();
    grab().save(folder + "/editor-selection-pasted-4-1.png");
    shell_->MenuItemClick("MitUntergrundverschmelzen1");
}

} // namespace tapetra
