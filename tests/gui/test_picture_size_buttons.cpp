// "Größe..." and "Farben..." on the wizard's load tab, through their dialogs:
// the picture is resized or changed in depth, the facts show it, the poster
// width stays; a cancelled dialog changes nothing.
#include "platform/qt_printer.h"
#include "raster/files/program_files.h"
#include "raster/picture/rastra.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/recording_messages.h"
#include "wizard/main_form.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

struct LoadTab {
    // No start picture is copied here, so the window starts without one; the picture is then
    // replaced by a blank 300 x 200 picture with 24 bits per pixel.
    LoadTab()
    {
        SetProgramDirectory(dir.path());
        WizardOptions options;
        options.printer = QtPrinter::ForPdf({}, *NamedPaper("A4", 300, 5));
        window = std::make_unique<TMainForm>(std::move(options));
        TDib picture;
        newdib(picture, 300, 200, 24, nullptr, 0);
        window->Layout().Picture = std::move(picture);
        // Clearing the messages lets each test check only what its own clicks showed.
        messages.shown.clear(); // the missing start picture's message
    }
    ~LoadTab()
    {
        messages.answers.push_back(MsgAnswer::Ok);
        window.reset();
    }
    // Both helpers look the control up by its object name.
    QString text(const char* label) const { return window->findChild<QLabel*>(label)->text(); }
    void click(const char* button) const { window->findChild<QPushButton*>(button)->click(); }

    TempDir dir;
    RecordingMessages messages;
    std::unique_ptr<TMainForm> window;
};

TEST(LoadTabButtons, SizeDialogResizesThePictureWithItsAspect)
{
    LoadTab tab;
    const double posterWidth = tab.window->findChild<QDoubleSpinBox*>("BreitEd")->value();
    // WhenModal is set before the click, because the click does not return until the dialog
    // closes; the action runs once the dialog is shown.
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "ResizeForm");
        dialog->findChild<QSpinBox*>("BreitEdit")->setValue(150);
        ClickButton(dialog, "OKBtn");
    });
    tab.click("GroesseBtn");
    const TDib& pic = tab.window->Layout().Picture;
    // 150 wide keeps the 300 x 200 aspect, so the height becomes 100.
    EXPECT_EQ(DibWidth(pic), 150);
    EXPECT_EQ(DibHeight(pic), 100);
    EXPECT_EQ(tab.text("Breit"), "150");
    EXPECT_EQ(tab.text("Hoch"), "100");
    // Resizing the picture leaves the poster's width as it was.
    EXPECT_EQ(tab.window->findChild<QDoubleSpinBox*>("BreitEd")->value(), posterWidth);
    EXPECT_TRUE(tab.messages.shown.empty());
}

TEST(LoadTabButtons, CancelledDialogsChangeNothing)
{
    LoadTab tab;
    WhenModal([](QWidget* dialog) {
        dialog->findChild<QSpinBox*>("BreitEdit")->setValue(30);
        ClickButton(dialog, "CancelBtn");
    });
    tab.click("GroesseBtn");
    // The width typed before Cancel is not applied: the picture is still 300 wide.
    EXPECT_EQ(DibWidth(tab.window->Layout().Picture), 300);

    WhenModal([](QWidget* dialog) {
        dialog->findChild<QComboBox*>("ColorBox")->setCurrentIndex(0);
        ClickButton(dialog, "CancelBtn");
    });
    tab.click("FarbenBtn");
    // The depth is still 24 bits after Cancel.
    EXPECT_EQ(DibBitCount(tab.window->Layout().Picture), 24);
}

TEST(LoadTabButtons, ColoursLowerThroughTheDepthDialogAndRaise)
{
    LoadTab tab;
    // Lowering the depth opens a second dialog, DepthDownForm, after the first closes.
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "DepthChangeForm");
        dialog->findChild<QComboBox*>("ColorBox")->setCurrentIndex(2);
        // The second dialog opens once this one has closed.
        WhenModal([](QWidget* down) {
            EXPECT_EQ(down->objectName(), "DepthDownForm");
            down->findChild<QRadioButton*>("StdPalCheck")->click();
            down->findChild<QRadioButton*>("DitherCheck")->click();
            ClickButton(down, "OKBtn");
        });
        ClickButton(dialog, "OKBtn");
    });
    tab.click("FarbenBtn");
    EXPECT_EQ(DibBitCount(tab.window->Layout().Picture), 8);
    // Tief shows the number of colours: 2^8 = 256.
    EXPECT_EQ(tab.text("Tief"), "256");

    WhenModal([](QWidget* dialog) {
        dialog->findChild<QComboBox*>("ColorBox")->setCurrentIndex(3);
        ClickButton(dialog, "OKBtn");
    });
    tab.click("FarbenBtn");
    EXPECT_EQ(DibBitCount(tab.window->Layout().Picture), 24);
    // Raising the depth opens no second dialog; 2^24 = 16777216 colours.
    EXPECT_EQ(tab.text("Tief"), "16777216");
}

} // namespace
