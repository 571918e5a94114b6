/*
 * Builds a row of four buttons: preview and reset on the left, OK and Cancel pushed right by a
 * stretch. The buttons are wired to the caller's callbacks and to the dialog's accept and reject.
 * The row has no parent until the caller puts it in a layout.
 */
#include "preview_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace tapetra {

QWidget* PreviewButtons(QDialog& dialog, std::function<void()> preview, std::function<void()> reset)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto add = [&](const char* name, const char* text) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        // With autoDefault left on, a focused preview or reset button would take Enter instead of
        // OK.
        b->setAutoDefault(false);
        layout->addWidget(b);
        return b;
    };
    QPushButton* previewBtn = add("PreviewBtn", "&Vorschau");
    QPushButton* resetBtn = add("ResetBtn", "&Zurücksetzen");
    layout->addStretch(1);
    QPushButton* ok = add("OKBtn", "&OK");
    ok->setDefault(true);
    QPushButton* cancel = add("CancelBtn", "A&bbrechen");
    // The dialog is the connection context, so the connections end when it is destroyed. Each
    // callback is moved into its lambda.
    QObject::connect(previewBtn, &QPushButton::clicked, &dialog, [preview = std::move(preview)] { preview(); });
    QObject::connect(resetBtn, &QPushButton::clicked, &dialog, [reset = std::move(reset)] { reset(); });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return row;
}

} // namespace tapetra
