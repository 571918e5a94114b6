/*
 * Builds the JPEG quality dialog as two linked controls, a slider and a spin box, both limited to
 * 1 to 99 and started at the caller's quality. A change in either one is copied into the other by
 * the two change handlers. Quality reads only the slider, so the spin box affects the result only
 * through that copying.
 */
#include "jpeg_quality_form.h"

#include "platform/dialog_buttons.h"

#include <QDialogButtonBox>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tapetra {

TJPEGQForm::TJPEGQForm(int quality, QWidget* parent) : QDialog(parent)
{
    setObjectName("JPEGQForm");
    setWindowTitle("JPEG-Speicherqualität setzen");
    auto* column = new QVBoxLayout(this);
    auto* text =
        new QLabel("Je stärker das Bild komprimiert wird, je geringer die Qualität und der Speicherverbrauch.");
    text->setWordWrap(true);
    column->addWidget(text);
    auto* group = new QGroupBox("Qualität");
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("Voreinstellung: 75"), 0, 0, 1, 3);
    qualEd1_ = new QSlider(Qt::Horizontal);
    qualEd1_->setObjectName("QualED1");
    // Out-of-range input is clamped by the slider, so a quality of 0 shows as 1 and 150 shows as
    // 99. The spin box clamps the same way.
    qualEd1_->setRange(1, 99);
    qualEd1_->setValue(quality);
    grid->addWidget(new QLabel("Niedrige Qualität"), 1, 0);
    grid->addWidget(qualEd1_, 1, 1);
    grid->addWidget(new QLabel("Hohe Qualität"), 1, 2);
    qualEd2_ = new QSpinBox;
    qualEd2_->setObjectName("QualEd2");
    qualEd2_->setRange(1, 99);
    qualEd2_->setValue(quality);
    auto* number = new QLabel("Als Zahl:");
    number->setBuddy(qualEd2_);
    grid->addWidget(number, 2, 0);
    grid->addWidget(qualEd2_, 2, 1, Qt::AlignLeft);
    column->addWidget(group);
    column->addWidget(OkCancelButtons(*this, "A&bbrechen"));
    // These connections are made after both initial setValue calls, so building the dialog never
    // runs the handlers.
    connect(qualEd1_, &QSlider::valueChanged, this, [this] { QualED1Change(); });
    connect(qualEd2_, &QSpinBox::valueChanged, this, [this] { QualED2Change(); });
}

int TJPEGQForm::Quality() const { return qualEd1_->value(); }

void TJPEGQForm::QualED1Change()
{
    // The blocker stops the spin box from emitting valueChanged while it is being set. Without it,
    // QualED2Change would run and write straight back into the slider.
    const QSignalBlocker block(qualEd2_);
    qualEd2_->setValue(qualEd1_->value());
}

void TJPEGQForm::QualED2Change()
{
    const QSignalBlocker block(qualEd1_);
    qualEd1_->setValue(qualEd2_->value());
}

} // namespace tapetra
