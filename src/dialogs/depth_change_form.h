// TDepthChangeForm "Anzahl der Farben ändern": one of the four colour depths,
// preselected by the picture's.
#pragma once

#include <QDialog>

class QComboBox;

namespace tapetra {

class TDepthChangeForm : public QDialog {
    Q_OBJECT
public:
    explicit TDepthChangeForm(int bits, QWidget* parent = nullptr);

    // The chosen depth: 1, 4, 8 or 24.
    int ChosenBits() const;

private:
    QComboBox* colorBox_;
};

} // namespace tapetra
