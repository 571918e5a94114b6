// tapetra-cli edit: scripts of editor commands run on the editor's handlers;
// the state comes back as one line of JSON, the picture as OUT.
#include "raster/files/dibfile.h"
#include "support/cli_edit.h"
#include "support/cli_run.h"
#include "support/codec_pictures.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// The red, green and blue of a pixel, whatever the depth.
COLORREF Colour(const TDib& dib, int x, int y)
{
    // At 24 bits getpixel's value is taken as the colour itself. At lower depths it is an index
    // whose LogPal entry gives the red, green and blue.
    const std::uint32_t v = getpixel(dib, x, y);
    if (DibBitCount(dib) == 24)
        return v;
    const PALETTEENTRY& e = dib.LogPal.palPalEntry[v];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

// A 24-bit picture of 64 colours in blocks of 16 x 16: every format keeps it
// exactly, GIF too, and JPEG nearly.
TDib FewColours(int w, int h)
{
    return MakePicture(w, h, 24, [](int x, int y) {
        // i and j are the block's column and row. Each channel steps through 0, 85, 170 and 255.
        // For example, pixel (40,20) has i 2 and j 1, so RGB(170, 85, 255), since (2+1) % 4 is 3.
        const int i = x / 16, j = y / 16;
        return RGB((i % 4) * 85, (j % 4) * 85, ((i + j) % 4) * 85);
    });
}

} // namespace

TEST(CliEdit, ZoomScriptGivesTheZoomCaptionAndUnchangedDocument)
{
    TempDir dir;
    // The menu sets 4:1. A right-button click with the zoom tool then leaves 3:1, which both the
    // zoom field and the caption must show.
    const CliRun r = Edit(dir, Photo(200, 100),
                          "view 400 300\n"
                          "zoom 4:1   # as the menu sets it\n"
                          "tool zoom\n"
                          "down 40 40 right\n"
                          "up 40 40\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"zoom\":\"3:1\"")) << r.out;
    EXPECT_TRUE(Has(r.out, "\"caption\":\"Tapetra: Pinselwerk - in.bmp [3:1]\"")) << r.out;
    // Zooming changes only the view: size, depth, modified flag and undo count stay as loaded.
    EXPECT_TRUE(Has(r.out, "\"width\":200,\"height\":100,\"bits\":24,\"modified\":false,\"undo\":0")) << r.out;
    EXPECT_TRUE(Has(r.out, "\"name\":\"in.bmp\",\"hasFilePath\":true,\"fileType\":3")) << r.out;
    EXPECT_TRUE(Has(r.out, "\"tool\":\"zoom\",\"selection\":null,\"floating\":false,\"dragMode\":0")) << r.out;
    EXPECT_TRUE(Has(r.out, "\"messages\":[]")) << r.out;
    // The written picture equals the input, pixel for pixel.
    ExpectSamePicture(Load(dir / "in.bmp"), Load(dir / "out.bmp"), "unchanged");
}

TEST(CliEdit, FourChangesThenThreeUndosLeaveTheFirstChange)
{
    TempDir dir;
    // Four menu changes followed by three undos. The state must still show the document as
    // modified, with an undo count of 0 and a '*' in the caption.
    const CliRun r = Edit(dir, Photo(40, 30),
                          "menu Farben umkehren\n"
                          "menu Graustufen\n"
                          "menu Stark Weichzeichnen\n"
                          "menu DibFilter=Schärfen\n"
                          "undo\nundo\nundo\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"modified\":true,\"undo\":0")) << r.out;
    EXPECT_TRUE(Has(r.out, "\"caption\":\"Tapetra: Pinselwerk - in.bmp* [1:1]\"")) << r.out;
    // The same as the operation applied once.
    const CliRun apply = Cli(dir, "apply " + Q(dir / "in.bmp") + " " + Q(dir / "inverted.bmp") + " DibInvert");
    ASSERT_EQ(apply.status, 0) << apply.err;
    ExpectSamePicture(Load(dir / "inverted.bmp"), Load(dir / "out.bmp"), "after three undos");

    // A fourth undo does nothing.
    const CliRun more = Edit(dir, Photo(40, 30), "menu Farbenumkehren1\nundo\nundo\n", "again.bmp");
    ASSERT_EQ(more.status, 0) << more.err;
    EXPECT_TRUE(Has(more.out, "\"undo\":0")) << more.out;
    ExpectSamePicture(Load(dir / "in.bmp"), Load(dir / "again.bmp"), "undone");
}

TEST(CliEdit, NewPictureScript)
{
    TempDir dir;
    // Answers are given ahead of the command that needs them. The unsaved change makes "new" ask
    // whether to save, and "answer no" takes that question.
    const CliRun r = Edit(dir, Photo(40, 30),
                          "menu DibInvert\n"
                          "answer no\n"
                          "new 100 50 8\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The new 8-bit picture has no file, and its second colour is index 255. The sampled pixels
    // below, every 7th row and 9th column, must all be white.
    EXPECT_TRUE(Has(r.out, "{\"width\":100,\"height\":50,\"bits\":8,\"modified\":false,\"undo\":0,\"zoom\":\"1:1\","
                           "\"caption\":\"Tapetra: Pinselwerk - NONAME [1:1]\",\"name\":\"NONAME\","
                           "\"hasFilePath\":false,\"fileType\":0,\"color1\":0,\"color2\":255,"))
        << r.out;
    // The question asked is kept in the messages of the state line, with its caption, text and
    // icon.
    EXPECT_TRUE(Has(r.out, "{\"caption\":\"Tapetra: Pinselwerk\",\"text\":\"Änderungen in in.bmp speichern?\","
                           "\"icon\":\"error\"}"))
        << r.out;
    const TDib out = Load(dir / "out.bmp");
    ASSERT_EQ(DibWidth(out), 100);
    for (int y = 0; y < 50; y += 7)
        for (int x = 0; x < 100; x += 9)
            ASSERT_EQ(Colour(out, x, y), RGB(255, 255, 255)) << x << "," << y;
}

TEST(CliEdit, RoundTripsEverySaveFormat)
{
    TempDir dir;
    // 69 x 45 is not a multiple of 16, so the blocks at the right and bottom edges are cut short.
    const TDib picture = FewColours(69, 45);
    // entry is the save dialog's type index given to saveas; type is the fileType the state
    // reports after the file is reopened.
    const struct {
        int entry;
        const char* ext;
        int type;
        bool lossy;
    } formats[] = {
        {1, "BMP", 3, false},  {2, "DIB", 4, false},  {3, "GIF", 5, false},  {4, "IFF", 6, false},
        {5, "JIF", 7, true},   {6, "JPG", 8, true},   {7, "LBM", 9, false},  {8, "PCX", 10, false},
        {9, "RLE", 11, false}, {10, "TGA", 12, false}, {11, "TIF", 13, false}, {12, "JP2", 14, false},
        {13, "PNG", 15, false},
    };
    for (const auto& f : formats) {
        const std::string saved = dir / (std::string("saved") + std::to_string(f.entry));
        const std::string out = std::string("out.") + f.ext;
        // saveas gets the path without an extension plus the entry. The file then opened is SAVED
        // plus "." plus the entry's extension. quality=99 matters only for the JPEG entries.
        const CliRun r = Edit(dir, picture,
                              "saveas " + saved + " " + std::to_string(f.entry) + " quality=99\n"
                              "open " + saved + "." + f.ext + "\n",
                              out);
        ASSERT_EQ(r.status, 0) << f.ext << ": " << r.err;
        EXPECT_TRUE(Has(r.out, std::string("\"name\":\"saved") + std::to_string(f.entry) + "." + f.ext + "\""))
            << r.out;
        // Formats of the in-place table keep their code; PNG has none and saves under a new name.
        EXPECT_TRUE(Has(r.out, f.type == 15 ? "\"hasFilePath\":false,\"fileType\":0"
                                            : "\"hasFilePath\":true,\"fileType\":" + std::to_string(f.type)))
            << r.out;
        for (const std::string& file : {saved + "." + f.ext, dir / out}) {
            const TDib back = Load(file);
            ASSERT_EQ(DibWidth(back), 69) << file;
            ASSERT_EQ(DibHeight(back), 45) << file;
            // The sum of absolute channel differences over all pixels. At most 69 * 45 * 3 * 255 =
            // 2,375,325, so a long is ample.
            long difference = 0;
            for (int y = 0; y < 45; ++y)
                for (int x = 0; x < 69; ++x) {
                    const COLORREF a = Colour(picture, x, y), b = Colour(back, x, y);
                    difference += std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                                  std::abs(GetBValue(a) - GetBValue(b));
                }
            // JPEG: a few levels per channel at quality 99 where saturated
            // colours meet; OUT is the reopened JPEG compressed once more.
            if (f.lossy)
                EXPECT_LT(difference / (69 * 45 * 3), file == saved + "." + f.ext ? 6 : 10) << file;
            else
                EXPECT_EQ(difference, 0) << file;
        }
    }
}

TEST(CliEdit, SaveWritesInPlaceAndSaveAsTakesTheExtensionsEntry)
{
    TempDir dir;
    // "save" writes in place to in.bmp. saveas with a .jpg name and no entry takes the JPG entry,
    // so fileType 8. Both changes stay in the undo count, and modified ends false.
    const CliRun r = Edit(dir, Photo(20, 10),
                          "menu Farben umkehren\n"
                          "save\n"
                          "menu Graustufen\n"
                          "saveas " + (dir / "neu.jpg") + " quality=40\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"modified\":false,\"undo\":2")) << r.out;
    EXPECT_TRUE(Has(r.out, "\"name\":\"neu.jpg\",\"hasFilePath\":true,\"fileType\":8")) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "neu.jpg"));
    // "in.bmp" itself was saved inverted.
    const TDib saved = Load(dir / "in.bmp");
    const TDib original = Photo(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(getpixel(saved, x, y), getpixel(original, x, y) ^ 0xFFFFFFu) << x << "," << y;
}

TEST(CliEdit, ABadLineStopsWithItsNumberAndWritesNothing)
{
    // Every script starts with "zoom 2:1", so a case's bad line is the second, or later by the
    // number of newlines inside it.
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"zoom 3:2", "zoom takes N:D"},
        {"tool pencil", "tool takes"},
        {"set HardEdit=101", "HardEdit takes a whole number 0"},
        {"set TypBox=Dreieck", "TypBox has no entry"},
        {"set Nothing=1", "no option control"},
        {"down 1", "down takes X Y"},
        {"down 1 2 sideways", "unknown word"},
        {"menu Rotieren...", "the dialog of \"Rotieren1\" was not answered"},
        {"menu Nichts dergleichen", "no menu item"},
        {"menu Farben umkehren=3", "no dialog"},
        {"menu Drucken...", "needs the editor window"},
        {"new 0 10 24", "new takes W H BITS"},
        {"new 10 10 16", "BITS is 1, 4, 8 or 24"},
        {"frobnicate", "unknown command"},
        {"color1 5", "24 bits takes R,G,B"},
        {"color2 1,2", "R,G,B each"},
        {"answer maybe", "answer takes"},
        {"saveas /nowhere/x", "give the ENTRY"},
        {"menu DibInvert\nnew 10 10 24", "was not answered"},
        {"menu Neu...", "was not answered"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const CliRun r = Edit(dir, Photo(20, 10), std::string("zoom 2:1\n") + c.line + "\n", "out.png");
        EXPECT_EQ(r.status, 2) << c.line;
        // Counts the case's own newlines. "menu DibInvert\nnew 10 10 24" has one, so the error
        // must name the third script line.
        const std::string line = "line " + std::to_string(2 + std::count(c.line, c.line + std::strlen(c.line), '\n'));
        EXPECT_NE(r.err.find(line + ": "), std::string::npos) << c.line << ": " << r.err;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << c.line << ": " << r.err;
        // On a bad line, OUT is not written and stdout stays empty: no state line comes out of a
        // failed script.
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png")) << c.line;
        EXPECT_TRUE(r.out.empty()) << c.line;
    }
    // "save" needs a file: a PNG picture has none to save to in place.
    TempDir dir;
    ASSERT_EQ(SaveDib(Photo(8, 8), dir / "in.png", kFileTypePng), 1);
    WriteBytes(dir / "s.txt", {'s', 'a', 'v', 'e', '\n'});
    // The script is written to s.txt and passed with --script to `tapetra-cli edit`, run through
    // Cli directly.
    const CliRun r = Cli(dir, "edit " + Q(dir / "in.png") + " " + Q(dir / "o.bmp") + " --script " + Q(dir / "s.txt"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 1: save"), std::string::npos) << r.err;
}

TEST(CliEdit, PaletteColoursAndMessages)
{
    TempDir dir;
    // On this 8-bit grey picture the colours are palette indices. color1 200 is an index, and the
    // R,G,B form of color2 is expected to show as 255. After swap the two trade places.
    const CliRun r = Edit(dir, GreyPicture(16, 16, 8),
                          "color1 200\n"
                          "color2 255,255,255\n"
                          "swap\n"
                          "open " + (dir / "missing.bmp") + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"color1\":255,\"color2\":200")) << r.out;
    // A failed open does not stop the script. The status stays 0, and the message box names the
    // missing path in its caption.
    EXPECT_TRUE(Has(r.out, "\"caption\":\"Fehler beim Laden (" + (dir / "missing.bmp") + ")\"")) << r.out;
    EXPECT_TRUE(Has(r.out, "\"icon\":\"error\"")) << r.out;
}

TEST(CliEdit, UsageAndArguments)
{
    TempDir dir;
    const CliRun help = Cli(dir, "edit --help");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"zoom, hand, select", "shape", "saveas FILE", "answer yes|no|cancel|ok", "tick MS"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    // One argument is a usage error (2). A missing input file is a failure while running (1), and
    // it leaves an error text.
    EXPECT_EQ(Cli(dir, "edit only-one").status, 2);
    const CliRun missing = Cli(dir, "edit " + Q(dir / "none.bmp") + " " + Q(dir / "o.bmp"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_FALSE(missing.err.empty());
}

// A copy in one run pastes with its shape in another: the clipboard's blocks
// written and read back byte for byte, the mask saved as a 1-bit picture.
TEST(CliEdit, ASelectionCopiedInOneRunPastesWithItsShapeInAnother)
{
    TempDir dir;
    const TDib photo = Photo(80, 50);
    // An elliptical selection dragged from (10,5) to (40,25). Its box ends one short of the
    // release point, at [10,5,39,24], which is 30 x 20 pixels.
    CliRun r = Edit(dir, photo,
                    "tool select\n"
                    "set TypBox=Ellipse\n"
                    "down 10 5\n"
                    "move 40 25\n"
                    "up 40 25\n"
                    "copy\n"
                    "clipboard save " + std::string(dir / "c.dib") + " " + std::string(dir / "c.sel") + "\n"
                    "savemask " + std::string(dir / "mask.bmp") + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "\"selection\":[10,5,39,24]")) << r.out;
    // 30 x 20 at 24 bits: rows of 92 bytes; the shape's rows of 4 bytes.
    EXPECT_EQ(ReadBytes(dir / "c.dib").size(), 40u + 92 * 20);
    EXPECT_EQ(ReadBytes(dir / "c.sel").size(), 52u + 4 * 20);
    const TDib mask = Load(dir / "mask.bmp");
    ASSERT_TRUE(mask.Bits);
    EXPECT_EQ(DibBitCount(mask), 1);
    // In the mask, (25,15), the ellipse's middle, is set; the box's corner (10,5) lies outside the
    // ellipse.
    EXPECT_EQ(getpixel(mask, 25, 15), 1u);
    EXPECT_EQ(getpixel(mask, 10, 5), 0u);

    TempDir other;
    // A second run in another directory loads both clipboard blocks, pastes them as a floating
    // selection and moves it to (20,30). Saving the clipboard again must reproduce both files byte
    // for byte.
    r = Edit(other, FewColours(60, 60),
             "clipboard load " + std::string(dir / "c.dib") + " " + std::string(dir / "c.sel") + "\n"
             "paste selection\n"
             "move 20 30\n"
             "down 20 30\n"
             "clipboard save " + std::string(other / "again.dib") + " " + std::string(other / "again.sel") + "\n"
             "select merge\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The pasted 30 x 20 box at (20,30) spans 20..49 by 30..49, and "select merge" leaves it no
    // longer floating.
    EXPECT_TRUE(Has(r.out, "\"selection\":[20,30,49,49],\"floating\":false")) << r.out;
    EXPECT_EQ(ReadBytes(other / "again.dib"), ReadBytes(dir / "c.dib"));
    EXPECT_EQ(ReadBytes(other / "again.sel"), ReadBytes(dir / "c.sel"));
    const TDib out = Load(other / "out.bmp");
    // (35,40) lies 15 right and 10 down from the paste point. That matches (25,15) in the photo,
    // inside the ellipse.
    EXPECT_EQ(Colour(out, 35, 40), Colour(photo, 25, 15)); // inside the ellipse
    EXPECT_EQ(Colour(out, 20, 30), Colour(FewColours(60, 60), 20, 30)); // the box's corner lies outside it
}
