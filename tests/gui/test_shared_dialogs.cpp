// The dialogs the wizard and the editor share, on Qt's offscreen platform:
// the size dialog's coupled edits and remembered check boxes, the depth list,
// and the buttons of "Farbtiefe verkleinern..." following the palette.
#include "dialogs/depth_change_form.h"
#include "dialogs/depth_down_form.h"
#include "dialogs/resize_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace tapetra;

namespace {

// Finds a named child widget of the given type. A missing widget counts as a non-fatal failure
// that names it, and the helper then returns null, so callers that go on to use the widget guard
// it with ASSERT_TRUE first.
template <class T>
T* Child(QWidget& parent, const char* name)
{
    T* w = parent.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A 300 x 200 picture at 24 bits. Each spin box rescales the other by that 3:2 ratio, and the
// results are truncated.
TEST(ResizeForm, EditsAreCoupledWithoutFeedback)
{
    MemorySettings settings;
    TResizeForm form(300, 200, 24, settings);
    EXPECT_EQ(form.windowTitle(), "Größe verändern");
    auto* breit = Child<QSpinBox>(form, "BreitEdit");
    auto* hoch = Child<QSpinBox>(form, "HochEdit");
    ASSERT_TRUE(breit && hoch);
    EXPECT_EQ(breit->value(), 300);
    EXPECT_EQ(hoch->value(), 200);
    breit->setValue(100);
    // 100 · 200 / 300 = 66.67 truncates to 66.
    EXPECT_EQ(hoch->value(), 66);
    EXPECT_EQ(breit->value(), 100); // 66 · 300 / 200 = 99 must not come back
    hoch->setValue(101);
    // 101 · 300 / 200 = 151.5 truncates to 151, and the height keeps the 101 that was typed.
    EXPECT_EQ(breit->value(), 151);
    const ResizeChoice c = form.Choice();
    EXPECT_EQ(c.width, 151);
    EXPECT_EQ(c.height, 101);
    // Interpolation starts checked for a 24-bit picture.
    EXPECT_TRUE(c.interpolate);
}

// The two check boxes are stored in the shared MemorySettings only when the dialog is accepted;
// later forms built on the same settings read them back.
TEST(ResizeForm, CheckBoxesAreRememberedOnOk)
{
    MemorySettings settings;
    {
        TResizeForm form(300, 200, 24, settings);
        auto* sverh = Child<QCheckBox>(form, "SverhCheck");
        auto* interpol = Child<QCheckBox>(form, "InterpolCheck");
        ASSERT_TRUE(sverh && interpol);
        EXPECT_TRUE(sverh->isChecked());
        EXPECT_TRUE(interpol->isChecked());
        sverh->setChecked(false);
        interpol->setChecked(false);
        Child<QSpinBox>(form, "BreitEdit")->setValue(50);
        // With SverhCheck off the edits are no longer coupled, so the height stays 200.
        EXPECT_EQ(Child<QSpinBox>(form, "HochEdit")->value(), 200);
        // Accepting is what writes both boxes into settings; the form then goes out of scope
        // before the next one reads them.
        form.accept();
    }
    TResizeForm again(300, 200, 24, settings);
    EXPECT_FALSE(Child<QCheckBox>(again, "SverhCheck")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(again, "InterpolCheck")->isChecked());
    EXPECT_FALSE(again.Choice().interpolate);
    // Checking the box applies the width rule at once.
    Child<QSpinBox>(again, "BreitEdit")->setValue(150);
    Child<QCheckBox>(again, "SverhCheck")->setChecked(true);
    // 150 · 200 / 300 = 100, applied as soon as the box is checked again.
    EXPECT_EQ(Child<QSpinBox>(again, "HochEdit")->value(), 100);

    // Cancel keeps what was stored.
    TResizeForm cancelled(300, 200, 24, settings);
    Child<QCheckBox>(cancelled, "SverhCheck")->setChecked(true);
    // Rejecting stores nothing, so the unchecked state saved by the first form is still in place.
    cancelled.reject();
    TResizeForm third(300, 200, 24, settings);
    EXPECT_FALSE(Child<QCheckBox>(third, "SverhCheck")->isChecked());
}

TEST(ResizeForm, InterpolationDisabledForPalettePictures)
{
    MemorySettings settings;
    // An 8-bit picture has a palette, so the interpolation box is disabled and Choice reports no
    // interpolation.
    TResizeForm form(10, 10, 8, settings);
    auto* interpol = Child<QCheckBox>(form, "InterpolCheck");
    ASSERT_TRUE(interpol);
    EXPECT_FALSE(interpol->isEnabled());
    EXPECT_FALSE(form.Choice().interpolate);
}

TEST(DepthChangeForm, PreselectsThePicturesDepth)
{
    // Each colour depth and the combo-box row it should select: the four rows are 1, 4, 8 and 24
    // bits, in that order.
    const struct {
        int bits, index;
    } cases[] = {{1, 0}, {4, 1}, {8, 2}, {24, 3}};
    for (const auto& c : cases) {
        TDepthChangeForm form(c.bits);
        EXPECT_EQ(form.windowTitle(), "Anzahl der Farben ändern");
        auto* box = Child<QComboBox>(form, "ColorBox");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->count(), 4);
        EXPECT_EQ(box->currentIndex(), c.index) << c.bits;
        EXPECT_EQ(form.ChosenBits(), c.bits);
    }
    TDepthChangeForm form(24);
    // Row 1 maps back to 4 bits, whatever depth the form was opened with.
    Child<QComboBox>(form, "ColorBox")->setCurrentIndex(1);
    EXPECT_EQ(form.ChosenBits(), 4);
}

TEST(DepthDownForm, EnablingFollowsDepthAndPalette)
{
    // At 1 bit there is nothing to choose: every palette and dither option is disabled and
    // Floyd–Steinberg stays checked.
    TDepthDownForm one(1);
    EXPECT_EQ(one.windowTitle(), "Farbtiefe verkleinern...");
    EXPECT_FALSE(Child<QRadioButton>(one, "OptPalCheck")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(one, "StdPalCheck")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(one, "DitherCheck")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(one, "WinColCheck")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(one, "FSErrCheck")->isChecked());

    TDepthDownForm four(4);
    EXPECT_TRUE(Child<QRadioButton>(four, "StdPalCheck")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(four, "DitherCheck")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(four, "WinColCheck")->isEnabled());

    // At 8 bits the optimised palette starts checked, and the Windows-colours box is enabled and
    // checked.
    TDepthDownForm eight(8);
    auto* stdPal = Child<QRadioButton>(eight, "StdPalCheck");
    auto* optPal = Child<QRadioButton>(eight, "OptPalCheck");
    auto* dither = Child<QRadioButton>(eight, "DitherCheck");
    auto* fsErr = Child<QRadioButton>(eight, "FSErrCheck");
    auto* winCol = Child<QCheckBox>(eight, "WinColCheck");
    ASSERT_TRUE(stdPal && optPal && dither && fsErr && winCol);
    EXPECT_TRUE(optPal->isChecked());
    EXPECT_FALSE(dither->isEnabled());
    EXPECT_TRUE(winCol->isEnabled());
    EXPECT_TRUE(winCol->isChecked());

    // Picking the standard palette enables ordered dithering and disables the Windows-colours box.
    stdPal->click();
    EXPECT_TRUE(dither->isEnabled());
    EXPECT_FALSE(winCol->isEnabled());
    dither->click();
    EXPECT_TRUE(dither->isChecked());
    DepthDownSettings s = eight.Settings();
    EXPECT_EQ(s.method, DepthMethod::Ordered);
    EXPECT_FALSE(s.optimized);
    // The box is still checked but disabled, and Settings reports it as false.
    EXPECT_FALSE(s.windowsColours);

    // Back to the optimised palette: the dithering gives way to Floyd–Steinberg.
    optPal->click();
    // Ordered dithering gives way to Floyd–Steinberg, which becomes checked in its place.
    EXPECT_FALSE(dither->isEnabled());
    EXPECT_TRUE(fsErr->isChecked());
    // This click unchecks the Windows-colours box, which was still checked.
    winCol->click();
    s = eight.Settings();
    EXPECT_EQ(s.method, DepthMethod::FloydSteinberg);
    EXPECT_TRUE(s.optimized);
    EXPECT_FALSE(s.windowsColours);
    EXPECT_EQ(s.depth, 8);
}

} // namespace

int main(int argc, char** argv)
{
    // Forces the offscreen platform unless the caller chose one, so the tests run without a
    // display. QApplication must exist before any widget is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
