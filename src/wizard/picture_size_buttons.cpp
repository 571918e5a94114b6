// "Größe..." and "Farben..." on the load tab: the shared size and depth
// dialogs on the current picture. The poster's width and layout stay as
// they are; the facts and the previews show the changed picture.
#include "main_form.h"

#include "dialogs/depth_change_form.h"
#include "dialogs/depth_down_form.h"
#include "dialogs/qt_dialog_settings.h"
#include "dialogs/resize_form.h"
#include "operations/colour_depth.h"
#include "operations/geometry.h"
#include "raster/base/user_messages.h"
#include "raster/picture/rastra.h"

#include <QLabel>
#include <QRandomGenerator>

namespace tapetra {

// Resizes the layout's picture in place through the shared resize dialog; a cancelled dialog
// changes nothing.
void TMainForm::SizeBtnClick()
{
    TDib& pic = layout_->Picture;
    QtDialogSettings settings;
    TResizeForm form(DibWidth(pic), DibHeight(pic), DibBitCount(pic), settings, this);
    if (form.exec() != QDialog::Accepted)
        return;
    const ResizeChoice c = form.Choice();
    TDib sized = Resize(pic, c.width, c.height, c.interpolate);
    // A result with zero width or height counts as failure. The old picture is kept and an error
    // is shown, yet the labels and previews are still refreshed.
    if (DibWidth(sized) > 0 && DibHeight(sized) > 0)
        pic = std::move(sized);
    else
        ShowMessage("Fehler beim Ändern der Größe...", "", MsgIcon::Error);
    breit_->setText(QString::number(DibWidth(pic)));
    hoch_->setText(QString::number(DibHeight(pic)));
    // Every child widget named DibPrevPaint is repainted, wherever it sits in the form.
    for (QWidget* w : findChildren<QWidget*>("DibPrevPaint"))
        w->update();
    posterChanged();
}

// Lowering the depth needs a second dialog for the reduction settings; cancelling either dialog
// leaves the picture unchanged.
void TMainForm::FTiefeBtnClick()
{
    TDib& pic = layout_->Picture;
    const int from = DibBitCount(pic);
    TDepthChangeForm form(from, this);
    if (form.exec() != QDialog::Accepted)
        return;
    const int to = form.ChosenBits();
    switch (DepthChangeFor(from, to)) {
    case DepthChange::Down: {
        TDepthDownForm down(to, this);
        if (down.exec() != QDialog::Accepted)
            return;
        DepthDownTo(pic, down.Settings());
        break;
    }
    case DepthChange::Up:
        // Each raise of the depth gets a fresh number from the global random generator.
        DepthUpTo(pic, to, QRandomGenerator::global()->generate());
        break;
    case DepthChange::None:
        break;
    }
    // The bit count is read back from the picture, so when the depth does not change the label
    // shows the unchanged depth.
    tief_->setText(QString::number(zweihoch(DibBitCount(pic))));
    for (QWidget* w : findChildren<QWidget*>("DibPrevPaint"))
        w->update();
    posterChanged();
}

} // namespace tapetra
