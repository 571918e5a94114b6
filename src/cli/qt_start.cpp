/*
 * Opens a named printer queue for a command-line command, after creating the Qt application object
 * that printing needs. Without Qt the constructor only reports that printing is unavailable, and
 * Opened stays false. Source and Target dereference the printer, so callers must check Opened
 * first.
 */
#include "qt_start.h"

#include <cstdio>

#ifdef TAPETRA_HAVE_QT
#include "platform/qt_printer.h"
#include "platform/runtime_dir.h"

#include <QGuiApplication>
#else
namespace tapetra {
// Without Qt there is no printer queue; the type is only held, never made.
class QtPrinter : public PrinterSource, public PrintTarget {};
} // namespace tapetra
#endif

namespace tapetra::cli {

#ifdef TAPETRA_HAVE_QT
namespace {

std::unique_ptr<QGuiApplication> StartQt()
{
    if (QGuiApplication::instance())
        return nullptr;
    // With none of these variables set, Qt is pointed at its offscreen platform so the application
    // can start without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureRuntimeDir();
    // These are static because QGuiApplication keeps references to argc and argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "tapetra-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

PrinterQueue::PrinterQueue(const std::string& command, const std::string& queue) : app_(StartQt())
{
    printer_ = QtPrinter::ForQueue(queue);
    if (!printer_)
        std::fprintf(stderr, "tapetra-cli %s: there is no printer queue named '%s'\n", command.c_str(), queue.c_str());
}
#else
PrinterQueue::PrinterQueue(const std::string& command, const std::string&)
{
    std::fprintf(stderr, "tapetra-cli %s: printing to a queue needs the build with Qt\n", command.c_str());
}
#endif

PrinterQueue::~PrinterQueue() = default;

PrinterSource& PrinterQueue::Source() { return *printer_; }
PrintTarget& PrinterQueue::Target() { return *printer_; }

} // namespace tapetra::cli
