// Start-up: the application object, the wizard window and the event loop.
#include "platform/qt_messages.h"
#include "platform/qt_translations.h"
#include "platform/runtime_dir.h"
#include "raster/device/device.h"
#include "wizard/browser_form.h"
#include "wizard/main_form.h"
#include "editor/main_form.h"
#include "platform/printer_setup_form.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QTabWidget>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// Prints the wall-clock time (ns since the epoch) when the window first
// paints, and ends the program.
class FirstPaintWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, [] {
                std::printf("first-paint-epoch-ns %lld\n",
                            static_cast<long long>(QDateTime::currentMSecsSinceEpoch()) * 1000000LL);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    tapetra::EnsureRuntimeDir(); // before Qt looks for it
    QApplication app(argc, argv);
    // Qt's own dialogs and buttons speak German like the rest of the program.
    tapetra::LoadGermanQtTranslations(app);
    QApplication::setOrganizationName(QStringLiteral("Tapetra"));
    QApplication::setApplicationName(QStringLiteral("Tapetra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tapetra"));
    QApplication::setApplicationVersion(QStringLiteral("5.0"));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        tapetra::SetDesktopDepth(screen->depth());
    tapetra::QtMessages messages;
    tapetra::ScopedMessages useBoxes(messages);

    tapetra::WizardOptions options;
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        options.commandLineFile = args[1];
    tapetra::TMainForm window(std::move(options));
    // The editor, hidden until "Pinselwerk..." hands it the wizard's picture;
    // it prints on the wizard's printer.
    tapetra::TDIBMainForm editor(&window.Printer());
    window.OpenEditor = [&editor](tapetra::TDib picture) { return editor.EditPicture(std::move(picture)); };
    window.show();

    // The screenshot script: every tab into a folder, then end.
    const QString shots = qEnvironmentVariable("TAPETRA_SCREENSHOTS");
    if (!shots.isEmpty())
        QTimer::singleShot(300, &window, [&window, &editor, shots] {
            QDir().mkpath(shots);
            QTabWidget* tabs = window.PageControl2();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                const QString name = QString("%1-%2").arg(i + 1).arg(tabs->tabText(i).remove('&'));
                window.grab().save(shots + "/" + name + ".png");
                // Pages inside the tab (settings pages, print views) each get a picture too.
                for (QTabWidget* inner : tabs->widget(i)->findChildren<QTabWidget*>()) {
                    for (int j = 1; j < inner->count(); ++j) {
                        inner->setCurrentIndex(j);
                        QCoreApplication::processEvents();
                        window.grab().save(shots + "/" + name + "-" + inner->tabText(j).remove('&') + ".png");
                    }
                    inner->setCurrentIndex(0);
                }
            }
            // The printer choice over the print tab.
            tabs->setCurrentIndex(5);
            tapetra::TPrinterSetupForm setup(window.Printer().Choice(), &window);
            setup.show();
            QCoreApplication::processEvents();
            setup.grab().save(shots + "/Druckerwahl.png");
            setup.close();
            // The thumbnail browser of the tree's folder, once every thumbnail is in,
            // then with the selection moved on by the arrow keys.
            auto* poll = new QTimer(&window);
            poll->setInterval(50);
            QObject::connect(poll, &QTimer::timeout, [poll, shots] {
                auto* form = qobject_cast<tapetra::TBrowserForm*>(QApplication::activeModalWidget());
                if (!form || form->Model().Busy())
                    return;
                poll->stop();
                form->grab().save(shots + "/browser.png");
                if (QWidget* keys = form->findChild<QWidget*>("KeyEdit")) {
                    for (const int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}) {
                        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                        QApplication::sendEvent(keys, &press);
                    }
                    QCoreApplication::processEvents();
                    form->grab().save(shots + "/browser-keys.png");
                }
                form->reject();
            });
            poll->start();
            window.BrowseBtnClick();
            // The editor with the wizard's picture, and its dialogs.
            editor.SaveScreenshots(window.Layout().Picture, shots);
            QCoreApplication::exit(0);
        });

    // The start-up measurement: the wall-clock time of the first paint, then end.
    if (!qEnvironmentVariableIsEmpty("TAPETRA_REPORT_FIRST_PAINT")) {
        auto* watcher = new FirstPaintWatcher(&window);
        window.installEventFilter(watcher);
    }

    // Smoke tests start the program and let it end after a while (no question asked).
    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("TAPETRA_QUIT_AFTER_MS", &ok);
    if (ok && quitAfter >= 0)
        QTimer::singleShot(quitAfter, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
