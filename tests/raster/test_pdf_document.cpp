// The PDF document: its structure, pictures stored once, JPEG files taken
// over unchanged, and its failures.
#include "raster/files/dibfile.h"
#include "raster/pdf/pdf_device.h"
#include "raster/pdf/pdf_document.h"
#include "raster/pdf/pdf_text.h"
#include "support/pdf_tools.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Stretches the whole picture into the rectangle (x, y, w, h).
void DrawWhole(Device& dc, const TDib& pic, int x, int y, int w, int h)
{
    dc.StretchDIBits(x, y, w, h, 0, 0, DibWidth(pic), DibHeight(pic), pic.Bits, pic.Info, DIB_RGB_COLORS, SRCCOPY);
}

// Turns the file's bytes into a string so that find, compare and regex can search it.
std::string Str(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

TDib Gradient(int w, int h)
{
    // Red grows with x and green with y, while blue stays at 128. For example, with w 8, column 4
    // gets red 127.
    return MakePicture(w, h, 24, [&](int x, int y) { return RGB(255 * x / w, 255 * y / h, 128); });
}

} // namespace

TEST(PdfNumbers, PointDecimalsAndNoTrailingZeros)
{
    // Numbers are written with at most four decimals. A tiny negative becomes "0", not "-0", and
    // 1e12 is written as 1000000000.
    const std::pair<double, const char*> rows[] = {
        {0, "0"},          {1, "1"},           {-3, "-3"},          {1.5, "1.5"},       {0.12, "0.12"},
        {2.0 / 3, "0.6667"}, {-0.00001, "0"},  {595.32, "595.32"}, {1e12, "1000000000"}, {-7.25, "-7.25"},
    };
    // Whatever the program's locale says about decimal commas (where the
    // machine has a German locale).
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const auto& [value, text] : rows) {
        std::string out;
        AppendPdfNumber(out, value);
        EXPECT_EQ(out, text) << value;
    }
    // The C locale is restored so that later tests do not run with decimal commas.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(PdfText, Utf8ToWinAnsiText)
{
    // Each character that code page 1252 cannot hold becomes one '?'. So does each control
    // character, each cut-off UTF-8 sequence and each byte that is not UTF-8.
    const std::pair<std::string, std::string> rows[] = {
        {"Blatt", "Blatt"},
        {"für Größe", "f\xFCr Gr\xF6\xDF" "e"},
        {"€ … – „x“", "\x80 \x85 \x96 \x84x\x93"},
        {"Ω ſ", "? ?"},          // not in the code page
        {"a\tb", "a?b"},          // control characters
        {"\x7F\xC2\x81\xC2\x9D", "???"}, // DEL and code points of unassigned bytes
        {"\xC3", "?"},            // cut-off UTF-8
        {"\xFF\xFE", "??"},       // bytes that are no UTF-8
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(PdfWinAnsiText(in), out) << in;
    // Widths are in thousandths of the em, as the device test scales them.
    EXPECT_EQ(HelveticaWidth(' '), 278);
    EXPECT_EQ(HelveticaWidth(0xFC), 556); // ü
    EXPECT_EQ(HelveticaWidth('W'), 944);
}

TEST(PdfDocument, CrossReferencePointsAtEveryObject)
{
    TempDir dir;
    const std::string path = dir / "x.pdf";
    {
        PdfDocument doc;
        ASSERT_EQ(doc.Open(path), "");
        doc.SetTitle("Plakat für Tests");
        PdfDevice dc(doc, PageCaps(50, 40, 72));
        const TDib pic = Gradient(8, 8);
        for (int page = 0; page < 3; ++page) {
            DrawWhole(dc, pic, 2, 2, 16, 16);
            dc.TextOut(1, 20, "Seite " + std::to_string(page));
            dc.FinishPage();
        }
        ASSERT_EQ(doc.Close(), "");
    }
    const std::string pdf = Str(ReadBytes(path));
    // The file must start with the header and end with startxref, its offset and %%EOF.
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(pdf, m, std::regex("startxref\n([0-9]+)\n%%EOF\n$")));
    const std::size_t xref = std::stoul(m[1]);
    // The offset after startxref must land on the cross-reference table itself.
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::size_t pos = xref + 5;
    const std::size_t eol = pdf.find('\n', pos);
    // The subsection line reads "0 N". Skipping "0 " leaves N, the number of entries including the
    // free entry 0.
    const int count = std::stoi(pdf.substr(pos + 2, eol - pos - 2)); // "0 N"
    pos = eol + 1;
    // Entry 0 is the free head of the list. Every entry takes exactly 20 bytes, so entry n lies at
    // 20 n from here.
    ASSERT_EQ(pdf.substr(pos, 20), "0000000000 65535 f \n");
    for (int n = 1; n < count; ++n) {
        const std::string entry = pdf.substr(pos + 20 * static_cast<std::size_t>(n), 20);
        // The first ten digits are the offset. It must land exactly on "n 0 obj", so that each
        // object number matches its offset.
        ASSERT_EQ(entry.substr(10), " 00000 n \n") << n;
        const std::size_t offset = std::stoul(entry.substr(0, 10));
        const std::string head = std::to_string(n) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(offset, head.size(), head), 0) << "object " << n;
    }
    // The trailer's /Size must equal the entry count in the table.
    EXPECT_NE(pdf.find("/Size " + std::to_string(count)), std::string::npos);

    // pdfinfo is optional here. At 72 dpi one pixel is one point, so 50 x 40 pixels give a 50 x 40
    // pt page.
    if (HaveTool("pdfinfo")) {
        const std::string info = ToolOutput(dir, "pdfinfo " + Q(path));
        EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
        EXPECT_NE(info.find("Title:           Plakat für Tests"), std::string::npos) << info;
        EXPECT_NE(info.find("Page size:       50 x 40 pts"), std::string::npos) << info;
    }
}

TEST(PdfDocument, APictureKeptForTheDocumentIsStoredOnceForAllPages)
{
    REQUIRE_TOOL("pdftoppm");
    TempDir dir;
    const TDib pic = Gradient(30, 20);
    // The same four pages are written twice, once with the picture kept for the document and once
    // without.
    auto write = [&](const std::string& path, bool keep) {
        PdfDocument doc;
        ASSERT_EQ(doc.Open(path), "");
        if (keep)
            doc.KeepPicture(pic);
        PdfDevice dc(doc, PageCaps(60, 40, 72));
        // Each page shows one quarter of the picture, enlarged.
        for (int q = 0; q < 4; ++q) {
            // Quarter q uses source column 15 (q mod 2) and row 10 (q / 2). For example, q = 3
            // starts at (15, 10). Each 15 x 10 part is enlarged four times to fill the page.
            dc.StretchDIBits(0, 0, 60, 40, 15 * (q % 2), 10 * (q / 2), 15, 10, pic.Bits, pic.Info, DIB_RGB_COLORS,
                             SRCCOPY);
            dc.FinishPage();
        }
        ASSERT_EQ(doc.Close(), "");
    };
    write(dir / "kept.pdf", true);
    write(dir / "each.pdf", false);
    const auto kept = ReadBytes(dir / "kept.pdf"), each = ReadBytes(dir / "each.pdf");
    // A kept picture gives one image object for all four pages.
    EXPECT_EQ(CountOccurrences(kept, "/Subtype /Image"), 1);
    EXPECT_EQ(CountOccurrences(each, "/Subtype /Image"), 4); // only the part each page shows
    for (int page = 1; page <= 4; ++page) {
        const RgbImage a = RenderPdfPageSampled(dir, dir / "kept.pdf", page, 60, 40);
        const RgbImage b = RenderPdfPageSampled(dir, dir / "each.pdf", page, 60, 40);
        ASSERT_TRUE(a.valid() && b.valid());
        // Drawing the kept picture whole through a clip must look exactly like storing the part,
        // with tolerance 0.
        EXPECT_EQ(DifferentPixels(a, b, 0), 0) << "page " << page;
    }
}

namespace {

struct JpegCase {
    const char* name;
    // Makes the JPEG file `path` (false when the tool for it is missing).
    std::function<bool(const TempDir&, const std::string& path)> make;
    const char* colourSpace; // what the image object says
    bool decodeArray;        // Adobe's inverted CMYK
};

// The quality is set before each save, and success means SaveDib returned 1.
bool SaveOurs(const TDib& pic, const std::string& path)
{
    SetJPEGQual(85);
    return SaveDib(pic, path, kFileTypeJpg) == 1;
}

const std::vector<JpegCase>& JpegCases()
{
    static const std::vector<JpegCase> cases{
        {"colour", [](const TempDir&, const std::string& p) { return SaveOurs(Gradient(48, 32), p); }, "/DeviceRGB",
         false},
        {"grey",
         [](const TempDir&, const std::string& p) {
             TDib grey = MakePicture(40, 30, 8, [](int x, int y) { return static_cast<std::uint32_t>(5 * x + 2 * y); });
             for (int i = 0; i < 256; ++i)
                 grey.LogPal.palPalEntry[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                               static_cast<std::uint8_t>(i), 0};
             SyncPaletteFromLogPal(grey);
             return SaveOurs(grey, p);
         },
         "/DeviceGray", false},
        {"progressive",
         [](const TempDir&, const std::string& p) {
             // The progressive and CMYK files need ImageMagick's convert. Without it the case is
             // skipped.
             return HaveTool("convert") &&
                    Shell("convert -size 48x32 gradient:yellow-navy -interlace JPEG " + Q(p)) == 0;
         },
         "/DeviceRGB", false},
        {"Adobe CMYK",
         [](const TempDir&, const std::string& p) {
             return HaveTool("convert") &&
                    Shell("convert -size 48x32 gradient:orange-teal -colorspace CMYK " + Q(p)) == 0;
         },
         "/DeviceCMYK", true},
    };
    return cases;
}

} // namespace

class PdfJpegFile : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PdfJpegFile, GoesInUnchangedAndLooksLikeTheDecodedPicture)
{
    REQUIRE_TOOL("pdftoppm");
    const JpegCase& c = JpegCases()[GetParam()];
    TempDir dir;
    const std::string jpg = dir / "in.jpg";
    // The JPEG is made first and then decoded by OpenDib. The decoded picture must be one the file
    // can stand for.
    if (!c.make(dir, jpg))
        GTEST_SKIP() << "cannot make the JPEG file";
    const std::vector<std::uint8_t> bytes = ReadBytes(jpg);
    TDib pic;
    OpenDib(pic, jpg, kFileTypeAuto);
    ASSERT_NE(pic.Bits, nullptr);
    ASSERT_TRUE(JpegFitsPicture(bytes, pic));
    const int w = DibWidth(pic), h = DibHeight(pic);

    const std::string path = dir / "out.pdf";
    {
        PdfDocument doc;
        ASSERT_EQ(doc.Open(path), "");
        // The file is given to the document with its picture and used on two pages. It must still
        // be stored once.
        EXPECT_TRUE(doc.KeepPictureWithJpeg(pic, bytes));
        PdfDevice dc(doc, PageCaps(4 * w, 4 * h, 72));
        for (int page = 0; page < 2; ++page) {
            DrawWhole(dc, pic, 0, 0, 4 * w, 4 * h);
            dc.FinishPage();
        }
        ASSERT_EQ(doc.Close(), "");
    }
    const std::vector<std::uint8_t> pdf = ReadBytes(path);
    // The JPEG's bytes appear unchanged inside the PDF.
    EXPECT_TRUE(Contains(pdf, bytes)) << "the file's bytes, verbatim";
    EXPECT_EQ(CountOccurrences(pdf, "/Subtype /Image"), 1);
    EXPECT_EQ(CountOccurrences(pdf, "/DCTDecode"), 1);
    EXPECT_EQ(CountOccurrences(pdf, c.colourSpace), 1);
    // Only the CMYK case carries the decode array that inverts its four components.
    EXPECT_EQ(CountOccurrences(pdf, "/Decode [1 0 1 0 1 0 1 0]"), c.decodeArray ? 1 : 0);

    // Poppler decodes the file itself; our decoder made the picture. Both
    // agree but for rounding (CMYK to RGB differs a little more).
    const RgbImage page = RenderPdfPageSampled(dir, path, 2, 4 * w, 4 * h);
    ASSERT_TRUE(page.valid());
    RgbImage small;
    small.width = w;
    small.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each picture pixel covers a 4 x 4 block of the page. The sample at (4 x + 1, 4 y +
            // 1) lies inside the block, away from its edges.
            const std::uint8_t* p = page.at(4 * x + 1, 4 * y + 1);
            small.rgb.insert(small.rgb.end(), p, p + 3);
        }
    // The allowed mean difference is 3, or 12 for CMYK, whose conversion to RGB differs more
    // between the two decoders.
    EXPECT_LT(MeanDifference(small, ToRgb(pic)), c.decodeArray ? 12.0 : 3.0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PdfJpegFile, ::testing::Range<std::size_t>(0, JpegCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             std::string name = JpegCases()[param.param].name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(PdfDocument, JpegFilesThatCannotStandForThePictureAreRefused)
{
    TempDir dir;
    const TDib colour = Gradient(48, 32);
    ASSERT_TRUE(SaveOurs(colour, dir / "c.jpg"));
    const std::vector<std::uint8_t> good = ReadBytes(dir / "c.jpg");
    ASSERT_TRUE(JpegFitsPicture(good, colour));

    EXPECT_FALSE(JpegFitsPicture(good, Gradient(48, 31))) << "another size";
    TDib eight;
    newdib(eight, 48, 32, 8, nullptr, 0);
    EXPECT_FALSE(JpegFitsPicture(good, eight)) << "a colour file for a palette picture";
    // A file fits only a picture of its own size and kind. A palette picture and an empty picture
    // are refused.
    EXPECT_FALSE(JpegFitsPicture(good, TDib{})) << "no picture";
    // Frames that not every PDF reader's DCT filter takes: the frame
    // header of our file changed in place.
    std::size_t sof = 0;
    // The search for the SOF0 marker starts after the file's first two bytes.
    for (std::size_t i = 2; i + 1 < good.size(); ++i)
        if (good[i] == 0xFF && good[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    ASSERT_GT(sof, 0u);
    struct Patch {
        const char* what;
        std::size_t at; // offset from the marker
        std::uint8_t value;
    };
    const Patch patches[] = {
        {"arithmetic coding", 1, 0xC9}, {"lossless", 1, 0xC3}, {"12 bits", 4, 12}, {"two components", 9, 2}};
    for (const Patch& p : patches) {
        std::vector<std::uint8_t> changed = good;
        changed[sof + p.at] = p.value;
        const auto f = InspectJpeg(changed);
        ASSERT_TRUE(f) << p.what;
        EXPECT_FALSE(f->embeddable) << p.what;
        EXPECT_FALSE(JpegFitsPicture(changed, colour)) << p.what;
    }
    // Every cut before the first scan leaves no usable header; cut
    // anywhere, the reader neither crashes nor reads beyond the end.
    const auto frame = InspectJpeg(good);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 48);
    EXPECT_EQ(frame->height, 32);
    EXPECT_EQ(frame->components, 3);
    std::size_t sos = 0;
    for (std::size_t i = 0; i + 1 < good.size(); ++i)
        if (good[i] == 0xFF && good[i + 1] == 0xDA) {
            sos = i;
            break;
        }
    ASSERT_GT(sos, 0u);
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<std::uint8_t> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        const auto f = InspectJpeg(part);
        // Only cuts that end before the scan marker and its two length bytes must give no frame.
        // Later cuts just run through InspectJpeg.
        if (cut < sos + 4) {
            EXPECT_FALSE(f) << cut;
        }
    }
    std::vector<std::uint8_t> longer = good;
    // Bytes 4 and 5 hold the length of the segment after the start marker. Setting them to 0xFF
    // 0xFF claims 65535 bytes.
    longer[4] = longer[5] = 0xFF; // the first segment claims more than the file holds
    EXPECT_FALSE(InspectJpeg(longer));

    // A refused file: the picture still goes in, from its pixels.
    const std::string path = dir / "r.pdf";
    {
        PdfDocument doc;
        ASSERT_EQ(doc.Open(path), "");
        const TDib other = Gradient(48, 31);
        // A refused file leaves the picture to be stored from its pixels: no DCT stream, and one
        // Flate stream with DecodeParms.
        EXPECT_FALSE(doc.KeepPictureWithJpeg(other, good));
        PdfDevice dc(doc, PageCaps(48, 31, 72));
        DrawWhole(dc, other, 0, 0, 48, 31);
        dc.FinishPage();
        ASSERT_EQ(doc.Close(), "");
    }
    const auto pdf = ReadBytes(path);
    EXPECT_EQ(CountOccurrences(pdf, "/DCTDecode"), 0);
    EXPECT_EQ(CountOccurrences(pdf, "/FlateDecode /DecodeParms"), 1);
}

TEST(PdfDocument, LargeOneOffPicturesGoInAsJpegKeptOnesLossless)
{
    TempDir dir;
    // Both pictures are 1000 x 1000 and each is drawn once on a page of 100 x 100 at 720 dpi. Only
    // the kept one is kept.
    const TDib page = Gradient(1000, 1000); // a page image drawn once
    const TDib kept = Gradient(1000, 1000);
    const std::string path = dir / "j.pdf";
    {
        PdfDocument doc;
        ASSERT_EQ(doc.Open(path), "");
        doc.KeepPicture(kept);
        PdfDevice dc(doc, PageCaps(100, 100, 720));
        DrawWhole(dc, page, 0, 0, 100, 100);
        DrawWhole(dc, kept, 0, 0, 100, 100);
        dc.FinishPage();
        ASSERT_EQ(doc.Close(), "");
    }
    const auto pdf = ReadBytes(path);
    // There are two image objects: the one-off picture as JPEG and the kept one with Flate.
    EXPECT_EQ(CountOccurrences(pdf, "/Subtype /Image"), 2);
    EXPECT_EQ(CountOccurrences(pdf, "/DCTDecode"), 1);
    EXPECT_EQ(CountOccurrences(pdf, "/FlateDecode /DecodeParms"), 1);
}

TEST(PdfDocument, WriteErrorsAreReported)
{
    TempDir dir;
    PdfDocument missing;
    // Opening in a folder that does not exist returns a message, and ok() turns false.
    EXPECT_NE(missing.Open(dir / "no-such-folder/x.pdf"), "");
    EXPECT_FALSE(missing.ok());

    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    PdfDocument full;
    // /dev/full opens, but every write to it fails for lack of space.
    ASSERT_EQ(full.Open("/dev/full"), "");
    // Noise deflates badly: more than the output's buffer reaches the file.
    std::uint32_t seed = 12345;
    // Each pixel takes the next value of the generator, because seed is captured by reference. Its
    // bits 8 to 31 give the colour.
    const TDib pic = MakePicture(800, 800, 24, [&](int, int) {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8 & 0xFFFFFF;
    });
    {
        PdfDevice dc(full, PageCaps(100, 100, 72));
        DrawWhole(dc, pic, 0, 0, 100, 100);
        dc.FinishPage();
    }
    // The failed write is remembered. Close then returns the message for the full device.
    EXPECT_FALSE(full.ok());
    EXPECT_EQ(full.Close(), "Nicht genug Platz auf dem Datenträger");
}
