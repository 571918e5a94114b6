// The geometry and effect dialogs of the editor window on the offscreen platform: their
// controls and defaults, what they remember, "&Vorschau" and cancel leaving
// the picture as it was, and OK giving the catalogue operation's result with
// one undo step.
#include "document/undo_store.h"
#include "editor/main_form.h"
#include "operations/operation_catalogue.h"
#include "platform/qt_printer.h"
#include "support/modal.h"
#include "support/pictures.h"
#include "support/recording_messages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Holds one editor window with a PDF printer of 4000 × 6000 device units at 600 dpi; messages is
// declared first, so it is built before the window and outlives it.
struct Editor {
    Editor()
    {
        PrinterQuantities q;
        q.PageWidth = q.PhysW = 4000;
        q.PageHeight = q.PhysH = 6000;
        q.dpiX = q.dpiY = 600;
        printer = QtPrinter::ForPdf({}, q);
        window = std::make_unique<TDIBMainForm>(printer.get());
        window->resize(900, 600);
        window->show();
        QApplication::processEvents();
    }
    ~Editor()
    {
        // The window is destroyed explicitly and pending events are processed while the printer
        // still exists, since the members would otherwise go in reverse order without that event
        // pass.
        window.reset();
        QApplication::processEvents();
    }
    TMDIChild& frame() { return window->Shell().Frame(); }
    // Each load opens a new picture window named "bild", which becomes the current frame, so
    // UndoCount counts from 0 again for it.
    void load(TDib picture) { window->Shell().NewWindow(std::move(picture), "bild"); }
    // Runs the menu item while `act` drives its dialog.
    void run(const char* item, std::function<void(QWidget*)> act)
    {
        // The handler must be armed before the trigger, because the menu action runs its dialog
        // modally and returns only after the dialog has closed.
        WhenModal(std::move(act));
        window->Action(item)->trigger();
    }

    RecordingMessages messages;
    std::unique_ptr<QtPrinter> printer;
    std::unique_ptr<TDIBMainForm> window;
};

template <typename T>
T* Find(QWidget* dialog, const char* name)
{
    // A missing control adds a failure naming it, but the null pointer is still returned to the
    // caller.
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TDib Expected(const TDib& picture, const std::string& text, COLORREF background)
{
    // Builds the expected picture by parsing the operation text and running it on a copy with the
    // given background; a parse failure prints the parser's error message.
    OpCall call;
    std::string error;
    EXPECT_TRUE(ParseOperation(text, call, error)) << error;
    TDib copy = MakeDIBCopy(picture);
    OpContext context;
    context.background = background;
    RunOperation(call, copy, context);
    return copy;
}

bool Same(const TDib& a, const TDib& b)
{
    // Compares sizes first, then every pixel through getpixel; the bit depth and palette are not
    // compared.
    if (DibWidth(a) != DibWidth(b) || DibHeight(a) != DibHeight(b))
        return false;
    for (int y = 0; y < DibHeight(a); ++y)
        for (int x = 0; x < DibWidth(a); ++x)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return false;
    return true;
}

} // namespace

TEST(GeometryDialogs, RotationChoosesTheTurnAndRemembersItsButtons)
{
    Editor e;
    e.load(PositionPicture(40, 30));
    const TDib before = MakeDIBCopy(e.frame().Dib);
    e.run("Rotieren1", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Bild rotieren...");
        // Defaults: rotate left, free angle of 45 degrees, and interpolation offered for this
        // picture.
        EXPECT_TRUE(Find<QRadioButton>(d, "RotLeftCheck")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(d, "FreiGradCheck")->isChecked());
        EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>(d, "GradEdit")->value(), 45.0);
        EXPECT_TRUE(Find<QCheckBox>(d, "InterpolCheck")->isEnabled());
        Find<QRadioButton>(d, "RotRightCheck")->setChecked(true);
        Find<QRadioButton>(d, "Grad270Check")->setChecked(true);
        ClickButton(d, "OKBtn");
    });
    // 270 to the right is a quarter turn to the left.
    EXPECT_TRUE(Same(e.frame().Dib, Expected(before, "RotLeft", 0)));
    // OK adds exactly one undo step for the turn.
    EXPECT_EQ(e.frame().UndoCount(), 1);

    // The buttons come back; cancelling changes nothing. On an 8-bit picture
    // the interpolation is off.
    e.load(MakePicture(10, 6, 8, [](int x, int y) { return static_cast<std::uint32_t>(x + 10 * y); }));
    const TDib eight = MakeDIBCopy(e.frame().Dib);
    e.run("Rotieren1", [](QWidget* d) {
        EXPECT_TRUE(Find<QRadioButton>(d, "RotRightCheck")->isChecked());
        EXPECT_TRUE(Find<QRadioButton>(d, "Grad270Check")->isChecked());
        // For the 8-bit picture the interpolation box is disabled, while the buttons chosen last
        // time are restored.
        EXPECT_FALSE(Find<QCheckBox>(d, "InterpolCheck")->isEnabled());
        ClickButton(d, "CancelBtn");
    });
    EXPECT_TRUE(Same(e.frame().Dib, eight));
    // Cancel leaves both the picture and the undo count of this new window unchanged.
    EXPECT_EQ(e.frame().UndoCount(), 0);
}

TEST(GeometryDialogs, SymmetricBordersFollowOneField)
{
    Editor e;
    e.load(PositionPicture(40, 30));
    const TDib before = MakeDIBCopy(e.frame().Dib);
    e.run("Randhinzufgen1", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Rand hinzufügen");
        EXPECT_FALSE(Find<QCheckBox>(d, "SymCheck")->isChecked());
        // Without the symmetric box, setting Left changes no other field.
        Find<QSpinBox>(d, "LeftEdit")->setValue(2); // alone
        EXPECT_EQ(Find<QSpinBox>(d, "TopEdit")->value(), 0);
        Find<QCheckBox>(d, "SymCheck")->setChecked(true);
        // With the box on, the Top value is copied into all four fields, overwriting the earlier
        // Left of 2.
        Find<QSpinBox>(d, "TopEdit")->setValue(5);
        EXPECT_EQ(Find<QSpinBox>(d, "BottomEdit")->value(), 5);
        EXPECT_EQ(Find<QSpinBox>(d, "LeftEdit")->value(), 5);
        EXPECT_EQ(Find<QSpinBox>(d, "RightEdit")->value(), 5);
        ClickButton(d, "OKBtn");
    });
    // The border uses the second colour, col2; the selection mask grows with the picture, 40 + 5 +
    // 5 = 50 wide.
    EXPECT_TRUE(Same(e.frame().Dib, Expected(before, "AddBorders=5,5,5,5", static_cast<COLORREF>(e.frame().col2))));
    EXPECT_EQ(DibWidth(e.frame().SelDib), 50);
    EXPECT_EQ(e.frame().UndoCount(), 1);
    e.run("Randhinzufgen1", [](QWidget* d) {
        // The symmetric choice is kept for the next opening, while cancel leaves the single undo
        // step from before.
        EXPECT_TRUE(Find<QCheckBox>(d, "SymCheck")->isChecked()); // remembered
        ClickButton(d, "CancelBtn");
    });
    EXPECT_EQ(e.frame().UndoCount(), 1);
}

TEST(GeometryDialogs, CanvasStartsAtThePictureSizeAndCentres)
{
    Editor e;
    e.load(PositionPicture(330, 210));
    const TDib before = MakeDIBCopy(e.frame().Dib);
    e.run("Rahmenvergrern1", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Leinwandgröße ändern");
        // The width and height fields start at the current picture size, 330 × 210, with the left
        // offset 0.
        EXPECT_EQ(Find<QSpinBox>(d, "BreitEdit")->value(), 330);
        EXPECT_EQ(Find<QSpinBox>(d, "HochEdit")->value(), 210);
        EXPECT_TRUE(Find<QLabel>(d, "OldBreitLabel")->text().contains("330"));
        EXPECT_EQ(Find<QSpinBox>(d, "LeftEdit")->value(), 0);
        Find<QSpinBox>(d, "BreitEdit")->setValue(345); // (345 - 330) / 2 = 7.5: 8
        EXPECT_EQ(Find<QSpinBox>(d, "LeftEdit")->value(), 8);
        // Vertical centring off lets Top be set by hand; -4 with a height of 200 below the 210 of
        // the picture is passed as given in "NewCanvas=345,200,8,-4".
        Find<QCheckBox>(d, "ZentVCheck")->setChecked(false);
        Find<QSpinBox>(d, "HochEdit")->setValue(200);
        Find<QSpinBox>(d, "TopEdit")->setValue(-4);
        ClickButton(d, "OKBtn");
    });
    EXPECT_TRUE(
        Same(e.frame().Dib, Expected(before, "NewCanvas=345,200,8,-4", static_cast<COLORREF>(e.frame().col2))));
    EXPECT_EQ(e.frame().UndoCount(), 1);
}

TEST(GeometryDialogs, PerspectivePreviewThenCancelLeavesThePicture)
{
    Editor e;
    e.load(PositionPicture(60, 40));
    const TDib before = MakeDIBCopy(e.frame().Dib);
    bool previewChanged = false;
    e.run("Perspektive1", [&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Perspektive/Schrägstellen");
        auto* number = Find<QSpinBox>(d, "StarkEd2");
        auto* slider = Find<QSlider>(d, "StarkED1");
        // The strength starts at 50, and the number field and slider move together.
        EXPECT_EQ(number->value(), 50);
        number->setValue(-30);
        EXPECT_EQ(slider->value(), -30);
        // The slider changes nothing by itself.
        EXPECT_TRUE(Same(e.frame().Dib, before));
        // Preview changes the picture in the window; reset sets the strength to 0, and cancel must
        // restore the picture with no undo step.
        ClickButton(d, "PreviewBtn");
        previewChanged = !Same(e.frame().Dib, before);
        ClickButton(d, "ResetBtn");
        EXPECT_EQ(slider->value(), 0);
        ClickButton(d, "CancelBtn");
    });
    EXPECT_TRUE(previewChanged);
    EXPECT_TRUE(Same(e.frame().Dib, before));
    EXPECT_EQ(e.frame().UndoCount(), 0);

    e.run("Perspektive1", [&](QWidget* d) {
        Find<QRadioButton>(d, "SkewCheck")->setChecked(true);
        Find<QRadioButton>(d, "VertCheck")->setChecked(true);
        Find<QSpinBox>(d, "StarkEd2")->setValue(35);
        // The preview at 35 is replaced: OK applies only 25 to the original picture, with a single
        // undo step for the two actions.
        ClickButton(d, "PreviewBtn");
        Find<QSpinBox>(d, "StarkEd2")->setValue(25);
        ClickButton(d, "OKBtn");
    });
    EXPECT_TRUE(Same(e.frame().Dib, Expected(before, "Perspektive=25,skew,v", static_cast<COLORREF>(e.frame().col2))));
    EXPECT_EQ(e.frame().UndoCount(), 1);
    e.run("Perspektive1", [&](QWidget* d) {
        // The skew mode and strength 25 are remembered for the next opening.
        EXPECT_TRUE(Find<QRadioButton>(d, "SkewCheck")->isChecked());
        EXPECT_EQ(Find<QSpinBox>(d, "StarkEd2")->value(), 25);
        ClickButton(d, "CancelBtn");
    });
}

TEST(GeometryDialogs, BulgeResetsToItsDefaultAndAppliesOnOk)
{
    Editor e;
    e.load(PositionPicture(50, 30));
    const TDib before = MakeDIBCopy(e.frame().Dib);
    e.run("Wlben1", [&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Wölben");
        auto* strength = Find<QDoubleSpinBox>(d, "StarkED2");
        // The strength starts at 1.4 with both directions chosen, and reset brings back 1.4 after
        // any change.
        EXPECT_DOUBLE_EQ(strength->value(), 1.4);
        EXPECT_TRUE(Find<QRadioButton>(d, "BothCheck")->isChecked());
        strength->setValue(3.0);
        ClickButton(d, "ResetBtn");
        EXPECT_DOUBLE_EQ(strength->value(), 1.4);
        strength->setValue(0.5);
        Find<QRadioButton>(d, "VertCheck")->setChecked(true);
        ClickButton(d, "PreviewBtn");
        ClickButton(d, "OKBtn");
    });
    EXPECT_TRUE(Same(e.frame().Dib, Expected(before, "Woelben=0.5,v", 0)));
    EXPECT_EQ(e.frame().UndoCount(), 1);
    // One undo after OK returns the picture to before the bulge, so the preview left no undo step
    // of its own.
    e.window->Action("Rckgngig1")->trigger();
    EXPECT_TRUE(Same(e.frame().Dib, before));
}

TEST(EffectDialogs, ShadowOffersTheDocumentColoursAndEnablesBlurByDepth)
{
    Editor e;
    e.load(PositionPicture(40, 30));
    // The document's second colour is set so that the default "Hintergrundfarbe" choice shows up
    // as 9,8,7 at the end of the expected shadow call.
    e.frame().setcol2(static_cast<int>(RGB(9, 8, 7)));
    e.window->Shell().Allesauswhlen1Click();
    const TDib before = MakeDIBCopy(e.frame().Dib);
    const int steps = e.frame().UndoCount();
    e.run("Schattenhinzufgen1", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Schatten hinzufügen");
        auto* colour = Find<QComboBox>(d, "ColorBox");
        EXPECT_EQ(colour->currentText(), "Hintergrundfarbe");
        // The colour box offers seven choices; blur is enabled for this picture.
        EXPECT_EQ(colour->count(), 7);
        EXPECT_TRUE(Find<QSpinBox>(d, "BlurEd")->isEnabled());
        Find<QSpinBox>(d, "HorzEd")->setValue(-6);
        ClickButton(d, "OKBtn");
    });
    TDib want = MakeDIBCopy(before);
    OpCall call;
    std::string error;
    // Only the horizontal value was changed to -6; the other numbers are the dialog's defaults as
    // the expected call spells them.
    ASSERT_TRUE(ParseOperation("DrawShadow=-6,5,10,10,9,8,7", call, error)) << error;
    OpContext context;
    // The shadow follows the full-picture selection, so the expected result uses the selection
    // mask rather than a background colour.
    context.mask = &e.frame().SelDib;
    RunOperation(call, want, context);
    EXPECT_TRUE(Same(e.frame().Dib, want));
    // The expected count assumes the undo store holds at most three steps, so it adds one only
    // below that limit.
    EXPECT_EQ(e.frame().UndoCount(), std::min(steps + 1, 3));

    e.load(MakePicture(20, 10, 8, [](int x, int) { return static_cast<std::uint32_t>(x); }));
    e.window->Shell().Allesauswhlen1Click();
    e.run("Schattenhinzufgen1", [](QWidget* d) {
        // On the 8-bit picture both blur and the transparency field are disabled.
        EXPECT_FALSE(Find<QSpinBox>(d, "BlurEd")->isEnabled());
        EXPECT_FALSE(Find<QSpinBox>(d, "TransEd")->isEnabled());
        ClickButton(d, "CancelBtn");
    });
}

TEST(EffectDialogs, ButtonKeepsItsBorderChoiceAndMosaicCancelsCleanly)
{
    // Removing the stored settings makes the first opening show the default solid border
    // regardless of earlier runs.
    QSettings().remove("Pinselwerk/TButtonForm");
    Editor e;
    e.load(PositionPicture(40, 30));
    e.window->Shell().Allesauswhlen1Click();
    e.run("Druckknopferstellen1", [](QWidget* d) {
        EXPECT_TRUE(Find<QRadioButton>(d, "SolidCheck")->isChecked());
        Find<QRadioButton>(d, "TransCheck")->setChecked(true);
        ClickButton(d, "OKBtn");
    });
    e.run("Druckknopferstellen1", [](QWidget* d) {
        // The transparent choice made with OK is remembered for the next opening, even when that
        // opening is cancelled.
        EXPECT_TRUE(Find<QRadioButton>(d, "TransCheck")->isChecked());
        ClickButton(d, "CancelBtn");
    });
    e.window->Shell().Nichtauswhlen1Click();
    // The reference picture is taken after the button effect and with the selection removed, so
    // the mosaic runs on the whole picture.
    const TDib before = MakeDIBCopy(e.frame().Dib);
    const int steps = e.frame().UndoCount();
    e.run("MosaikEffekt1", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Mosaik Effekt...");
        Find<QSpinBox>(d, "BreitEd")->setValue(7);
        ClickButton(d, "CancelBtn");
    });
    EXPECT_TRUE(Same(e.frame().Dib, before));
    EXPECT_EQ(e.frame().UndoCount(), steps);
    e.run("MosaikEffekt1", [](QWidget* d) {
        // The width returns to its default of 4 after the cancelled 7, and the expected call uses
        // 4 for width and 6 for height.
        EXPECT_EQ(Find<QSpinBox>(d, "BreitEd")->value(), 4); // remembers nothing
        Find<QSpinBox>(d, "HochEd")->setValue(6);
        ClickButton(d, "OKBtn");
    });
    EXPECT_TRUE(Same(e.frame().Dib, Expected(before, "MosaikEffekt=4,6", 0)));
}

// "&Größe ändern..." opens the size dialog shared with the wizard; OK gives
// the catalogue's Resize of the chosen size with one undo step and a mask of
// the new size, cancel changes nothing.
TEST(GeometryDialogs, ResizeUsesTheSharedSizeDialog)
{
    Editor e;
    e.load(PositionPicture(40, 30));
    const TDib before = MakeDIBCopy(e.frame().Dib);
    e.run("Grendern1", [](QWidget* d) {
        // The shared dialog starts at the picture's own size, 40 × 30.
        EXPECT_EQ(Find<QSpinBox>(d, "BreitEdit")->value(), 40);
        EXPECT_EQ(Find<QSpinBox>(d, "HochEdit")->value(), 30);
        ClickButton(d, "CancelBtn");
    });
    EXPECT_TRUE(Same(e.frame().Dib, before));
    EXPECT_EQ(e.frame().UndoCount(), 0);
    e.run("Grendern1", [](QWidget* d) {
        // With both boxes cleared the height can be set apart from the width, and the expected
        // call is Resize=80,45,0.
        Find<QCheckBox>(d, "SverhCheck")->setChecked(false);
        Find<QCheckBox>(d, "InterpolCheck")->setChecked(false);
        Find<QSpinBox>(d, "BreitEdit")->setValue(80);
        Find<QSpinBox>(d, "HochEdit")->setValue(45);
        ClickButton(d, "OKBtn");
    });
    EXPECT_TRUE(Same(e.frame().Dib, Expected(before, "Resize=80,45,0", 0)));
    // The selection mask takes the new size, 80 × 45, together with the picture.
    EXPECT_EQ(DibWidth(e.frame().SelDib), 80);
    EXPECT_EQ(DibHeight(e.frame().SelDib), 45);
    EXPECT_EQ(e.frame().UndoCount(), 1);
}
