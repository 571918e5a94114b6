// Pictures of the geometry and effect dialogs for the screenshot script: the
// perspective and bulge dialogs over the photo after "&Vorschau", and a
// selection turned by a free angle while it floats.
#include "main_form.h"
#include "screenshot_events.h"

#include "document/undo_store.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

#include <functional>

namespace tapetra {

using screenshots::Hover;
using screenshots::Settle;

namespace {

// Runs `item`; once its dialog is up, `set` drives it, the screen is saved
// to `file` and the dialog is cancelled.
void ShootDialog(TDIBMainForm& window, std::string_view item, std::function<void(QWidget*)> set, const QString& file)
{
    QTimer::singleShot(300, &window, [set = std::move(set), file] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        dialog->move(40, 60);
        set(dialog);
        Settle(5);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(file);
        if (auto* cancel = dialog->findChild<QAbstractButton*>("CancelBtn"))
            cancel->click();
    });
    window.Action(item)->trigger();
    Settle(5);
}

void Click(QWidget* dialog, const char* name)
{
    if (auto* b = dialog->findChild<QAbstractButton*>(name))
        b->click();
}

} // namespace

void TDIBMainForm::SaveGeometryScreenshots(const TDib& picture, const QString& folder)
{
    shell_->NewWindow(MakeDIBCopy(picture), "NONAME");
    shell_->SetZoom(1, 2);
    Settle(5);
    ShootDialog(
        *this, "Perspektive1",
        [](QWidget* d) {
            if (auto* s = d->findChild<QSpinBox*>("StarkEd2"))
                s->setValue(40);
            Click(d, "PreviewBtn");
        },
        folder + "/editor-Perspektive-Vorschau.png");
    ShootDialog(
        *this, "Wlben1",
        [](QWidget* d) {
            if (auto* s = d->findChild<QDoubleSpinBox*>("StarkED2"))
                s->setValue(2.2);
            Click(d, "PreviewBtn");
        },
        folder + "/editor-Woelben-Vorschau.png");

    // A rectangle in the middle, turned by 30 degrees while it floats.
    TMDIChild& frame = shell_->Frame();
    shell_->ZoomBtnClick(ToolButton::SelectBtn);
    const Point a = frame.ToPaintBox({DibWidth(frame.Dib) / 4, DibHeight(frame.Dib) / 4});
    const Point b = frame.ToPaintBox({DibWidth(frame.Dib) * 3 / 5, DibHeight(frame.Dib) * 3 / 5});
    frame.PaintBox1MouseDown({MouseButton::Left, 0, a.x, a.y});
    frame.PaintBox1MouseMove({MouseButton::None, 0, b.x, b.y});
    frame.PaintBox1MouseUp({MouseButton::Left, 0, b.x, b.y});
    ShootDialog(
        *this, "Rotieren1",
        [](QWidget* d) {
            if (auto* s = d->findChild<QDoubleSpinBox*>("GradEdit"))
                s->setValue(30);
        },
        folder + "/editor-Rotieren-Dialog.png");
    QTimer::singleShot(300, this, [] {
        if (QWidget* d = QApplication::activeModalWidget()) {
            if (auto* s = d->findChild<QDoubleSpinBox*>("GradEdit"))
                s->setValue(30);
            Click(d, "OKBtn");
        }
    });
    Action("Rotieren1")->trigger();
    Settle(5);
    grab().save(folder + "/editor-Auswahl-rotiert.png");
}

} // namespace tapetra
