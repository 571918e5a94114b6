// Pictures of the editor window and its dialogs for the screenshot script:
// the document at 1:1, 4:1 and 1:4 with the view centred on the picture's
// middle, two open menus, a 256-colour picture with its swatches, then each dialog as it first
// shows.
#include "main_form.h"
#include "screenshot_events.h"

#include "config_bars_form.h"
#include "jpeg_quality_form.h"
#include "new_form.h"
#include "print_form.h"

#include "platform/qt_printer.h"
#include "raster/picture/rastra.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

namespace tapetra {

using screenshots::Hover;
using screenshots::Settle;

namespace {

void SaveDialog(QDialog& dialog, const QString& file)
{
    dialog.show();
    Settle();
    dialog.grab().save(file);
    dialog.reject();
}

} // namespace

void TDIBMainForm::SaveScreenshots(const TDib& picture, const QString& folder)
{
    shell_->NewWindow(picture, "NONAME");
    resize(1200, 850);
    show();
    for (const auto& [n, d] : {std::pair{1, 1}, std::pair{4, 1}, std::pair{1, 4}}) {
        Settle();
        TMDIChild& frame = shell_->Frame();
        shell_->SetZoom(n, d);
        frame.ScrollBox1.SetPosX((frame.ScrollBox1.rangeX - frame.ScrollBox1.clientWidth) / 2);
        frame.ScrollBox1.SetPosY((frame.ScrollBox1.rangeY - frame.ScrollBox1.clientHeight) / 2);
        view_->SyncFromFrame();
        Settle();
        Hover(*view_->viewport(), view_->viewport()->rect().center());
        grab().save(folder + QString("/editor-%1-%2.png").arg(n).arg(d));
    }
    // The picture and colour menus, their items enabled by the rules.
    for (const char* name : {"Bild1", "Farben1"}) {
        if (QMenu* menu = Menu(name)) {
            menu->popup(mapToGlobal(QPoint(80, 30)));
            Settle();
            menu->grab().save(folder + "/editor-menu-" + name + ".png");
            menu->hide();
        }
    }
    // A new 256-colour picture striped with its palette: the colour box
    // shows the swatches.
    TDib indexed;
    newdib(indexed, 512, 320, 8, nullptr, 0);
    if (indexed.Bits) {
        for (int y = 0; y < DibHeight(indexed); ++y) {
            std::uint8_t* row = DibRow(indexed, y);
            for (int x = 0; x < DibWidth(indexed); ++x)
                row[x] = static_cast<std::uint8_t>((y / 20) * 16 + x / 32);
        }
        shell_->NewWindow(std::move(indexed), "NONAME");
        Settle();
        // The pointer on swatch 9 (row 4, right column): its values in the labels.
        if (QWidget* box = colours_->findChild<QWidget*>("PalPaintBox"))
            Hover(*box, QPoint(22, 55));
        grab().save(folder + "/editor-8bit.png");
    }
    SavePaintScreenshots(picture, folder);
    SaveShapeScreenshots(picture, folder);
    SaveSelectionScreenshots(picture, folder);
    SaveValueDialogScreenshots(picture, folder);
    SaveGeometryScreenshots(picture, folder);
    TNewForm newForm(this);
    SaveDialog(newForm, folder + "/editor-Neues-Bild.png");
    TJPEGQForm jpeg(75, this);
    SaveDialog(jpeg, folder + "/editor-JPEG-Qualitaet.png");
    TConfigBars bars(shell_->Toolbars(), this);
    SaveDialog(bars, folder + "/editor-ConfigBars.png");
    TPrintForm print(shell_->Frame().Dib, [this] { return printer_->Quantities(); }, [] {}, this);
    SaveDialog(print, folder + "/editor-Bild-drucken.png");
    hide();
}

} // namespace tapetra
