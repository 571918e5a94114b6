// Start-up: the application object, the main window and the event loop.
#include "picture_window.h"
#include "platform/qt_messages.h"
#include "raster/demo_picture.h"
#include "raster/device.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tapetra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tapetra"));
    QApplication::setApplicationVersion(QStringLiteral("5.0"));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        tapetra::SetDesktopDepth(screen->depth());
    tapetra::QtMessages messages;
    tapetra::ScopedMessages useBoxes(messages);

    tapetra::PictureWindow window(tapetra::MakeDemoPicture(1200, 800));
    window.show();

    // Smoke tests start the program and let it close itself after a while.
    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("TAPETRA_QUIT_AFTER_MS", &ok);
    if (ok && quitAfter >= 0)
        QTimer::singleShot(quitAfter, &window, &QWidget::close);
    return QApplication::exec();
}
