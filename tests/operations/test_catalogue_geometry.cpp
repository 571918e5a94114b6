// The geometry and effects as the catalogue runs them: the background
// colour, colours given as R,G,B on palette pictures, new pictures in place
// of the old, and their failure texts.
#include "operations/effects.h"
#include "operations/geometry.h"
#include "operations/operation_catalogue.h"
#include "operations/palette_match.h"

#include "support/codec_pictures.h"
#include "support/picture_copies.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <string>

using namespace tapetra;
using namespace tapetra::test;

namespace {

OpOutcome RunText(const std::string& text, TDib& picture, const OpContext& context = {})
{
    OpCall call;
    std::string error;
    EXPECT_TRUE(ParseOperation(text, call, error)) << text << ": " << error;
    return RunOperation(call, picture, context);
}

// A 4-bit picture whose palette holds black, white, pure red and a dark red.
TDib FourColours()
{
    TDib dib;
    newdib(dib, 6, 4, 4, nullptr, 0);
    const RGBQUAD colours[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}, {0, 0, 100, 0}};
    for (int i = 0; i < 16; ++i)
        dib.Info->bmiColors[i] = colours[i % 4];
    SyncLogPalFromColorTable(dib);
    return dib;
}

} // namespace

// The least sum of squared differences; of equally near entries the first.
TEST(NearestPaletteIndex, LeastSquaredDistanceFirstOfEquals)
{
    const TDib pic = FourColours();
    struct Case {
        COLORREF colour;
        int index;
    };
    for (const Case& c : {Case{RGB(0, 0, 0), 0}, Case{RGB(250, 240, 255), 1}, Case{RGB(200, 0, 0), 2},
                          Case{RGB(120, 10, 0), 3}, Case{RGB(180, 0, 0), 2}, Case{RGB(50, 0, 0), 0}})
        EXPECT_EQ(NearestPaletteIndex(pic, c.colour), c.index) << std::hex << c.colour;
    // 50 lies as near to black (0) as to the dark red (100): the first wins.
    EXPECT_EQ(ColourValueFor(pic, RGB(50, 0, 0)), 0u);
    EXPECT_EQ(ColourValueFor(Noise24(2, 2), RGB(1, 2, 3)), RGB(1, 2, 3));
}

// New areas take the editor's background colour: white on 24-bit pictures,
// the last palette entry on palette pictures, or the context's.
TEST(CatalogueGeometry, BackgroundColourFillsNewAreas)
{
    struct Case {
        int bits;
        std::optional<COLORREF> background;
        COLORREF want;
    };
    for (const Case& c : {Case{24, std::nullopt, RGB(255, 255, 255)}, Case{8, std::nullopt, 255},
                          Case{4, std::nullopt, 15}, Case{1, std::nullopt, 1}, Case{24, RGB(1, 2, 3), RGB(1, 2, 3)},
                          Case{8, 7, 7}})
        for (const char* op : {"AddBorders=2,0,0,0", "NewCanvas=12,7,0,2", "Rotate=45,left"}) {
            TDib pic = c.bits == 24 ? Noise24(10, 5, 1) : PalettePicture(10, 5, c.bits);
            OpContext context;
            context.background = c.background;
            ASSERT_EQ(RunText(op, pic, context).status, OpStatus::Done) << op;
            EXPECT_EQ(getpixel(pic, 0, 0), c.want) << op << " at " << c.bits << " bits";
        }
    TDib pic = Noise24(10, 10, 2);
    OpContext context;
    context.background = RGB(9, 9, 9);
    ASSERT_EQ(RunText("Perspektive=100,persp,h", pic, context).status, OpStatus::Done);
    EXPECT_EQ(getpixel(pic, 9, 0), RGB(9, 9, 9));
}

// The shadow's colour on a palette picture is the nearest palette entry.
TEST(CatalogueGeometry, ShadowColourOnPalettePictures)
{
    TDib pic = FourColours();
    const TDib mask = MakeMask(6, 4, [](int x, int y) { return x < 2 && y < 2; });
    OpContext context;
    context.mask = &mask;
    ASSERT_EQ(RunText("DrawShadow=2,1,0,0,190,20,10", pic, context).status, OpStatus::Done);
    EXPECT_EQ(getpixel(pic, 2, 1), 2u); // pure red
    EXPECT_EQ(getpixel(pic, 0, 0), 0u);
}

TEST(CatalogueGeometry, NewPicturesReplaceTheOld)
{
    const TDib old = Noise24(9, 4, 3);
    TDib pic = DeepCopy(old);
    ASSERT_EQ(RunText("RotRight", pic).status, OpStatus::Done);
    ExpectSamePicture(RotRight(old), pic, "RotRight");
    pic = DeepCopy(old);
    ASSERT_EQ(RunText("Resize=20,9,1", pic).status, OpStatus::Done);
    ExpectSamePicture(Resize(old, 20, 9, true), pic, "Resize");
    pic = DeepCopy(old);
    const TDib mask = MakeMask(9, 4, [](int x, int y) { return x > 2 && y > 0; });
    OpContext context;
    context.mask = &mask;
    ASSERT_EQ(RunText("CropToMask", pic, context).status, OpStatus::Done);
    ExpectSamePicture(CropToSelection(old, mask), pic, "CropToMask");
}

// A new size beyond 32767 cannot be made: the picture stays, and the entry
// holds the text the editor shows.
TEST(CatalogueGeometry, FailuresLeaveThePictureAndNameTheirText)
{
    struct Case {
        const char* op;
        OpStatus status;
        const char* text;
    };
    TDib tall;
    newdib(tall, 2, 20000, 8, nullptr, 0);
    ASSERT_NE(tall.Bits, nullptr);
    const auto bytes = PixelBytes(tall);
    for (const Case& c : {Case{"AddBorders=16000,0,0,0", OpStatus::NoMemory, "Fehler beim Ändern der Größe..."},
                          Case{"NewCanvas=40,40,0,0", OpStatus::Done, nullptr}}) {
        TDib pic = tall;
        const OpOutcome outcome = RunText(c.op, pic);
        EXPECT_EQ(outcome.status, c.status) << c.op;
        if (c.text) {
            EXPECT_EQ(FindOperation(std::string(c.op).substr(0, std::string(c.op).find('=')))->Failure(outcome.status)->text,
                      c.text);
            EXPECT_EQ(pic.Bits, tall.Bits) << c.op;
        }
    }
    EXPECT_EQ(PixelBytes(tall), bytes);

    TDib pic = Noise24(5, 5, 1);
    const TDib empty = MakeMask(5, 5, [](int, int) { return false; });
    OpContext context;
    context.mask = &empty;
    const OpOutcome crop = RunText("CropToMask", pic, context);
    EXPECT_EQ(crop.status, OpStatus::BadInput);
    EXPECT_NE(crop.detail.find("selection is empty"), std::string::npos) << crop.detail;
    EXPECT_EQ(DibWidth(pic), 5);
}

// AddNoise takes its seed from the parameter, then from the context.
TEST(CatalogueGeometry, NoiseSeeds)
{
    const TDib old = MakePicture(30, 20, 24, [](int, int) { return RGB(128, 128, 128); });
    TDib byParameter = DeepCopy(old), byContext = DeepCopy(old), direct = DeepCopy(old);
    ASSERT_EQ(RunText("AddNoise=50,60,77", byParameter).status, OpStatus::Done);
    OpContext context;
    context.seed = 77;
    ASSERT_EQ(RunText("AddNoise=50,60", byContext, context).status, OpStatus::Done);
    ASSERT_EQ(AddNoise(direct, 50, 60, 77), OpStatus::Done);
    EXPECT_EQ(PixelBytes(byParameter), PixelBytes(direct));
    EXPECT_EQ(PixelBytes(byContext), PixelBytes(direct));
    EXPECT_NE(PixelBytes(direct), PixelBytes(old));
}
