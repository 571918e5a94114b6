// Opening a local document (the help page) with the desktop's viewer, and
// finding out when there is none, so that the user can be told where the
// document is instead of seeing nothing happen.
#pragma once

#include <QString>

#include <functional>

class QObject;

namespace tapetra {

// Hands `path` to xdg-open. `noViewer` runs later on `context`'s thread
// when xdg-open is missing or ends with an error (no program for the
// document's type). A viewer that xdg-open keeps running in the foreground
// counts as opened.
void OpenInViewer(const QString& path, QObject* context, std::function<void()> noViewer);

} // namespace tapetra
