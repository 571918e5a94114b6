// tapetra-cli edit with the "B&ild" menu's geometry and the effects: a dialog answered with
// OP=VALUES gives the pixels of `apply OP=VALUES`, and one undo restores the
// picture; the mirrors and turns of a floating selection work on its block.
#include "operations/operation_catalogue.h"
#include "raster/files/dibfile.h"
#include "support/cli_edit.h"
#include "support/cli_run.h"
#include "support/codec_pictures.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// The selection's box from the state line: [minX,minY,maxX,maxY].
bool SelectionBox(const std::string& json, int box[4])
{
    // Reads four integers from where the key starts. It fails when the key is missing or fewer
    // than four numbers follow, as with "selection":null.
    const std::size_t at = json.find("\"selection\":[");
    return at != std::string::npos &&
           std::sscanf(json.c_str() + at, "\"selection\":[%d,%d,%d,%d]", &box[0], &box[1], &box[2], &box[3]) == 4;
}

// Used as color2 in the edit runs and as --background for `apply`, so areas the geometry uncovers
// are filled alike in both.
constexpr const char* kBackground = "10,20,30";
// A rectangular drag from (6,5) to (15,9) with the select tool. Its box is read back from the
// state line with SelectionBox rather than assumed.
const std::string kSelect = "tool select\ndown 6 5\nmove 15 9\nup 15 9\n";

} // namespace

TEST(CliEditGeometry, MenuWithValuesGivesThePixelsOfApplyAndUndoRestores)
{
    TempDir dir;
    const TDib picture = Photo(37, 23);
    ASSERT_EQ(SaveDib(picture, dir / "in.bmp", kFileTypeBmp), 1);
    struct Case {
        std::string menu; // after "menu "
        std::string apply;
        std::string select; // script lines before the menu
    };
    // The menu side takes several forms. It may be the operation's name or a menu caption, either
    // alone or with =VALUES. Where a dialog offers several operations, it answers with =OP or
    // =OP=VALUES, as with Rotieren1=RotLeft.
    const std::vector<Case> cases{
        {"FlipH", "FlipH", ""},
        {"Vertikal spiegeln", "FlipV", ""},
        {"Rotieren1=RotLeft", "RotLeft", ""},
        {"RotRight", "RotRight", ""},
        {"Rot180", "Rot180", ""},
        {"Rotate=30,right", "Rotate=30,right", ""},
        {"Rotieren...=Rotate=123.5,left", "Rotate=123.5,left", ""},
        {"AddBorders=3,1,2,4", "AddBorders=3,1,2,4", ""},
        {"Rahmenvergrern1=40,20,-3,4", "NewCanvas=40,20,-3,4", ""},
        {"NewCanvas=60,50,12,9", "NewCanvas=60,50,12,9", ""},
        {"Perspektive=40,skew,v", "Perspektive=40,skew,v", ""},
        {"Perspektive1=-70,persp,h", "Perspektive=-70,persp,h", ""},
        {"Wlben1=2.5,h", "Woelben=2.5,h", ""},
        {"Woelben=0.4,both", "Woelben=0.4,both", ""},
        {"Perspektive=60,persp,v", "Perspektive=60,persp,v", kSelect},
        {"Zur Auswahl verkleinern", "CropToMask", kSelect},
        {"Resize=70,30,1", "Resize=70,30,1", ""},
        {"Grendern1=20,40,0", "Resize=20,40,0", kSelect},
        {"MosaikEffekt=3,5", "MosaikEffekt=3,5", ""},
        {"Hinzufgen1=40,30,99", "AddNoise=40,30,99", kSelect},
        {"DelNoise=20", "DelNoise=20", ""},
        {"DrawShadow=4,-3,20,30,10,20,30", "DrawShadow=4,-3,20,30,10,20,30", kSelect},
        {"Druckknopferstellen1=6,15,fade,200,100,0", "Buttonize=6,15,fade,200,100,0", kSelect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        const std::string script = "color2 " + std::string(kBackground) + "\n" + c.select + "menu " + c.menu + "\n";
        const CliRun r = Edit(dir, script, "menu.bmp");
        ASSERT_EQ(r.status, 0) << r.err;
        std::string mask;
        // With a selection, `apply` gets the same box as a mask: white inside its inclusive
        // bounds, black outside.
        if (!c.select.empty()) {
            // The same selection as a mask for apply.
            const CliRun s = Edit(dir, c.select, "unused.bmp");
            int box[4];
            ASSERT_TRUE(SelectionBox(s.out, box)) << s.out;
            const TDib m = MakePicture(37, 23, 24, [&](int x, int y) {
                return x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3] ? RGB(255, 255, 255) : 0u;
            });
            ASSERT_EQ(SaveDib(m, dir / "mask.bmp", kFileTypeBmp), 1);
            mask = " --mask " + Q(dir / "mask.bmp");
        }
        const CliRun a = Cli(dir, "apply " + Q(dir / "in.bmp") + " " + Q(dir / "apply.bmp") + mask +
                                      " --background=" + kBackground + " " + c.apply);
        ASSERT_EQ(a.status, 0) << a.err;
        ExpectSamePicture(Load(dir / "apply.bmp"), Load(dir / "menu.bmp"), c.menu);

        // The whole script runs again from in.bmp, with one undo added, which must give back the
        // input.
        const CliRun u = Edit(dir, script + "undo\n", "undo.bmp");
        ASSERT_EQ(u.status, 0) << u.err;
        ExpectSamePicture(Load(dir / "in.bmp"), Load(dir / "undo.bmp"), c.menu + " undone");
    }
}

// The floating variants: the block turns about its own corner; what it
// covered before shows through where it no longer lies.
TEST(CliEditGeometry, MirrorsAndTurnsOfAFloatingSelection)
{
    TempDir dir;
    const TDib picture = Photo(37, 23);
    ASSERT_EQ(SaveDib(picture, dir / "in.bmp", kFileTypeBmp), 1);
    // With a selection in place these five operations leave it floating. The expected picture runs
    // the operation on the cut block alone and lays the result at the box's top-left corner.
    for (const char* op : {"FlipH", "FlipV", "RotLeft", "RotRight", "Rot180"}) {
        SCOPED_TRACE(op);
        const CliRun r = Edit(dir, kSelect + "menu " + op + "\n", "menu.bmp");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\"floating\":true"), std::string::npos) << r.out;
        const CliRun s = Edit(dir, kSelect, "unused.bmp");
        int box[4];
        ASSERT_TRUE(SelectionBox(s.out, box)) << s.out;
        // The box's bounds are inclusive, so each side is max - min + 1.
        const int w = box[2] - box[0] + 1, h = box[3] - box[1] + 1;
        TDib block = MakePicture(w, h, 24, [&](int x, int y) { return getpixel(picture, box[0] + x, box[1] + y); });
        OpCall call;
        std::string error;
        ASSERT_TRUE(ParseOperation(op, call, error)) << error;
        // A turn can swap the block's sides, so the overlay below tests against the block's new
        // width and height, not w and h.
        RunOperation(call, block, OpContext{});
        const TDib want = MakePicture(37, 23, 24, [&](int x, int y) {
            const int i = x - box[0], j = y - box[1];
            if (i >= 0 && j >= 0 && i < DibWidth(block) && j < DibHeight(block))
                return getpixel(block, i, j);
            return getpixel(picture, x, y);
        });
        ExpectSamePicture(want, Load(dir / "menu.bmp"), op);

        const CliRun u = Edit(dir, kSelect + "menu " + op + "\nundo\n", "undo.bmp");
        ASSERT_EQ(u.status, 0) << u.err;
        ExpectSamePicture(picture, Load(dir / "undo.bmp"), std::string(op) + " undone");
    }
}

TEST(CliEditGeometry, DialogValuesAreChecked)
{
    TempDir dir;
    ASSERT_EQ(SaveDib(Photo(20, 10), dir / "in.bmp", kFileTypeBmp), 1);
    struct Case {
        const char* line;
        const char* why;
    };
    // A bare value for a dialog offering several operations, an operation it does not offer, too
    // few values, a K above 10, and values for an item without a dialog are all refused with
    // status 2.
    for (const Case& c : {Case{"menu Rotieren1=45", "write OP=VALUES"},
                          Case{"menu Rotieren1=Woelben=2,h", "answers with one of: RotLeft RotRight Rot180 Rotate"},
                          Case{"menu AddBorders=1,2,3", "AddBorders"},
                          Case{"menu Wlben1=11,h", "K must lie in 0.01..10"},
                          Case{"menu Horizontal spiegeln=3", "FlipH takes no parameters"}}) {
        const CliRun r = Edit(dir, std::string(c.line) + "\n", "out.bmp");
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << c.line << ": " << r.err;
    }
    // Cancel: the picture stays and no undo step is stored.
    const CliRun r = Edit(dir, "answer cancel\nmenu Perspektive/Schrägstellen...\n", "out.bmp");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"undo\":0"), std::string::npos) << r.out;
}
