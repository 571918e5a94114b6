// Pictures of the line, shape, fill and text tools for the screenshot
// script: shapes drawn on the picture, a gradient filling an elliptical
// selection, a text placed on the picture, and the text dialog.
#include "add_text_form.h"
#include "screenshot_events.h"
#include "main_form.h"

#include "document/settings_store.h"
#include "document/tools/text_tool.h"
#include "document/undo_store.h"

#include <QApplication>

namespace tapetra {

using screenshots::Hover;
using screenshots::Settle;

void TDIBMainForm::SaveShapeScreenshots(const TDib& picture, const QString& folder)
{
    // A copy: the caller's picture shares its pixels with the document.
    shell_->NewWindow(MakeDIBCopy(picture), "NONAME");
    TMDIChild& frame = shell_->Frame();
    shell_->SetZoom(1, 1);
    Settle();
    const int w = std::min(DibWidth(frame.Dib), frame.ScrollBox1.clientWidth);
    const int h = std::min(DibHeight(frame.Dib), frame.ScrollBox1.clientHeight);
    auto drag = [&](Point a, Point b, MouseButton button = MouseButton::Left) {
        frame.PaintBox1MouseDown({button, 0, a.x, a.y});
        frame.PaintBox1MouseMove({MouseButton::None, 0, (a.x + b.x) / 2, (a.y + b.y) / 2});
        frame.PaintBox1MouseMove({MouseButton::None, 0, b.x, b.y});
        frame.PaintBox1MouseUp({button, 0, b.x, b.y});
    };
    frame.setcol1(static_cast<int>(RGB(230, 30, 40)));
    frame.setcol2(static_cast<int>(RGB(250, 220, 40)));
    // Lines of widths 1, 5 and 12.
    shell_->ZoomBtnClick(ToolButton::LineBtn);
    int y = h / 10;
    for (const char* width : {"1", "5", "12"}) {
        shell_->SetControl("BreitEdit", width, nullptr);
        drag({w / 20, y}, {w / 3, y + h / 12});
        y += h / 10;
    }
    // An outlined rectangle, a filled ellipse (right button: the background
    // colour) and an outlined circle.
    shell_->ZoomBtnClick(ToolButton::ShapeBtn);
    shell_->SetControl("TypBox", "Rechteck", nullptr);
    shell_->SetControl("StilBox", "Umrissen", nullptr);
    drag({w / 2, h / 12}, {w * 9 / 10, h / 3});
    shell_->SetControl("TypBox", "Ellipse", nullptr);
    shell_->SetControl("StilBox", "Gefüllt", nullptr);
    drag({w / 2 + 20, h / 12 + 20}, {w * 9 / 10 - 20, h / 3 - 20}, MouseButton::Right);
    shell_->SetControl("TypBox", "Kreis", nullptr);
    shell_->SetControl("StilBox", "Umrissen", nullptr);
    drag({w / 12, h / 2}, {w / 3, h * 9 / 10});
    Settle();
    grab().save(folder + "/editor-shapes.png");

    // A sunwheel gradient in an elliptical selection, tolerance at its top.
    shell_->ZoomBtnClick(ToolButton::SelectBtn);
    shell_->SetControl("TypBox", "Ellipse", nullptr);
    drag({w / 2, h / 2}, {w * 9 / 10, h * 9 / 10});
    shell_->ZoomBtnClick(ToolButton::FillBtn);
    shell_->SetControl("FillStyleBox", "Sonnenrad Gefälle", nullptr);
    shell_->SetControl("TolEdit", "200", nullptr);
    frame.PaintBox1MouseDown({MouseButton::Left, 0, w * 7 / 10, h * 7 / 10});
    frame.PaintBox1MouseUp({MouseButton::Left, 0, w * 7 / 10, h * 7 / 10});
    shell_->MenuItemClick("Nichtauswhlen1");
    Settle();
    grab().save(folder + "/editor-gradient-fill.png");

    // A text of two lines, right-aligned, placed near the middle.
    TextChoice text;
    text.font = {"Liberation Serif", 48, true, false};
    text.lines = {"Tapetra", "Pinselwerk"};
    text.align = TextAlign::Right;
    StoreTextChoice(shell_->Settings(), text);
    frame.setcol1(static_cast<int>(RGB(255, 255, 255)));
    class Fixed : public TextColour {
    public:
        explicit Fixed(TMDIChild& f) : frame_(f) {}
        COLORREF Foreground() const override { return static_cast<COLORREF>(frame_.col1); }
        void SetForeground(COLORREF) override {}

    private:
        TMDIChild& frame_;
    } colours(frame);
    TAddTextForm form(text, colours, this);
    form.show();
    Settle();
    form.grab().save(folder + "/editor-Text-hinzufuegen.png");
    form.reject();
    // The dialog answered with OK: the text follows the mouse, a click places it.
    PlaceText(frame, RenderTextMask(text));
    frame.PaintBox1MouseMove({MouseButton::None, 0, w / 3, h / 3});
    frame.PaintBox1MouseDown({MouseButton::Left, 0, w / 3, h / 3});
    Settle();
    grab().save(folder + "/editor-text.png");
    shell_->MenuItemClick("MitUntergrundverschmelzen1");
}

} // namespace tapetra
