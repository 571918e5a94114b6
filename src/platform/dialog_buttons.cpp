/*
 * Builds a modal dialog's OK and cancel button row, names both buttons and connects the box's
 * signals to the dialog's accept and reject.
 */
#include "dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace tapetra {

QDialogButtonBox* OkCancelButtons(QDialog& dialog, const QString& cancelText)
{
    // Created without a parent; whichever layout or widget the caller adds it to takes ownership.
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("OKBtn");
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(cancelText, QDialogButtonBox::RejectRole);
    cancel->setObjectName("CancelBtn");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

} // namespace tapetra
