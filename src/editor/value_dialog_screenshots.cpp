// Pictures of the colour menu's value dialogs for the screenshot script: each
// shown over the photo with changed values and its "&Vorschau" applied, then
// cancelled, so the photo stays as it was.
#include "main_form.h"

#include "dialogs/value_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <QDoubleSpinBox>
#include <QTimer>

namespace tapetra {

void TDIBMainForm::SaveValueDialogScreenshots(const TDib& picture, const QString& folder)
{
    shell_->NewWindow(MakeDIBCopy(picture), "NONAME");
    struct Shot {
        const char* item;
        std::vector<std::pair<const char*, double>> values;
        const char* file;
    };
    const std::vector<Shot> shots{
        {"HelligkeitundKontrast1", {{"TrackBar1", 30}, {"TrackBar2", 140}, {"TrackBar3", 60}}, "editor-dialog-hk.png"},
        {"Colorieren1", {{"TrackBar1", 30}, {"TrackBar2", 200}}, "editor-dialog-colize.png"},
        {"GammaKorrektion1", {{"GammaEdit", 0.6}}, "editor-dialog-gamma.png"},
    };
    for (const Shot& shot : shots) {
        QTimer::singleShot(200, this, [&shot, folder] {
            auto* form = qobject_cast<TValueForm*>(QApplication::activeModalWidget());
            if (!form)
                return;
            for (const auto& [name, value] : shot.values) {
                if (auto* t = form->findChild<QSlider*>(name))
                    t->setValue(static_cast<int>(value));
                if (auto* s = form->findChild<QDoubleSpinBox*>(name))
                    s->setValue(value);
            }
            form->VschauBitBtn4Click();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + shot.file);
            form->reject();
        });
        shell_->MenuItemClick(shot.item);
    }
}

} // namespace tapetra
