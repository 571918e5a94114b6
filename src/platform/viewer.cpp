#include "viewer.h"

#include <QProcess>

namespace tapetra {

void OpenInViewer(const QString& path, QObject* context, std::function<void()> noViewer)
{
    // Owned by the context: it goes when it has reported, or with the
    // context, which ends only xdg-open, never the viewer it started.
    auto* opener = new QProcess(context);
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::errorOccurred, context, [opener, noViewer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        noViewer();
        opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::finished, context,
                     [opener, noViewer](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                             noViewer();
                         opener->deleteLater();
                     });
    opener->start("xdg-open", {path});
}

} // namespace tapetra
