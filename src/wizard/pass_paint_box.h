// PassPaintBox: the preview of the passport tab, the printer's page with the
// pictures laid out on it, in a scroll box that it fills times the zoom.
#pragma once

#include "platform/qt_printer.h"
#include "poster/passport_sheet.h"

#include <QWidget>

#include <functional>

namespace tapetra {

class PassPaintBox : public QWidget {
    Q_OBJECT
public:
    // Shows the page of `printer`, whatever printer it is switched to.
    PassPaintBox(PassportSheet& sheet, const QtPrinter& printer, QWidget* parent = nullptr);
    // Takes the size the sheet computed for the preview and repaints.
    void SyncSize();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PassportSheet& sheet_;
    const QtPrinter& printer_;
};

} // namespace tapetra
