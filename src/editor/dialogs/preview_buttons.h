// The button row of the dialogs that try their values on the picture:
// "&Vorschau" (PreviewBtn), "&Zurücksetzen" (ResetBtn), "&OK" (OKBtn,
// default, accepts) and "A&bbrechen" (CancelBtn, rejects).
#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace tapetra {

QWidget* PreviewButtons(QDialog& dialog, std::function<void()> preview, std::function<void()> reset);

} // namespace tapetra
