/*
 * A dialog with three checkable rows for the standard tool bar, the drawing tool bar and the
 * colour palette, which Chosen() reads back in the same order.
 */
#include "config_bars_form.h"

#include "platform/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace tapetra {

TConfigBars::TConfigBars(const ToolbarChoice& current, QWidget* parent) : QDialog(parent)
{
    setObjectName("ConfigBars");
    setWindowTitle("ConfigBars");
    auto* column = new QVBoxLayout(this);
    list_ = new QListWidget;
    list_->setObjectName("CheckListBox1");
    // The order of ticks and names must match both the rows read in Chosen() and the field order
    // of ToolbarChoice.
    const bool ticks[] = {current.speedPanel, current.speedBar, current.colourPanel};
    const char* names[] = {"Standart Werkzeugleiste (Öffnen,...)", "Zeichenwerkzeugleiste", "Farbpalette"};
    for (int i = 0; i < 3; ++i) {
        auto* item = new QListWidgetItem(QString::fromUtf8(names[i]), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
    }
    column->addWidget(list_);
    column->addWidget(OkCancelButtons(*this, "A&bbrechen"));
}

ToolbarChoice TConfigBars::Chosen() const
{
    auto ticked = [this](int row) { return list_->item(row)->checkState() == Qt::Checked; };
    // The braces fill ToolbarChoice in field order: speedPanel, speedBar, colourPanel.
    return {ticked(0), ticked(1), ticked(2)};
}

} // namespace tapetra
