// tapetra-cli edit answers the colour menu's value dialogs from the menu
// command's values, written as `apply` writes the operations' values: the
// same pixels as `apply`, one undo step.
#include "raster/files/dibfile.h"
#include "support/cli_edit.h"
#include "support/cli_run.h"
#include "support/codec_pictures.h"
#include "support/files.h"

#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

// Each case is a fresh edit run that writes its picture to menu.bmp, checked against a separate
// `apply` run on in.bmp. A failing case is named by the menu line in SCOPED_TRACE.
TEST(CliColourDialogs, MenuValuesGiveTheSamePixelsAsApply)
{
    // A menu line paired with the `apply` operations that must give the same pixels. A dialog with
    // several values, such as the three of HelligkeitundKontrast1, maps to several operations and
    // still counts as one step.
    struct Case {
        const char* menu;  // the script's line
        const char* apply; // the operations of `apply`
    };
    const Case cases[] = {
        {"menu HelligkeitundKontrast1=-40,150,30", "Helligkeit=-40 Kontrast=150 Saettigung=30"},
        {"menu Kontrast=150", "Kontrast=150"},
        {"menu Gamma=2.5", "Gamma=2.5"},
        {"menu Glanzlicht, Mitte, Schatten...=200,90,30", "HighMidShadow=200,90,30"},
        {"menu RedGreenBlue=-50,20,100", "RedGreenBlue=-50,20,100"},
        {"menu Colorize=10,200", "Colorize=10,200"},
        {"menu Colorieren1", "Colorize=128,128"}, // the dialog's defaults
        {"menu Tiefebeschrnken1=3", "DibPoster=3"},
        {"menu DibSolar=77", "DibSolar=77"},
    };
    TempDir dir;
    ASSERT_EQ(SaveDib(Photo(48, 32), dir / "in.bmp", kFileTypeBmp), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        // The menu line is the whole script, so its undo count is the only step the run stores.
        const CliRun edit = Edit(dir, std::string(c.menu) + "\n", "menu.bmp");
        ASSERT_EQ(edit.status, 0) << edit.err;
        // "undo":1 shows that all of a dialog's values, even when `apply` needs three operations
        // for them, land as a single undo step.
        EXPECT_NE(edit.out.find("\"undo\":1"), std::string::npos) << edit.out;
        const CliRun apply = Cli(dir, "apply " + Q(dir / "in.bmp") + " " + Q(dir / "apply.bmp") + " " + c.apply);
        ASSERT_EQ(apply.status, 0) << apply.err;
        ExpectSamePicture(Load(dir / "apply.bmp"), Load(dir / "menu.bmp"), c.menu);
    }
}

TEST(CliColourDialogs, OneUndoRestoresAndBadValuesAreRefused)
{
    TempDir dir;
    ASSERT_EQ(SaveDib(Photo(40, 30), dir / "in.bmp", kFileTypeBmp), 1);
    // One undo after the three-value dialog must bring the count back to 0 and the pixels back to
    // in.bmp.
    const CliRun undone = Edit(dir, "menu HelligkeitundKontrast1=60,30,-80\nundo\n", "undone.bmp");
    ASSERT_EQ(undone.status, 0) << undone.err;
    EXPECT_NE(undone.out.find("\"undo\":0"), std::string::npos) << undone.out;
    ExpectSamePicture(Load(dir / "in.bmp"), Load(dir / "undone.bmp"), "undone");

    // Values the dialogs refuse: an out-of-range depth or gamma, two values where three are
    // needed, and values for an item that takes none. Each must fail with a nonzero status and an
    // error naming the script's first line.
    for (const char* line : {"menu Tiefebeschrnken1=8", "menu HelligkeitundKontrast1=1,2", "menu Gamma=9.5",
                             "menu Graustufen1=3"}) {
        const CliRun bad = Edit(dir, std::string(line) + "\n", "bad.bmp");
        EXPECT_NE(bad.status, 0) << line;
        EXPECT_NE(bad.err.find("line 1"), std::string::npos) << line << ": " << bad.err;
    }
}
