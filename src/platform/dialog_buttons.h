#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;

namespace tapetra {

// The OK button ("OKBtn", default) and the cancel button ("CancelBtn", with
// the dialog's own text) of a modal dialog, wired to accept and reject.
QDialogButtonBox* OkCancelButtons(QDialog& dialog, const QString& cancelText);

} // namespace tapetra
