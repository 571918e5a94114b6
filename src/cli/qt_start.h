// Printer queues for the commands that print: Qt's printing needs an
// application object; without a display it works offscreen.
#pragma once

#include "poster/print_job.h"
#include "poster/printer.h"

#include <memory>
#include <string>

#ifdef TAPETRA_HAVE_QT
class QGuiApplication;
#endif

namespace tapetra {
class QtPrinter;
}

namespace tapetra::cli {

// A printer queue opened for a command, with the application object Qt needs.
class PrinterQueue {
public:
    // Opens `queue`; when that fails (no such queue, or a build without Qt)
    // it says why on stderr in the name of `command`, and Opened() is false.
    PrinterQueue(const std::string& command, const std::string& queue);
    ~PrinterQueue();
    PrinterQueue(const PrinterQueue&) = delete;
    PrinterQueue& operator=(const PrinterQueue&) = delete;

    bool Opened() const { return printer_ != nullptr; }
    PrinterSource& Source();
    PrintTarget& Target();

private:
#ifdef TAPETRA_HAVE_QT
    std::unique_ptr<QGuiApplication> app_;
#endif
    std::unique_ptr<QtPrinter> printer_; // goes before the application
};

} // namespace tapetra::cli
