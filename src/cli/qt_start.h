// Qt for the commands that print to a printer queue: Qt's printing needs an
// application object; without a display it works offscreen.
#pragma once

#ifdef TAPETRA_HAVE_QT
#include <QGuiApplication>

#include <memory>

namespace tapetra::cli {

// The application object, or nullptr when there is one already.
std::unique_ptr<QGuiApplication> StartQt();

} // namespace tapetra::cli
#endif
