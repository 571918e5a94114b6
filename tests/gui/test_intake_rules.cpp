// The intake's rules without a window: type filter, loader choice, preview
// fit, save names, favourites and their file, the vector size dialog's values.
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/program_folders.h"
#include "wizard/picture_intake.h"
#include "wizard/pref_folders.h"
#include "wizard/render_size_form.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

TEST(IntakeRules, TypeFilterEntriesAndPatterns)
{
    const auto& e = FileFilterEntries();
    const std::pair<std::string, std::string> expected[17] = {
        {"Alle Grafiken", "*.BMP;*.DIB;*.GIF;*.IFF;*.JIF;*.JPG;*.LBM;*.PCX;*.RLE;*.TGA;*.TIF;*.PNG;*.EMF;*.JP2;*.PDF"},
        {"BMP - Windows,OS/2 Bitmap", "*.BMP"},
        {"DIB - Windows,OS/2 DIB", "*.DIB"},
        {"GIF - CompuServe Graphics Interchange", "*.GIF"},
        {"IFF - Amiga", "*.IFF"},
        {"JIF - JPEG - JFIF Compilant", "*.JIF"},
        {"JPG - JPEG - JFIF Compilant", "*.JPG"},
        {"JP2 - JPEG 2000", "*.JP2"},
        {"LBM - Deluxe Paint", "*.LBM"},
        {"PCX - ZSoft Paintbrush", "*.PCX"},
        {"RLE - Windows RLE", "*.RLE"},
        {"TGA - Truevision Targa", "*.TGA"},
        {"TIF - Tagged Image File Format", "*.TIF"},
        {"PNG - Portable Graphics Network", "*.PNG"},
        {"EMF - Windows Enhanced Metafile", "*.EMF"},
        {"PDF - Portable Document Format", "*.PDF"},
        {"Alle Dateien (*.*)", "*.*"},
    };
    for (std::size_t i = 0; i < 17; ++i) {
        EXPECT_EQ(e[i].text, expected[i].first) << i;
        EXPECT_EQ(e[i].pattern, expected[i].second) << i;
    }
    EXPECT_EQ(SplitPatterns(e[0].pattern).size(), 15u);
    EXPECT_EQ(SplitPatterns(e[0].pattern)[14], "*.PDF");
    EXPECT_EQ(SplitPatterns("*.BMP"), std::vector<std::string>{"*.BMP"});
    // "*.*" keeps its meaning of every file, names without a dot too.
    EXPECT_EQ(SplitPatterns("*.*"), std::vector<std::string>{"*"});
}

TEST(IntakeRules, LoaderChosenByTheUpperCasedExtension)
{
    const struct {
        const char* name;
        Loader loader;
    } cases[] = {
        {"page.pdf", Loader::Pdf},       {"PAGE.PDF", Loader::Pdf},       {"x.Pdf", Loader::Pdf},
        {"drawing.emf", Loader::Vector}, {"DRAWING.EMF", Loader::Vector}, {"d.eMf", Loader::Vector},
        {"photo.jpg", Loader::Raster},   {"README", Loader::Raster},      {"a.pdf.png", Loader::Raster},
        {"a.png.pdf", Loader::Pdf},      {"pdf", Loader::Raster},         {".emf", Loader::Vector},
        {"x.pdfx", Loader::Raster},      {"x.", Loader::Raster},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoaderForName(c.name), c.loader) << c.name;
}

TEST(IntakeRules, FolderGetsOneTrailingSeparator)
{
    EXPECT_EQ(FolderWithSeparator("/home/anna/Bilder"), "/home/anna/Bilder/");
    EXPECT_EQ(FolderWithSeparator("/home/anna/Bilder/"), "/home/anna/Bilder/");
    EXPECT_EQ(FolderWithSeparator("/"), "/");
    EXPECT_EQ(FolderWithSeparator(""), "");
}

TEST(IntakeRules, PreviewFitsByWidthUnlessTheHeightOverflows)
{
    const struct {
        int boxW, boxH, picW, picH, w, h;
    } cases[] = {
        {200, 300, 400, 200, 200, 100}, // wide picture: full width
        {200, 300, 100, 400, 75, 300},  // tall picture: full height
        {200, 100, 200, 100, 200, 100}, // exactly fitting
        {200, 100, 3, 2, 150, 100},     // 200 * 2 / 3 = 133 > 100: by height, 100 * 3 / 2
        {7, 5, 32767, 1, 7, 0},         // a line of a picture: rounded down to nothing
        {4000, 3000, 32767, 32767, 3000, 3000}, // products beyond 32 bits
    };
    for (const auto& c : cases) {
        const FitSize fit = FitPreview(c.boxW, c.boxH, c.picW, c.picH);
        EXPECT_EQ(fit.width, c.w) << c.boxW << "x" << c.boxH << " " << c.picW << "x" << c.picH;
        EXPECT_EQ(fit.height, c.h) << c.boxW << "x" << c.boxH << " " << c.picW << "x" << c.picH;
    }
}

TEST(IntakeRules, SaveNamesGetTheExtensionOfTheFilterEntry)
{
    const char* extensions[] = {".bmp", ".dib", ".gif", ".iff", ".jif", ".jpg", ".lbm",
                                ".pcx", ".rle", ".tga", ".tif", ".jp2", ".png"};
    for (int i = 1; i <= 13; ++i) {
        EXPECT_EQ(SaveExtensionFor(i), extensions[i - 1]) << i;
        EXPECT_EQ(SaveFileTypeFor(i), i + 2);
    }
    EXPECT_EQ(SaveExtensionFor(0), "");
    EXPECT_EQ(SaveExtensionFor(14), "");
    EXPECT_EQ(SaveNameFor("/tmp/bild", 6), "/tmp/bild.jpg");
    EXPECT_EQ(SaveFileTypeFor(6), 8);
    EXPECT_EQ(SaveNameFor("/tmp/bild.png", 6), "/tmp/bild.png"); // an extension of its own stays
    EXPECT_EQ(SaveNameFor("/tmp/a.b/bild", 1), "/tmp/a.b/bild.bmp"); // a dot in the folder is no extension
    EXPECT_EQ(SaveNameFor("/tmp/bild", 13), "/tmp/bild.png");
}

TEST(Favourites, MoveToTheTopInsteadOfDoubling)
{
    PrefFolders f;
    f.Add("/a/");
    f.Add("/b/");
    f.Add("/c/");
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"/c/", "/b/", "/a/"}));
    f.Add("/a/");
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"/a/", "/c/", "/b/"}));
    f.Add("/a/");
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"/a/", "/c/", "/b/"}));
    // Exact comparison: another letter case or a missing separator is another folder.
    f.Add("/A/");
    f.Add("/b");
    EXPECT_EQ(f.Entries(), (std::vector<std::string>{"/b", "/A/", "/a/", "/c/", "/b/"}));
}

TEST(Favourites, FileHasOneLinePerFolderEndedByCrLf)
{
    TempDir dir;
    PrefFolders f;
    f.Add("/home/anna/Bilder/");
    f.Add("/media/Ürlaub 2024/");
    const std::string path = dir / "folders.dat";
    ASSERT_TRUE(f.Save(path));
    const auto bytes = ReadBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "/media/Ürlaub 2024/\r\n/home/anna/Bilder/\r\n");
    PrefFolders back;
    back.Load(path);
    EXPECT_EQ(back.Entries(), f.Entries());

    // An empty list gives an empty file.
    PrefFolders empty;
    ASSERT_TRUE(empty.Save(path));
    EXPECT_TRUE(ReadBytes(path).empty());
}

TEST(Favourites, SavedListIsReadBackBesideAnOldReadOnlyCopy)
{
    ProgramFolders folders;
    PrefFolders old;
    old.Add("/old/");
    ASSERT_TRUE(old.Save(folders.program() + kFoldersFile));
    if (!folders.MakeProgramFolderReadOnly())
        GTEST_SKIP() << "the program folder cannot be made read-only here";
    PrefFolders f;
    f.Add("/old/");
    f.Add("/new/");
    ASSERT_TRUE(f.Save(ProgramFileForWriting(kFoldersFile)));
    PrefFolders back;
    back.Load(ProgramFileForReading(kFoldersFile));
    EXPECT_EQ(back.Entries(), f.Entries());
}

TEST(Favourites, ReadingTakesEveryLineInOrder)
{
    const struct {
        const char* text;
        std::vector<std::string> entries;
    } cases[] = {
        {"", {}},
        {"/a/\r\n", {"/a/"}},
        {"/a/\r\n/b/\r\n", {"/a/", "/b/"}},
        {"/a/\r\n/b/", {"/a/", "/b/"}},  // last line without its end
        {"/a/\n/b/\n", {"/a/", "/b/"}},  // written by another editor
        {"/a/\r\n\r\n/b/\r\n", {"/a/", "", "/b/"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrefFolders::ParseFileText(c.text), c.entries) << c.text;
}

TEST(Favourites, MissingUnreadableOrUnwritableFileIsNoError)
{
    TempDir dir;
    PrefFolders f;
    f.Add("/x/");
    f.Load(dir / "missing.dat");
    EXPECT_TRUE(f.Entries().empty());
    // A folder where the file should be can be neither read nor replaced.
    std::filesystem::create_directory(dir / "folders.dat");
    f.Load(dir / "folders.dat");
    EXPECT_TRUE(f.Entries().empty());
    f.Add("/y/");
    EXPECT_FALSE(f.Save(dir / "folders.dat"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folders.dat"));
}

TEST(Favourites, FailedWriteKeepsTheOldFile)
{
    TempDir dir;
    PrefFolders f;
    f.Add("/old/");
    ASSERT_TRUE(f.Save(dir / "folders.dat"));
    f.Add("/a/rather/longer/new/folder/");
    {
        FileSizeLimit limit(8); // the new text stops half-way, as on a full disk
        EXPECT_FALSE(f.Save(dir / "folders.dat"));
    }
    const auto bytes = ReadBytes(dir / "folders.dat");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "/old/\r\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"folders.dat"}) << "no temporary file may stay behind";
}

TEST(RenderSize, WidthAndHeightFollowEachOtherByTheAspectRatio)
{
    RenderSizeModel m;
    m.SetSourceSize(800, 600);
    EXPECT_EQ(m.BreitEdit.Value(), 800);
    EXPECT_EQ(m.HochEdit.Value(), 600);
    m.BreitEdit.SetValue(400);
    EXPECT_EQ(m.HochEdit.Value(), 300);
    m.HochEdit.SetValue(150);
    EXPECT_EQ(m.BreitEdit.Value(), 200);
    m.BreitEdit.SetValue(401); // trunc(401 * 600 / 800) = trunc(300.75)
    EXPECT_EQ(m.HochEdit.Value(), 300);
    m.BreitEdit.SetValue(1); // trunc(0.75) = 0, held at the lower limit
    EXPECT_EQ(m.HochEdit.Value(), 1);
}

TEST(RenderSize, GuardNeverSwallowsTheNextChange)
{
    // A write to the other field that changes nothing must not leave the
    // guard set, or the user's next entry would be lost.
    RenderSizeModel m;
    m.SetSourceSize(800, 600);
    m.BreitEdit.SetValue(400);     // height 300
    m.BreitEdit.SetValue(401);     // height stays 300: no echo comes back
    m.HochEdit.SetValue(60);       // the user's next change
    EXPECT_EQ(m.BreitEdit.Value(), 80);
}

TEST(RenderSize, LargerAndSmallerByTenPercent)
{
    const struct {
        int width;
        bool larger;
        int expected;
    } cases[] = {
        {5, true, 6},       // trunc(5.5) = 5 equals the old width: one more
        {1, true, 2},       // trunc(1.1) = 1
        {10, true, 11},     {100, true, 110},   {32767, true, 32767}, // held at the upper limit
        {1, false, 1},      // trunc(0.9) = 0, held at the lower limit
        {11, false, 10},    {110, false, 99}, // 110 / 1.1 comes out a hair below 100
        {5, false, 4},
    };
    for (const auto& c : cases) {
        RenderSizeModel m;
        m.SetSourceSize(32767, 32767);
        m.BreitEdit.SetValue(c.width);
        if (c.larger)
            m.SpeedButton1Click();
        else
            m.SpeedButton2Click();
        EXPECT_EQ(m.BreitEdit.Value(), c.expected) << c.width << (c.larger ? " larger" : " smaller");
        EXPECT_EQ(m.HochEdit.Value(), c.expected) << "the height follows the width";
    }
}

TEST(RenderSize, DrawingsBeyondThePictureLimitKeepTheirAspect)
{
    const struct {
        std::int64_t w, h, fieldW, fieldH;
    } cases[] = {
        {40000, 20000, 32767, 16383},
        {20000, 40000, 16383, 32767},
        {100000, 1, 32767, 1},
        {32767, 32767, 32767, 32767},
        {1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        RenderSizeModel m;
        m.SetSourceSize(c.w, c.h);
        EXPECT_EQ(m.BreitEdit.Value(), c.fieldW) << c.w << "x" << c.h;
        EXPECT_EQ(m.HochEdit.Value(), c.fieldH) << c.w << "x" << c.h;
    }
}

TEST(RenderSize, ReopeningWithTheSameWidthStillSetsTheHeight)
{
    RenderSizeModel m;
    m.SetSourceSize(800, 600);
    m.SetSourceSize(800, 300); // width unchanged: no coupling runs from it
    EXPECT_EQ(m.BreitEdit.Value(), 800);
    EXPECT_EQ(m.HochEdit.Value(), 300);
}
