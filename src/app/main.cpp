// Start-up: the application object, the wizard window and the event loop.
#include "platform/qt_messages.h"
#include "raster/device.h"
#include "wizard/main_form.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
    window.show();

    // The screenshot script: every tab into a folder, then end.
    const QString shots = qEnvironmentVariable("TAPETRA_SCREENSHOTS");
    if (!shots.isEmpty())
        QTimer::singleShot(300, &window, [&window, shots] {
            QDir().mkpath(shots);
            QTabWidget* tabs = window.PageControl2();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                const QString name = QString("%1-%2.png").arg(i + 1).arg(tabs->tabText(i).remove('&'));
                window.grab().save(shots + "/" + name);
            }
            QCoreApplication::exit(0);
        });

    // Smoke tests start the program and let it end after a while (no question asked).
    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("TAPETRA_QUIT_AFTER_MS", &ok);
    if (ok && quitAfter >= 0)
        QTimer::singleShot(quitAfter, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
