// TWoelbenForm "Wölben": the strength and the directions; "&Vorschau" tries
// them on the picture, "&Zurücksetzen" sets 1.4.
#pragma once

#include "document/geometry_choices.h"

#include <QDialog>

#include <functional>

class QDoubleSpinBox;
class QRadioButton;

namespace tapetra {

class TWoelbenForm : public QDialog {
    Q_OBJECT
public:
    TWoelbenForm(const WoelbenChoice& start, std::function<void(const OpCall&)> preview, QWidget* parent = nullptr);
    WoelbenChoice Choice() const;

private:
    QDoubleSpinBox* stark_;
    QRadioButton *both_, *horz_, *vert_;
};

} // namespace tapetra
