/*
 * Keeps a picture's pixel width and height in the drawing's aspect ratio. RenderSizeModel holds
 * the two field values and the source size, and each field's change handler rewrites the other
 * field through CoupledSide. The zoom buttons write only the width. TRenderSizeForm lays out the
 * widgets, binds the spin boxes to the model and routes the button clicks to it.
 */
#include "render_size_form.h"

#include "platform/dialog_buttons.h"
#include "model_binding.h"

#include "intake/render_size.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tapetra {

RenderSizeModel::RenderSizeModel()
{
    BreitEdit.OnChange = [this] { BreitEditChange(); };
    HochEdit.OnChange = [this] { HochEditChange(); };
}

void RenderSizeModel::SetSourceSize(std::int64_t width, std::int64_t height)
{
    // Zero or negative sizes become 1, so the stored sides used in the coupling are always at
    // least 1.
    sourceWidth_ = std::max<std::int64_t>(width, 1);
    sourceHeight_ = std::max<std::int64_t>(height, 1);
    const PixelSize offered = OfferedRenderSize(sourceWidth_, sourceHeight_);
    // The width goes in first and the height last, so the offered height stands even if the width
    // write recouples it.
    BreitEdit.SetValue(static_cast<double>(offered.width));
    HochEdit.SetValue(static_cast<double>(offered.height));
}

void RenderSizeModel::BreitEditChange()
{
    // Reached when the other handler's write comes back; returning here stops the two fields from
    // bouncing changes back and forth.
    if (coupling_)
        return;
    coupling_ = true;
    // The cast drops any fraction of the field value.
    const auto width = static_cast<std::int64_t>(BreitEdit.Value());
    // The new width and the source sides, width first, give the height in the same ratio.
    HochEdit.SetValue(static_cast<double>(CoupledSide(width, sourceWidth_, sourceHeight_)));
    coupling_ = false;
}

void RenderSizeModel::HochEditChange()
{
    if (coupling_)
        return;
    coupling_ = true;
    const auto height = static_cast<std::int64_t>(HochEdit.Value());
    // Mirror of BreitEditChange: the height and the source height come first, the source width
    // last.
    BreitEdit.SetValue(static_cast<double>(CoupledSide(height, sourceHeight_, sourceWidth_)));
    coupling_ = false;
}

void RenderSizeModel::SpeedButton1Click() { BreitEdit.SetValue(LargerWidth(BreitEdit.Value())); }

void RenderSizeModel::SpeedButton2Click() { BreitEdit.SetValue(SmallerWidth(BreitEdit.Value())); }

TRenderSizeForm::TRenderSizeForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("RenderSizeForm");
    setWindowTitle("Import einer Vektorgrafik");
    auto* column = new QVBoxLayout(this);
    auto* header = new QLabel(QString::fromUtf8("Größe der Bitmapgrafik in Pixeln festlegen"));
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    column->addWidget(header);

    auto* fields = new QFormLayout;
    auto* breit = new QSpinBox;
    breit->setObjectName("BreitEdit");
    auto* hoch = new QSpinBox;
    hoch->setObjectName("HochEdit");
    Bind(breit, model_.BreitEdit);
    Bind(hoch, model_.HochEdit);
    fields->addRow("Breite:", breit);
    fields->addRow(QString::fromUtf8("Höhe:"), hoch);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addLayout(fields, 1);
    auto* zoom = new QVBoxLayout;
    auto* larger = new QPushButton(QString::fromUtf8("Größer"));
    larger->setObjectName("SpeedButton1");
    larger->setToolTip(QString::fromUtf8("Vergrößert die Grafik um 10%"));
    // Without this, the focused button would take Enter away from the dialog's default button.
    larger->setAutoDefault(false);
    auto* smaller = new QPushButton("Kleiner");
    smaller->setObjectName("SpeedButton2");
    smaller->setToolTip("Verkleinert die Grafik um 10%");
    smaller->setAutoDefault(false);
    connect(larger, &QPushButton::clicked, this, [this] { model_.SpeedButton1Click(); });
    connect(smaller, &QPushButton::clicked, this, [this] { model_.SpeedButton2Click(); });
    zoom->addWidget(larger);
    zoom->addWidget(smaller);
    sizeRow->addLayout(zoom);
    column->addLayout(sizeRow);

    auto* note = new QLabel(QString::fromUtf8(
        "Je größer die Bitmapgrafik, desto besser die Qualität, aber um so mehr Speicher wird benötigt und um so "
        "langsamer sind alle Operationen."));
    note->setWordWrap(true);
    column->addWidget(note);

    // The cancel caption carries Alt+B as its shortcut.
    column->addWidget(OkCancelButtons(*this, "A&bbrechen"));
}

} // namespace tapetra
