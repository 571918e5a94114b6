// The intake's rules without a window: the file list's type filter, the
// choice of loader, the folder of a file, the preview fit and save names.
#include "intake/picture_intake.h"
#include "raster/files/dibfile.h"

#include <gtest/gtest.h>

#include <set>

using namespace tapetra;

// The entries as the user sees them, in this order.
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

// What the filter offers can be opened: "Alle Grafiken" is exactly the
// single formats, each entry is named after its extension, and every
// extension goes to a loader that reads it (drawings and PDF files to
// their own, every other one to a format of the raster library).
TEST(IntakeRules, EveryFilteredFileTypeHasALoader)
{
    const auto& e = FileFilterEntries();
    const std::vector<std::string> all = SplitPatterns(e[0].pattern);
    std::set<std::string> single;
    for (std::size_t i = 1; i + 1 < e.size(); ++i) {
        const std::vector<std::string> patterns = SplitPatterns(e[i].pattern);
        ASSERT_EQ(patterns.size(), 1u) << e[i].text;
        const std::string& p = patterns[0];
        ASSERT_EQ(p.rfind("*.", 0), 0u) << p;
        EXPECT_EQ(std::string(e[i].text).rfind(p.substr(2) + " - ", 0), 0u) << e[i].text;
        single.insert(p);

        const std::string name = "bild" + p.substr(1);
        switch (LoaderForName(name)) {
        case Loader::Pdf: EXPECT_EQ(p, "*.PDF"); break;
        case Loader::Vector: EXPECT_EQ(p, "*.EMF"); break;
        case Loader::Raster: EXPECT_NE(FileTypeFromName(name), 0) << name << ": no raster format"; break;
        }
    }
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()), single);
    EXPECT_EQ(all.size(), single.size()) << "no pattern twice";
    EXPECT_EQ(SplitPatterns(e.back().pattern), std::vector<std::string>{"*"});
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
    // The first twelve entries as the raster library defines its save filter.
    const char* extensions[] = {".bmp", ".dib", ".gif", ".iff", ".jif", ".jpg",
                                ".lbm", ".pcx", ".rle", ".tga", ".tif", ".jp2"};
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(SaveExtensionFor(i), extensions[i - 1]) << i;
        EXPECT_EQ(SaveFileTypeFor(i), i + 2);
    }
    // Every entry of the save dialog, the later formats too: the appended
    // extension names the format the file is written in.
    for (int i = 1; i <= SaveFilterCount(); ++i) {
        const std::string name = SaveNameFor("/tmp/bild", i);
        EXPECT_EQ(name, "/tmp/bild" + SaveExtensionFor(i));
        EXPECT_EQ(FileTypeFromName(name), SaveFileTypeFor(i)) << name;
    }
    EXPECT_EQ(SaveExtensionFor(0), "");
    EXPECT_EQ(SaveExtensionFor(SaveFilterCount() + 1), "");
    EXPECT_EQ(SaveNameFor("/tmp/bild", 6), "/tmp/bild.jpg");
    EXPECT_EQ(SaveFileTypeFor(6), 8);
    EXPECT_EQ(SaveNameFor("/tmp/bild.png", 6), "/tmp/bild.png"); // an extension of its own stays
    EXPECT_EQ(SaveNameFor("/tmp/a.b/bild", 1), "/tmp/a.b/bild.bmp"); // a dot in the folder is no extension
    EXPECT_EQ(SaveNameFor("/tmp/bild", 13), "/tmp/bild.png");
}
