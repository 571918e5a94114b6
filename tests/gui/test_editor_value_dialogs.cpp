// The colour menu's value dialogs in the editor window, driven as a user
// would: "&Vorschau" shows the values on the picture, "&Zurücksetzen" puts
// the controls back, "A&bbrechen" restores the picture without an undo
// step, OK leaves the catalogue's result as one undo step.
#include "editor/dialogs/value_form.h"
#include "editor/main_form.h"
#include "operations/hsl.h"
#include "operations/operation_catalogue.h"
#include "support/modal.h"
#include "support/picture_copies.h"
#include "support/recording_messages.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Fixture for the dialog tests: a shown editor window holding the picture "bild", built from
// `original`; `messages` is declared first, so it is constructed before the window and destroyed
// after it.
struct Editor {
    Editor()
    {
        // Removing the "Pinselwerk" settings group before the window is built lets each dialog
        // start from its defaults. Otherwise it would start from values an earlier test left
        // behind; the brightness dialog, for example, reopens with the values of its last OK.
        QSettings().remove("Pinselwerk");
        window = std::make_unique<TDIBMainForm>(nullptr);
        window->resize(900, 600);
        window->show();
        QApplication::processEvents();
        // The frame gets DeepCopy(original), while the tests compare the frame's pixels against
        // `original`, which must keep the unedited picture.
        window->Shell().NewWindow(DeepCopy(original), "bild");
    }
    ~Editor()
    {
        // Events pending from the window's teardown are handled here, inside this test, rather
        // than during the next one.
        window.reset();
        QApplication::processEvents();
    }
    TMDIChild& frame() { return window->Shell().Frame(); }
    RecordingMessages messages;
    // A 40 x 30 noise picture that every test in this file edits and compares against.
    TDib original = NoisePicture(40, 30, 21);
    std::unique_ptr<TDIBMainForm> window;
};

// Builds the expected picture by applying the operation texts to a copy in list order, through the
// same parser and runner the catalogue uses. A text that fails to parse fails the test and reports
// the parser's error.
TDib CatalogueResult(const TDib& picture, const std::vector<std::string>& texts)
{
    TDib out = DeepCopy(picture);
    for (const std::string& t : texts) {
        OpCall call;
        std::string error;
        EXPECT_TRUE(ParseOperation(t, call, error)) << error;
        RunOperation(call, out, OpContext{});
    }
    return out;
}

} // namespace

TEST(EditorValueDialogs, PreviewResetCancelAndOkOfBrightnessContrastSaturation)
{
    Editor e;
    const TDib expected = CatalogueResult(e.original, {"Helligkeit=-40", "Kontrast=150", "Saettigung=30"});
    bool previewShown = false, resetKeptPicture = false;
    // The handler is registered before the trigger, because trigger() blocks until the modal
    // dialog closes; the handler drives the dialog and closes it.
    WhenModal([&](QWidget* dialog) {
        ASSERT_NE(qobject_cast<TValueForm*>(dialog), nullptr);
        EXPECT_EQ(dialog->objectName(), "THKForm");
        EXPECT_EQ(dialog->windowTitle(), "Helligkeit, Kontrast und Sättigung");
        auto* t1 = dialog->findChild<QSlider*>("TrackBar1");
        auto* t2 = dialog->findChild<QSlider*>("TrackBar2");
        auto* t3 = dialog->findChild<QSlider*>("TrackBar3");
        ASSERT_TRUE(t1 && t2 && t3);
        // Track bar 2 rests at 100, which the reset below restores, while bars 1 and 3 rest at 0.
        EXPECT_EQ(t1->minimum(), -127);
        EXPECT_EQ(t2->value(), 100);
        t1->setValue(-40);
        t2->setValue(150);
        t3->setValue(30);
        // Moving the track bars changes nothing by itself.
        EXPECT_EQ(PixelBytes(e.frame().Dib), PixelBytes(e.original));
        ClickButton(dialog, "VschauBitBtn4");
        // The preview must equal the catalogue result of all three values together, in the order
        // brightness list gives them.
        previewShown = PixelBytes(e.frame().Dib) == PixelBytes(expected);
        ClickButton(dialog, "BacksetBitBtn3");
        EXPECT_EQ(t1->value(), 0);
        EXPECT_EQ(t2->value(), 100);
        EXPECT_EQ(t3->value(), 0);
        // Reset returns the controls to their resting values but leaves the previewed pixels in
        // place.
        resetKeptPicture = PixelBytes(e.frame().Dib) == PixelBytes(expected);
        ClickButton(dialog, "CancelBitBtn2");
    });
    e.window->Action("HelligkeitundKontrast1")->trigger();
    EXPECT_TRUE(previewShown);
    EXPECT_TRUE(resetKeptPicture);
    // After a preview, cancel puts the original pixels back and records no undo step.
    EXPECT_EQ(PixelBytes(e.frame().Dib), PixelBytes(e.original));
    EXPECT_EQ(e.frame().UndoCount(), 0);

    WhenModal([&](QWidget* dialog) {
        dialog->findChild<QSlider*>("TrackBar1")->setValue(-40);
        dialog->findChild<QSlider*>("TrackBar2")->setValue(150);
        dialog->findChild<QSlider*>("TrackBar3")->setValue(30);
        ClickButton(dialog, "VschauBitBtn4");
        ClickButton(dialog, "OkBitBtn1");
    });
    e.window->Action("HelligkeitundKontrast1")->trigger();
    EXPECT_EQ(PixelBytes(e.frame().Dib), PixelBytes(expected));
    // OK after a preview leaves exactly one undo step, not one for the preview and another for OK.
    EXPECT_EQ(e.frame().UndoCount(), 1);
    // The next run starts with the values of the last OK.
    int start = 0;
    WhenModal([&](QWidget* dialog) {
        start = dialog->findChild<QSlider*>("TrackBar2")->value();
        ClickButton(dialog, "CancelBitBtn2");
    });
    e.window->Action("HelligkeitundKontrast1")->trigger();
    // The dialog remembers 150 from the last OK; the cancel that follows adds no undo step.
    EXPECT_EQ(start, 150);
    EXPECT_EQ(e.frame().UndoCount(), 1);
}

TEST(EditorValueDialogs, GammaColorizeAndPosterize)
{
    Editor e;
    WhenModal([](QWidget* dialog) {
        auto* gamma = dialog->findChild<QDoubleSpinBox*>("GammaEdit");
        ASSERT_NE(gamma, nullptr);
        // Gamma starts at 1.8; OK without a preview applies the value on its own.
        EXPECT_DOUBLE_EQ(gamma->value(), 1.8);
        gamma->setValue(0.6);
        ClickButton(dialog, "OkBitBtn1");
    });
    e.window->Action("GammaKorrektion1")->trigger();
    EXPECT_EQ(PixelBytes(e.frame().Dib), PixelBytes(CatalogueResult(e.original, {"Gamma=0.6"})));

    // The swatch follows the track bars: HSLtoRGB(hue, saturation, 128).
    const TDib before = DeepCopy(e.frame().Dib);
    COLORREF swatch = 0;
    WhenModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TValueForm*>(dialog);
        ASSERT_NE(form, nullptr);
        form->findChild<QSlider*>("TrackBar1")->setValue(40);
        form->findChild<QSlider*>("TrackBar2")->setValue(220);
        // The swatch is read while the dialog is still open, right after the two track bars move.
        swatch = form->SwatchColour();
        ClickButton(dialog, "OkBitBtn1");
    });
    e.window->Action("Colorieren1")->trigger();
    const Rgb c = HSLtoRGB(40, 220, 128);
    EXPECT_EQ(swatch, RGB(c.r, c.g, c.b));
    // The expectation starts from `before`, the gamma-corrected picture, because each dialog works
    // on the frame's current picture.
    EXPECT_EQ(PixelBytes(e.frame().Dib), PixelBytes(CatalogueResult(before, {"Colorize=40,220"})));

    // "Tiefe beschränken...": 3 bits kept, 5 cleared.
    const TDib coloured = DeepCopy(e.frame().Dib);
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Tiefe beschränken...");
        auto* edit = dialog->findChild<QSpinBox*>("PosterEdit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->value(), 4);
        EXPECT_EQ(edit->maximum(), 7);
        // This dialog has no preview button, and its OK button is named "BitBtn1" rather than
        // "OkBitBtn1".
        EXPECT_EQ(dialog->findChild<QAbstractButton*>("VschauBitBtn4"), nullptr);
        edit->setValue(3);
        ClickButton(dialog, "BitBtn1");
    });
    e.window->Action("Tiefebeschrnken1")->trigger();
    // Keeping 3 of 8 bits reaches the catalogue as the number of bits cleared: 8 − 3 = 5.
    EXPECT_EQ(PixelBytes(e.frame().Dib), PixelBytes(CatalogueResult(coloured, {"DibPoster=5"})));
    // Three OKs (gamma, colorize, posterize) leave three undo steps.
    EXPECT_EQ(e.frame().UndoCount(), 3);
}
