// The editor's file commands: the save prompt, a new picture, opening,
// saving in place and under a new name with the JPEG quality dialog, and
// the pictures that come from the scanner and go back to the wizard.
#include "editor_fixture.h"

#include "raster/files/dibfile.h"
#include "raster/picture/standard_palettes.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// A document with a change, so that commands that replace it ask first.
void Change(EditorFixture& e)
{
    // The undo step comes first, and the frame counts as modified afterwards, as the later checks
    // of Modified show. The value 1 at (0,0) is what reads of a saved file look for to see whether
    // the change was written.
    e.frame.SaveForUndo();
    setpixel(e.frame.Dib, 0, 0, 1);
}

// Writes a picture into the temporary directory and returns its full path for the open-dialog
// queue. SaveDib reports success as 1.
std::string Saved(const TempDir& dir, const char* name, const TDib& picture, int type)
{
    const std::string path = dir / name;
    EXPECT_EQ(SaveDib(picture, path, type), 1);
    return path;
}

} // namespace

TEST(SavePrompt, CancelKeepsTheDocumentNoGoesOnYesSavesFirst)
{
    EditorFixture e(PositionPicture(10, 10));
    Change(e);
    // Cancel: nothing happens, the dialog does not even show.
    e.messages.answers = {MsgAnswer::Cancel};
    e.shell.FileNewItemClick();
    ASSERT_EQ(e.messages.shown.size(), 1u);
    // A document never loaded or saved is called NONAME, and the prompt names it.
    EXPECT_EQ(e.messages.shown[0].text, "Änderungen in NONAME speichern?");
    EXPECT_EQ(e.messages.shown[0].caption, "Tapetra: Pinselwerk");
    EXPECT_EQ(e.messages.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(e.messages.shown[0].icon, MsgIcon::Error);
    EXPECT_TRUE(e.frame.Modified);
    EXPECT_EQ(DibWidth(e.frame.Dib), 10);
    EXPECT_EQ(e.window.dialogsUnanswered, 0);

    // Yes with a save that does not happen (no file: the save dialog is cancelled): stop.
    e.messages.answers = {MsgAnswer::Yes};
    // The unsaved document has no path, so Yes must go through the save dialog, and that dialog's
    // only queued answer is a cancel.
    e.window.saveFiles = {std::nullopt};
    e.window.newPictures = {NewPictureChoice{}};
    e.shell.FileNewItemClick();
    EXPECT_EQ(DibWidth(e.frame.Dib), 10);
    // The new-picture choice is still queued, so the command stopped before reaching the
    // new-picture dialog.
    EXPECT_EQ(e.window.newPictures.size(), 1u); // not asked

    // No: the new picture replaces the document.
    e.messages.answers = {MsgAnswer::No};
    // Reuses the default choice left in the queue by the previous step. Its width is the 320
    // checked below.
    e.shell.FileNewItemClick();
    EXPECT_EQ(DibWidth(e.frame.Dib), 320);
    EXPECT_FALSE(e.frame.Modified);
}

TEST(SavePrompt, YesSavesAndGoesOn)
{
    TempDir dir;
    EditorFixture e;
    const std::string path = Saved(dir, "a.bmp", PositionPicture(6, 5), kFileTypeBmp);
    // The opened file gives the document a path, so Yes below saves in place with no save-dialog
    // answer queued.
    e.window.openFiles = {path};
    e.shell.FileOpenItemClick();
    Change(e);
    e.messages.answers = {MsgAnswer::Yes};
    e.window.newPictures = {NewPictureChoice{7, 3, 3}};
    e.shell.FileNewItemClick();
    // Width 7 shows that the new picture replaced the document after the save.
    EXPECT_EQ(DibWidth(e.frame.Dib), 7);
    TDib back;
    OpenDib(back, path, 0);
    EXPECT_EQ(getpixel(back, 0, 0), 1u); // the change was saved first
}

TEST(NewPicture, AnEightBitPictureIsWhiteWithTheStandardPaletteAndCountsAsUnchanged)
{
    EditorFixture e;
    // The third field picks the depth: 2 gives 8 bits, 0 gives 1 bit and 1 gives 4 bits, as the
    // checks below show. Once all three are used, the empty queue acts as cancel for the final
    // click.
    e.window.newPictures = {NewPictureChoice{100, 50, 2}, NewPictureChoice{3, 2, 0}, NewPictureChoice{5, 4, 1}};
    e.shell.FileNewItemClick();
    const TDib& d = e.frame.Dib;
    ASSERT_EQ(DibWidth(d), 100);
    ASSERT_EQ(DibHeight(d), 50);
    ASSERT_EQ(DibBitCount(d), 8);
    // All 256 entries must match kHalftone256 exactly, in order.
    for (int k = 0; k < 256; ++k) {
        const PALETTEENTRY& p = d.LogPal.palPalEntry[k];
        ASSERT_EQ(RGB(p.peRed, p.peGreen, p.peBlue), RGB(kHalftone256[k].r, kHalftone256[k].g, kHalftone256[k].b));
    }
    // Pixels are palette indices, so white is checked through the entry each one points at, not
    // through the index value.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            const PALETTEENTRY& p = d.LogPal.palPalEntry[getpixel(d, x, y)];
            ASSERT_EQ(RGB(p.peRed, p.peGreen, p.peBlue), RGB(255, 255, 255));
        }
    EXPECT_EQ(e.frame.FileName, "NONAME");
    EXPECT_FALSE(e.frame.Modified);
    EXPECT_FALSE(e.frame.HasFilePath);
    // In an 8-bit picture the drawing colours are the indices 0 and 255, not RGB values.
    EXPECT_EQ(e.frame.col1, 0);
    EXPECT_EQ(e.frame.col2, 255);
    // "Neu..." right after asks nothing.
    e.shell.FileNewItemClick();
    // An unchanged document asks nothing, so no message is recorded.
    EXPECT_TRUE(e.messages.shown.empty());
    EXPECT_EQ(DibBitCount(e.frame.Dib), 1);
    const PALETTEENTRY& one = e.frame.Dib.LogPal.palPalEntry[getpixel(e.frame.Dib, 2, 1)];
    EXPECT_EQ(RGB(one.peRed, one.peGreen, one.peBlue), RGB(255, 255, 255));
    e.shell.FileNewItemClick();
    EXPECT_EQ(DibBitCount(e.frame.Dib), 4);
    const PALETTEENTRY& four = e.frame.Dib.LogPal.palPalEntry[getpixel(e.frame.Dib, 4, 3)];
    EXPECT_EQ(RGB(four.peRed, four.peGreen, four.peBlue), RGB(255, 255, 255));
    // Cancelled: nothing changes.
    e.shell.FileNewItemClick();
    EXPECT_EQ(DibBitCount(e.frame.Dib), 4);
}

TEST(Open, AFileOfAKnownTypeIsSavedInPlaceAnOtherAsksForAName)
{
    TempDir dir;
    EditorFixture e;
    const std::string bmp = Saved(dir, "bild.bmp", PositionPicture(9, 4), kFileTypeBmp);
    e.window.openFiles = {bmp};
    e.shell.FileOpenItemClick();
    // The name is the file's last path component, while FilePath keeps the whole path.
    EXPECT_EQ(e.frame.FileName, "bild.bmp");
    EXPECT_EQ(e.frame.FilePath, bmp);
    EXPECT_TRUE(e.frame.HasFilePath);
    EXPECT_EQ(e.frame.FileType, kFileTypeBmp);
    EXPECT_EQ(e.shell.CaptionText(), "Tapetra: Pinselwerk - bild.bmp [1:1]");
    Change(e);
    // With a path and the BMP type, saving writes straight back to the file. The read-back below
    // finds the changed pixel.
    e.shell.FileSaveItemClick(); // in place, no dialog
    EXPECT_EQ(e.window.dialogsUnanswered, 0);
    EXPECT_FALSE(e.frame.Modified);
    TDib back;
    OpenDib(back, bmp, 0);
    EXPECT_EQ(getpixel(back, 0, 0), 1u);

    // A PNG file has no code for saving in place: "Speichern" asks for a name.
    const std::string png = Saved(dir, "bild.png", PositionPicture(9, 4), kFileTypePng);
    e.window.openFiles = {png};
    e.shell.FileOpenItemClick();
    // Opening the PNG clears HasFilePath, so a later save cannot write in place.
    EXPECT_FALSE(e.frame.HasFilePath);
    e.window.saveFiles = {std::nullopt};
    e.shell.FileSaveItemClick();
    // The cancelled answer was used up, which shows that the save dialog opened. The document
    // stays as it was.
    EXPECT_TRUE(e.window.saveFiles.empty()); // the save dialog was asked
}

TEST(Open, AFileThatCannotBeReadLeavesTheDocument)
{
    TempDir dir;
    EditorFixture e(PositionPicture(5, 5));
    const std::string bad = dir / "kaputt.bmp";
    // Only a bitmap signature and three bytes, too short for any picture, so loading fails.
    WriteBytes(bad, {'B', 'M', 1, 2, 3});
    e.window.openFiles = {bad};
    e.shell.FileOpenItemClick();
    ASSERT_EQ(e.messages.shown.size(), 1u);
    // The error caption carries the path that failed, and the old 5x5 document stays loaded.
    EXPECT_EQ(e.messages.shown[0].caption, "Fehler beim Laden (" + bad + ")");
    EXPECT_EQ(e.messages.shown[0].icon, MsgIcon::Error);
    EXPECT_FALSE(e.messages.shown[0].text.empty());
    EXPECT_EQ(DibWidth(e.frame.Dib), 5);
    // The progress display is back at 0 after the failed load.
    EXPECT_EQ(e.shell.Progress(), 0);
}

TEST(SaveAs, EntrySixGetsJpgAsksTheQualityAndSaveThenWritesThereWithoutAName)
{
    TempDir dir;
    EditorFixture e(PositionPicture(16, 16));
    Change(e);
    // A name without an extension and type entry 6 get ".JPG" appended, in capitals.
    e.window.saveFiles = {SaveChoice{dir / "foto", 6}};
    e.window.jpegQualities = {40}; // typed into "Als Zahl:"
    e.shell.FileSaveAsItemClick();
    const std::string jpg = dir / "foto.JPG";
    ASSERT_TRUE(std::filesystem::exists(jpg));
    // The quality dialog opens at 75 while no quality has been chosen yet.
    EXPECT_EQ(e.window.jpegDialogStarts, std::vector<int>{75});
    // The chosen quality reaches both the JPEG writer's setting and the stored settings.
    EXPECT_EQ(GetJPEGQual(), 40);
    EXPECT_EQ(e.settings.ReadInt(settings_keys::kJpegQuality), 40);
    EXPECT_TRUE(e.frame.HasFilePath);
    EXPECT_EQ(e.frame.FileType, kFileTypeJpg);
    EXPECT_EQ(e.frame.FileName, "foto.JPG");
    EXPECT_FALSE(e.frame.Modified);
    EXPECT_EQ(e.shell.CaptionText(), "Tapetra: Pinselwerk - foto.JPG [1:1]");

    // "Speichern" writes the same file, asking only the quality, which starts where it was left.
    Change(e);
    e.shell.FileSaveItemClick();
    EXPECT_EQ(e.window.dialogsUnanswered, 0);
    // The second quality dialog starts at 40, the value the first one left.
    EXPECT_EQ(e.window.jpegDialogStarts, (std::vector<int>{75, 40}));
    EXPECT_FALSE(e.frame.Modified);
    // Cancel in the quality dialog: nothing is written.
    Change(e);
    // A nullopt quality answer cancels the dialog, so the file is not written and the document
    // stays modified.
    e.window.jpegQualities = {std::nullopt};
    e.shell.FileSaveItemClick();
    EXPECT_TRUE(e.frame.Modified);
}

TEST(SaveAs, ANameWithAnExtensionKeepsItAndAFailedSaveChangesNothing)
{
    TempDir dir;
    EditorFixture e(PositionPicture(8, 8));
    Change(e);
    // Entry 1 writes a BMP, and the typed ".dat" extension is kept, not replaced.
    e.window.saveFiles = {SaveChoice{dir / "x.dat", 1}}; // BMP under its own name
    e.shell.FileSaveAsItemClick();
    TDib back;
    OpenDib(back, dir / "x.dat", 0);
    EXPECT_EQ(DibWidth(back), 8);
    EXPECT_EQ(e.frame.FileType, kFileTypeBmp);

    Change(e);
    // The folder does not exist, so the save fails.
    e.window.saveFiles = {SaveChoice{dir / "no-such-folder/y.bmp", 1}};
    e.shell.FileSaveAsItemClick();
    ASSERT_FALSE(e.messages.shown.empty());
    EXPECT_EQ(e.messages.shown.back().text, "Fehler: Datei konnte nicht gespeichert werden!");
    EXPECT_EQ(e.messages.shown.back().icon, MsgIcon::Information);
    // After the failure the document keeps its modified state and its earlier name.
    EXPECT_TRUE(e.frame.Modified);
    EXPECT_EQ(e.frame.FileName, "x.dat");
}

TEST(Save, AReadOnlyFileIsReplaced)
{
    TempDir dir;
    EditorFixture e;
    const std::string path = Saved(dir, "ro.bmp", PositionPicture(4, 4), kFileTypeBmp);
    // Only read permission is left on the file, yet saving in place must still replace it.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    e.window.openFiles = {path};
    e.shell.FileOpenItemClick();
    Change(e);
    e.shell.FileSaveItemClick();
    EXPECT_FALSE(e.frame.Modified);
    TDib back;
    OpenDib(back, path, 0);
    EXPECT_EQ(getpixel(back, 0, 0), 1u);
}

TEST(ScanAndHandBack, AScannedPictureHasNoNameNoFileAndIsUnchanged)
{
    TempDir dir;
    EditorFixture e;
    e.window.openFiles = {Saved(dir, "a.bmp", PositionPicture(4, 4), kFileTypeBmp)};
    e.shell.FileOpenItemClick();
    Change(e);
    // The scanned picture replaces the changed document. It has no name, no path and type 0, and
    // counts as unchanged.
    e.shell.ScannedPicture(PositionPicture(30, 20));
    EXPECT_EQ(DibWidth(e.frame.Dib), 30);
    EXPECT_EQ(e.frame.FileName, "");
    EXPECT_FALSE(e.frame.HasFilePath);
    EXPECT_EQ(e.frame.FileType, 0);
    EXPECT_FALSE(e.frame.Modified);
    // An empty name leaves the separator followed by two spaces in the caption.
    EXPECT_EQ(e.shell.CaptionText(), "Tapetra: Pinselwerk -  [1:1]");
    // An empty picture means the scanner delivered nothing, and the document stays as it was.
    e.shell.ScannedPicture(TDib{}); // nothing came
    EXPECT_EQ(DibWidth(e.frame.Dib), 30);

    Change(e);
    // TakePicture hands back the current picture with its change, then resets the editor to a
    // blank 320x200 white NONAME document with no undo steps.
    const TDib back = e.shell.TakePicture();
    EXPECT_EQ(DibWidth(back), 30);
    EXPECT_EQ(getpixel(back, 0, 0), 1u);
    EXPECT_EQ(DibWidth(e.frame.Dib), 320);
    EXPECT_EQ(DibHeight(e.frame.Dib), 200);
    EXPECT_EQ(getpixel(e.frame.Dib, 100, 100), RGB(255, 255, 255));
    EXPECT_EQ(e.frame.UndoCount(), 0);
    EXPECT_FALSE(e.frame.Modified);
    EXPECT_EQ(e.frame.FileName, "NONAME");
}
