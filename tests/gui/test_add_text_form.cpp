// The text dialog "Text hinzufügen" (Qt offscreen): it starts from the
// stored choices, returns what the user set, and its colour button sets the
// editor's foreground colour.
#include "editor/add_text_form.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QApplication>
#include <gtest/gtest.h>

using namespace tapetra;

namespace {

struct Colours : TextColour {
    COLORREF value = RGB(1, 2, 3);
    COLORREF Foreground() const override { return value; }
    void SetForeground(COLORREF c) override { value = c; }
};

} // namespace

TEST(AddTextForm, StartsFromTheChoiceAndReturnsWhatWasSet)
{
    TextChoice start;
    start.lines = {"eins", "zwei"};
    start.align = TextAlign::Center;
    Colours colours;
    TAddTextForm form(start, colours);
    EXPECT_EQ(form.windowTitle(), "Text hinzufügen");
    EXPECT_EQ(form.findChild<QLineEdit*>("FntLabel")->text(), "Liberation Serif ; Größe:16");
    EXPECT_TRUE(form.findChild<QRadioButton*>("Zentr")->isChecked());
    EXPECT_EQ(form.Chosen(), start);

    form.findChild<QPlainTextEdit*>("TxtMemo")->setPlainText("Hallo\nWelt");
    form.findChild<QRadioButton*>("Rightb")->setChecked(true);
    const TextChoice got = form.Chosen();
    EXPECT_EQ(got.lines, (std::vector<std::string>{"Hallo", "Welt"}));
    EXPECT_EQ(got.align, TextAlign::Right);
    form.findChild<QPlainTextEdit*>("TxtMemo")->setPlainText("");
    EXPECT_TRUE(form.Chosen().lines.empty());
}

TEST(AddTextForm, TheColourButtonSetsTheForegroundColour)
{
    Colours colours;
    const TextChoice start;
    TAddTextForm form(start, colours);
    // Answer the colour dialog with a colour of our own.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QColorDialog*>(w)) {
                dialog->setCurrentColor(QColor(200, 10, 20));
                dialog->accept();
            }
    });
    form.ColourClick();
    EXPECT_EQ(colours.value, RGB(200, 10, 20));
}
