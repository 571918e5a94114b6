// TAddTextForm "Text hinzufügen": the text to add, its font (the font
// dialog), its colour (a colour button beside the font button, since the
// platform's font dialog has none) and the alignment of its lines, with a
// preview of the first line as it will be placed.
#pragma once

#include "document/editor_window.h"
#include "document/text_choice.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace tapetra {

class TAddTextForm : public QDialog {
    Q_OBJECT
public:
    TAddTextForm(const TextChoice& start, TextColour& colours, QWidget* parent = nullptr);
    TextChoice Chosen() const;

    // The font dialog; on OK the label and the preview follow.
    void SelFontClick();
    // The colour dialog from the foreground colour; on OK it becomes the
    // foreground colour.
    void ColourClick();
    void TxtMemoChange();

private:
    void showFont();

    TextColour& colours_;
    TextFont font_;
    QLineEdit* fntLabel_;
    QRadioButton *leftb_, *zentr_, *rightb_;
    QPlainTextEdit* txtMemo_;
    QWidget* preview_;
};

} // namespace tapetra
