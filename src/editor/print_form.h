// TPrintForm "Bild drucken...": the size of the printed picture (the whole
// page or percentages of it), whether it keeps its aspect and is centred,
// with a preview of the page. Made for each print with the defaults.
#pragma once

#include "document/print_placement.h"
#include "poster/printer.h"
#include "raster/picture/tdib.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace tapetra {

class TPrintForm : public QDialog {
    Q_OBJECT
public:
    // `page` gives the current printer's quantities; `setup` runs the
    // printer setup dialog ("Drucker &einrichten...").
    TPrintForm(const TDib& picture, std::function<PrinterQuantities()> page, std::function<void()> setup,
               QWidget* parent = nullptr);

    PrintChoice Choice() const { return percentages_.Choice(); }
    const TDib& Picture() const { return picture_; }
    // The page rectangle and the picture in it, as the preview draws them.
    Rect PreviewPageRect() const;
    Rect PreviewPictureRect() const;

    void BreitEditChange();
    void HochEditChange();
    void UserdefCheckClick();
    void PrintSetupBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showValues();
    void readChecks();

    TDib picture_; // the document's record; its pixels are shared, not copied
    std::function<PrinterQuantities()> page_;
    std::function<void()> setup_;
    PrintPercentages percentages_;
    QWidget* preview_;
    QRadioButton* useFull_;
    QRadioButton* userdef_;
    QSpinBox* breit_;
    QSpinBox* hoch_;
    QCheckBox* sverh_;
    QCheckBox* zentr_;
};

} // namespace tapetra
