/*
 * Tests the colour operations on TDib pictures by their exact output. It covers single pixels
 * against values worked out by hand, parameters far outside the dialogs, HSLtoRGB,
 * StretchHistogramm's range, selection runs and masks made from pictures. A table of every colour
 * operation with fixed parameters is run through several shared checks. These are palette pictures
 * (entries change, indices stay), 1-bit pictures, masked 24-bit pictures, and long runs against
 * single pixels. Masks are 1-bit TDibs whose set bits select pixels, and every operation takes the
 * picture, an optional mask and, for some calls, a progress callback.
 */
#include "operations/color_adjustments.h"
#include "operations/hsl.h"
#include "operations/selection.h"

#include "support/picture_copies.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tapetra;
using namespace tapetra::test;

namespace {

using Op = std::function<OpStatus(TDib&, const TDib*)>;

// Pairs an operation with the name the coverage tests compare against; the names DibInvert,
// Helligkeit, Kontrast and StretchHistogramm choose special branches, so renaming an entry moves
// it into another branch.
struct NamedOp {
    std::string name;
    Op op;
};

// Every colour operation with parameters that change most colours.
std::vector<NamedOp> AllColourOps()
{
    // The parameters are chosen so most colours move, which lets a test tell a changed pixel from
    // a skipped one; each lambda passes its mask on unchanged.
    return {
        {"DibInvert", [](TDib& d, const TDib* m) { return DibInvert(d, m); }},
        {"Helligkeit", [](TDib& d, const TDib* m) { return Helligkeit(d, 40, m); }},
        {"Kontrast", [](TDib& d, const TDib* m) { return Kontrast(d, 160, m); }},
        {"Saettigung", [](TDib& d, const TDib* m) { return Saettigung(d, -60, m); }},
        {"HighMidShadow", [](TDib& d, const TDib* m) { return HighMidShadow(d, 200, 100, 40, m); }},
        {"RedGreenBlue", [](TDib& d, const TDib* m) { return RedGreenBlue(d, 30, -40, 70, m); }},
        {"Colorize", [](TDib& d, const TDib* m) { return Colorize(d, 90, 200, m); }},
        {"Gamma", [](TDib& d, const TDib* m) { return Gamma(d, 1.8, m); }},
        {"DibGrayscale", [](TDib& d, const TDib* m) { return DibGrayscale(d, m); }},
        {"StretchHistogramm", [](TDib& d, const TDib* m) { return StretchHistogramm(d, m); }},
        {"DibPoster", [](TDib& d, const TDib* m) { return DibPoster(d, 3, m); }},
        {"DibSolar", [](TDib& d, const TDib* m) { return DibSolar(d, 100, m); }},
    };
}

// One input colour and the colour the operation must turn it into; the test fills a 3-pixel row
// with the input.
struct FormulaCase {
    const char* what;
    std::function<OpStatus(TDib&)> op;
    COLORREF in;
    COLORREF out;
};

} // namespace

// One pixel through each formula; the values are worked out by hand.
TEST(ColourFormulas, SinglePixelsGiveTheFormulasValues)
{
    // Worked values: Helligkeit(50) adds 50 and clamps, so 205 becomes 255. Kontrast(50) halves
    // each value's distance from 127 and truncates toward zero, so 0 gives 127 - 63 = 64 and 255
    // gives 127 + 64 = 191. DibPoster(n) clears the low n bits, so 0x7F with 4 is 0x70.
    // DibSolar(t) inverts all three channels once their sum reaches 3 * (255 - t), which is 381
    // for 128 and 762 for 1.
    const std::vector<FormulaCase> cases = {
        {"Helligkeit(0) leaves values", [](TDib& d) { return Helligkeit(d, 0); }, RGB(12, 200, 255), RGB(12, 200, 255)},
        {"Helligkeit(50) clamps at 255", [](TDib& d) { return Helligkeit(d, 50); }, RGB(10, 205, 250), RGB(60, 255, 255)},
        {"Helligkeit(-127) clamps at 0", [](TDib& d) { return Helligkeit(d, -127); }, RGB(100, 200, 127), RGB(0, 73, 0)},
        {"Kontrast(100) leaves values", [](TDib& d) { return Kontrast(d, 100); }, RGB(0, 127, 255), RGB(0, 127, 255)},
        {"Kontrast(0) gives 127", [](TDib& d) { return Kontrast(d, 0); }, RGB(0, 128, 255), RGB(127, 127, 127)},
        {"Kontrast(50) truncates toward zero", [](TDib& d) { return Kontrast(d, 50); }, RGB(0, 127, 255), RGB(64, 127, 191)},
        {"Kontrast(150) both halves", [](TDib& d) { return Kontrast(d, 150); }, RGB(100, 128, 200), RGB(50, 192, 228)},
        {"Kontrast(200) splits at 128", [](TDib& d) { return Kontrast(d, 200); }, RGB(127, 128, 0), RGB(0, 255, 0)},
        {"Saettigung(0) leaves values", [](TDib& d) { return Saettigung(d, 0); }, RGB(3, 128, 250), RGB(3, 128, 250)},
        {"Saettigung(-50)", [](TDib& d) { return Saettigung(d, -50); }, RGB(0, 1, 255), RGB(64, 65, 191)},
        {"Saettigung(100) clamps", [](TDib& d) { return Saettigung(d, 100); }, RGB(0, 130, 200), RGB(0, 132, 255)},
        {"Saettigung(-100) gives 128", [](TDib& d) { return Saettigung(d, -100); }, RGB(0, 77, 255), RGB(128, 128, 128)},
        {"HighMidShadow(100,200,150): Y 100 is white", [](TDib& d) { return HighMidShadow(d, 100, 200, 150); },
         RGB(100, 100, 100), RGB(255, 255, 255)},
        {"HighMidShadow(100,200,150): Y 99 is black", [](TDib& d) { return HighMidShadow(d, 100, 200, 150); },
         RGB(99, 99, 99), RGB(0, 0, 0)},
        {"HighMidShadow(100,200,150): red (Y 76) is black", [](TDib& d) { return HighMidShadow(d, 100, 200, 150); },
         RGB(255, 0, 0), RGB(0, 0, 0)},
        {"HighMidShadow(100,200,150): green (Y 150) is white",
         [](TDib& d) { return HighMidShadow(d, 100, 200, 150); }, RGB(0, 255, 0), RGB(255, 255, 255)},
        {"HighMidShadow(200,150,50) moves midtones", [](TDib& d) { return HighMidShadow(d, 200, 150, 50); },
         RGB(100, 100, 100), RGB(122, 122, 122)},
        {"HighMidShadow(200,150,50) clamps channels", [](TDib& d) { return HighMidShadow(d, 200, 150, 50); },
         RGB(250, 0, 0), RGB(255, 22, 22)},
        {"HighMidShadow(200,150,50): Y 40 is black", [](TDib& d) { return HighMidShadow(d, 200, 150, 50); },
         RGB(40, 40, 40), RGB(0, 0, 0)},
        {"HighMidShadow defaults leave values", [](TDib& d) { return HighMidShadow(d, 255, 128, 0); },
         RGB(10, 20, 30), RGB(10, 20, 30)},
        {"RedGreenBlue(0,0,0) leaves values", [](TDib& d) { return RedGreenBlue(d, 0, 0, 0); }, RGB(13, 200, 255),
         RGB(13, 200, 255)},
        {"RedGreenBlue(50,-50,0)", [](TDib& d) { return RedGreenBlue(d, 50, -50, 0); }, RGB(200, 200, 200),
         RGB(255, 100, 200)},
        {"RedGreenBlue(50,-50,0) truncates", [](TDib& d) { return RedGreenBlue(d, 50, -50, 0); }, RGB(3, 3, 3),
         RGB(4, 1, 3)},
        {"RedGreenBlue(-100,100,0)", [](TDib& d) { return RedGreenBlue(d, -100, 100, 0); }, RGB(200, 100, 7),
         RGB(0, 200, 7)},
        {"Colorize uses the separately truncated luminance", [](TDib& d) { return Colorize(d, 0, 0); }, RGB(1, 1, 1),
         RGB(1, 1, 1)},
        {"Colorize(0,255) of white", [](TDib& d) { return Colorize(d, 0, 255); }, RGB(255, 255, 255),
         RGB(255, 253, 253)},
        {"Colorize(128,128)", [](TDib& d) { return Colorize(d, 128, 128); }, RGB(100, 150, 200), RGB(82, 196, 197)},
        {"Gamma(1.8) of 128 is 182", [](TDib& d) { return Gamma(d, 1.8); }, RGB(128, 0, 255), RGB(182, 0, 255)},
        {"Gamma(1.0) leaves values", [](TDib& d) { return Gamma(d, 1.0); }, RGB(77, 1, 254), RGB(77, 1, 254)},
        {"Gamma(0.5) darkens", [](TDib& d) { return Gamma(d, 0.5); }, RGB(128, 64, 0), RGB(75, 0, 0)},
        {"Gamma(3.0) rounds ties to even", [](TDib& d) { return Gamma(d, 3.0); }, RGB(96, 32, 0), RGB(178, 64, 0)},
        {"DibGrayscale of red", [](TDib& d) { return DibGrayscale(d); }, RGB(255, 0, 0), RGB(76, 76, 76)},
        {"DibGrayscale of green", [](TDib& d) { return DibGrayscale(d); }, RGB(0, 255, 0), RGB(150, 150, 150)},
        {"DibGrayscale of blue", [](TDib& d) { return DibGrayscale(d); }, RGB(0, 0, 255), RGB(28, 28, 28)},
        {"DibGrayscale sums first", [](TDib& d) { return DibGrayscale(d); }, RGB(1, 1, 1), RGB(1, 1, 1)},
        {"DibGrayscale mixed", [](TDib& d) { return DibGrayscale(d); }, RGB(10, 20, 30), RGB(18, 18, 18)},
        {"DibPoster(4) of 0x7F is 0x70", [](TDib& d) { return DibPoster(d, 4); }, RGB(0x7F, 0x80, 0xFF),
         RGB(0x70, 0x80, 0xF0)},
        {"DibPoster(7)", [](TDib& d) { return DibPoster(d, 7); }, RGB(0x7F, 0x80, 0xFF), RGB(0, 0x80, 0x80)},
        {"DibPoster(8) clears all", [](TDib& d) { return DibPoster(d, 8); }, RGB(0x7F, 0x80, 0xFF), RGB(0, 0, 0)},
        {"DibSolar(128) at the threshold 381", [](TDib& d) { return DibSolar(d, 128); }, RGB(127, 127, 127),
         RGB(128, 128, 128)},
        {"DibSolar(128) below the threshold", [](TDib& d) { return DibSolar(d, 128); }, RGB(127, 127, 126),
         RGB(127, 127, 126)},
        {"DibSolar(128) inverts all channels", [](TDib& d) { return DibSolar(d, 128); }, RGB(255, 200, 0),
         RGB(0, 55, 255)},
        {"DibSolar(255) inverts black", [](TDib& d) { return DibSolar(d, 255); }, RGB(0, 0, 0), RGB(255, 255, 255)},
        {"DibSolar(1) threshold 762", [](TDib& d) { return DibSolar(d, 1); }, RGB(255, 255, 252), RGB(0, 0, 3)},
        {"DibSolar(1) below 762", [](TDib& d) { return DibSolar(d, 1); }, RGB(255, 255, 251), RGB(255, 255, 251)},
        {"DibInvert", [](TDib& d) { return DibInvert(d); }, RGB(0, 100, 255), RGB(255, 155, 0)},
    };
    // Every pixel of the row must carry the output, not only the first, so an operation that stops
    // early fails here.
    for (const FormulaCase& c : cases) {
        TDib dib = MakePicture(3, 1, 24, [&](int, int) { return c.in; });
        EXPECT_EQ(c.op(dib), OpStatus::Done) << c.what;
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(getpixel(dib, x, 0), c.out) << c.what << " got " << std::hex << getpixel(dib, x, 0);
    }
}

TEST(ColourFormulas, ParametersBeyondTheDialogsStayInRange)
{
    // Beyond the dialogs' ranges the formulas still give 0 … 255 and never
    // overflow (the sanitizer build would stop on that).
    TDib dib = NoisePicture(16, 4, 3);
    // RedGreenBlue scales each channel by (100 + p) percent, as 50 turning 200 into 255 and 3 into
    // 4 shows; -250 gives a negative factor and so 0, INT_MAX saturates every nonzero green to
    // 255, INT_MIN clears blue.
    EXPECT_EQ(RedGreenBlue(dib, -250, 2147483647, -2147483647 - 1), OpStatus::Done);
    for (int x = 0; x < 16; ++x) {
        const COLORREF c = getpixel(dib, x, 0);
        EXPECT_EQ(GetRValue(c), 0);                        // a factor below zero stops at 0
        EXPECT_TRUE(GetGValue(c) == 0 || GetGValue(c) == 255);
        EXPECT_EQ(GetBValue(c), 0);
    }
    EXPECT_EQ(Helligkeit(dib, -2147483647 - 1), OpStatus::Done);
    // Helligkeit with INT_MIN clears every channel; the later calls then run on this dark picture
    // and only their status is checked.
    EXPECT_EQ(getpixel(dib, 5, 1), 0u);
    EXPECT_EQ(Saettigung(dib, 2147483647), OpStatus::Done);
    EXPECT_EQ(Kontrast(dib, 2147483647), OpStatus::Done);
    EXPECT_EQ(HighMidShadow(dib, 2147483647, -2147483647 - 1, 0), OpStatus::Done);
    EXPECT_EQ(DibSolar(dib, -2147483647 - 1), OpStatus::Done); // threshold far above 765: no change
    // Negative, zero, huge and NaN exponents must all still return Done; their pixel values are
    // not checked.
    for (double g : {-3.0, 0.0, 1e300, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(Gamma(dib, g), OpStatus::Done);
}

// Hue, saturation and lightness each run 0 … 255, and hue 0 and hue 255 both give red, so the hue
// circle closes at 255.
TEST(HslToRgb, KnownColours)
{
    struct Case {
        int h, s, l;
        int r, g, b;
    };
    const std::vector<Case> cases = {
        {0, 255, 127, 255, 0, 0},     // hue 0 is red
        {255, 255, 127, 255, 0, 0},   // and so is hue 255
        {43, 255, 127, 253, 255, 0},  // h = 258, second segment
        {213, 255, 127, 255, 0, 253}, // h = 1281, last segment
        {0, 255, 255, 255, 255, 255}, // light 255 is white
        {0, 255, 0, 2, 0, 0},         // light 0 leaves c - (127c >> 7)
        {128, 128, 140, 82, 196, 197},
        {170, 200, 60, 13, 13, 109},
        {0, 0, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const Rgb rgb = HSLtoRGB(c.h, c.s, c.l);
        EXPECT_EQ(rgb.r, c.r) << c.h << "," << c.s << "," << c.l;
        EXPECT_EQ(rgb.g, c.g) << c.h << "," << c.s << "," << c.l;
        EXPECT_EQ(rgb.b, c.b) << c.h << "," << c.s << "," << c.l;
    }
    // Zero saturation gives grey whatever the hue: lightness 127 gives 128 in all three channels
    // for every 17th hue.
    for (int hue = 0; hue < 256; hue += 17) {
        const Rgb grey = HSLtoRGB(hue, 0, 127);
        EXPECT_EQ(grey.r, 128);
        EXPECT_EQ(grey.g, 128);
        EXPECT_EQ(grey.b, 128);
    }
    // Out-of-range inputs are clamped: hue -5 and saturation 300 give red 255 and green 0, as hue
    // 0 at saturation 255 does.
    const Rgb clamped = HSLtoRGB(-5, 300, 127);
    EXPECT_EQ(clamped.r, 255);
    EXPECT_EQ(clamped.g, 0);
}

// The red pixel does not widen the range beyond 50 … 200. Each value maps to (c - 50) * 256 / 151,
// truncated toward zero: 125 gives 127, 200 gives 254, red's 255 gives 347 and its 0 gives -84,
// both clamped.
TEST(StretchHistogramm, TrueColourRangeFiftyToTwoHundred)
{
    const COLORREF in[4] = {RGB(50, 50, 50), RGB(125, 125, 125), RGB(200, 200, 200), RGB(255, 0, 0)};
    TDib dib = MakePicture(4, 1, 24, [&](int x, int) { return in[x]; });
    EXPECT_EQ(StretchHistogramm(dib), OpStatus::Done);
    EXPECT_EQ(getpixel(dib, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(getpixel(dib, 1, 0), RGB(127, 127, 127));
    EXPECT_EQ(getpixel(dib, 2, 0), RGB(254, 254, 254)); // the divisor is max - min + 1
    EXPECT_EQ(getpixel(dib, 3, 0), RGB(255, 0, 0));     // 347 clamped; -84 clamped
}

// Only the selected 50 and 200 set the range; had the unselected 0 and 255 set it, 50 would not
// map to 0.
TEST(StretchHistogramm, RangeComesFromTheSelectedPixelsOnly)
{
    const COLORREF in[4] = {RGB(0, 0, 0), RGB(50, 50, 50), RGB(200, 200, 200), RGB(255, 255, 255)};
    TDib dib = MakePicture(4, 1, 24, [&](int x, int) { return in[x]; });
    const TDib mask = MakeMask(4, 1, [](int x, int) { return x == 1 || x == 2; });
    EXPECT_EQ(StretchHistogramm(dib, &mask), OpStatus::Done);
    EXPECT_EQ(getpixel(dib, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(getpixel(dib, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(getpixel(dib, 2, 0), RGB(254, 254, 254));
    EXPECT_EQ(getpixel(dib, 3, 0), RGB(255, 255, 255));

    // An empty selection finds no range and changes nothing.
    TDib other = MakePicture(4, 1, 24, [&](int x, int) { return in[x]; });
    const TDib none = MakeMask(4, 1, [](int, int) { return false; });
    // An all-false mask finds no range; the bytes must stay exactly as they were.
    const auto before = PixelBytes(other);
    EXPECT_EQ(StretchHistogramm(other, &none), OpStatus::Done);
    EXPECT_EQ(PixelBytes(other), before);
}

namespace {

// Writes only LogPal; most callers follow with SyncPaletteFromLogPal so the picture's other
// palette data carries the same colours.
void SetEntry(TDib& dib, int i, int r, int g, int b)
{
    dib.LogPal.palPalEntry[i] = PALETTEENTRY{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                             static_cast<std::uint8_t>(b), 0};
}

// Reads a logical palette entry as a COLORREF, so it compares directly with getpixel of a 24-bit
// picture.
COLORREF Entry(const TDib& dib, int i)
{
    const PALETTEENTRY& e = dib.LogPal.palPalEntry[i];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

} // namespace

// On palette pictures the entries are stretched, not the pixels, and only entries that some pixel
// uses set the range.
TEST(StretchHistogramm, PalettePicturesScanOnlyTheIndicesInUse)
{
    // 8 bits: index 0 (black) and 4 (white) exist in the palette but no pixel
    // uses them, so the range is that of indices 3 and 9.
    TDib dib = MakePicture(4, 2, 8, [](int x, int) { return x < 2 ? 3u : 9u; });
    SetEntry(dib, 0, 0, 0, 0);
    SetEntry(dib, 3, 50, 50, 50);
    SetEntry(dib, 4, 255, 255, 255);
    SetEntry(dib, 9, 200, 200, 200);
    SetEntry(dib, 10, 125, 125, 125);
    SyncPaletteFromLogPal(dib);
    // Range 50 … 200 as in the 24-bit case: entry 10 (125) gives 75 * 256 / 151 = 127, and entry 4
    // (255) clamps to 255.
    EXPECT_EQ(StretchHistogramm(dib), OpStatus::Done);
    EXPECT_EQ(Entry(dib, 3), RGB(0, 0, 0));
    EXPECT_EQ(Entry(dib, 9), RGB(254, 254, 254));
    EXPECT_EQ(Entry(dib, 10), RGB(127, 127, 127)); // unused entries are rewritten too
    EXPECT_EQ(Entry(dib, 4), RGB(255, 255, 255));

    // 4 bits, odd width: the unused low nibble of the last byte (index 0,
    // black) is not a pixel and must not widen the range.
    TDib four = MakePicture(3, 1, 4, [](int x, int) { return x == 1 ? 5u : 2u; });
    SetEntry(four, 0, 0, 0, 0);
    SetEntry(four, 2, 100, 100, 100);
    SetEntry(four, 5, 150, 150, 150);
    SyncPaletteFromLogPal(four);
    // The fill nibble holds index 0, which is black, so a scan that read it would lower the
    // minimum from 100 to 0.
    EXPECT_EQ(four.Bits[1] & 0x0F, 0);
    EXPECT_EQ(StretchHistogramm(four), OpStatus::Done);
    EXPECT_EQ(Entry(four, 2), RGB(0, 0, 0));
    EXPECT_EQ(Entry(four, 5), RGB(250, 250, 250)); // 50 * 256 div 51
}

// A palette picture changes its entries exactly as a 24-bit picture of the
// same colours changes its pixels; the pixel indices and the selection play
// no part, and the colour table and palette handle follow the logical palette.
TEST(ColourCoverage, PaletteEntriesChangeLikePixels)
{
    // For each operation and palette depth, a 24-bit row holding the palette's colours is the
    // reference: entry i of the palette result must equal pixel i of the 24-bit result.
    for (int bits : {4, 8}) {
        const int entries = bits == 4 ? 16 : 256;
        for (const NamedOp& op : AllColourOps()) {
            SCOPED_TRACE(op.name + " on " + std::to_string(bits) + " bits");
            // The 256 pixels cover every index; on 4 bits they repeat 0 … 15.
            TDib pal = MakePicture(16, 16, bits, [&](int x, int y) { return static_cast<std::uint32_t>((x + 16 * y) % entries); });
            Noise noise(7);
            // All 256 logical entries are filled even on 4 bits, so the check below can see that
            // entries 16 … 255 stay.
            for (int i = 0; i < 256; ++i)
                SetEntry(pal, i, noise.byte(), noise.byte(), noise.byte());
            SyncPaletteFromLogPal(pal);
            const LOGPALETTE before = pal.LogPal;
            const auto pixelsBefore = PixelBytes(pal);
            const PaletteHandle handleBefore = pal.PalHandle;
            TDib rgb = MakePicture(entries, 1, 24, [&](int x, int) { return Entry(pal, x); });
            // The mask selects only three columns, yet every entry must change, because the mask
            // plays no part on palette pictures.
            const TDib mask = MakeMask(16, 16, [](int x, int) { return x < 3; });

            EXPECT_EQ(op.op(pal, &mask), OpStatus::Done);
            EXPECT_EQ(op.op(rgb, nullptr), OpStatus::Done);

            EXPECT_EQ(PixelBytes(pal), pixelsBefore);
            for (int i = 0; i < entries; ++i) {
                ASSERT_EQ(Entry(pal, i), getpixel(rgb, i, 0)) << "entry " << i;
                const RGBQUAD& q = pal.Info->bmiColors[i];
                ASSERT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), Entry(pal, i)) << "colour table " << i;
            }
            for (int i = entries; i < 256; ++i) // a 4-bit picture has 16 entries, no more
                ASSERT_EQ(Entry(pal, i), RGB(before.palPalEntry[i].peRed, before.palPalEntry[i].peGreen,
                                             before.palPalEntry[i].peBlue));
            ASSERT_TRUE(pal.PalHandle);
            // A new palette handle must be made, and its contents must equal LogPal byte for byte.
            EXPECT_NE(pal.PalHandle, handleBefore);
            EXPECT_EQ(std::memcmp(pal.PalHandle.get(), &pal.LogPal, sizeof(LOGPALETTE)), 0);
        }
    }
}

// On 1-bit pictures only three operations apply. DibInvert flips every byte and keeps the palette;
// Helligkeit and Kontrast keep the pixels and change the two entries. Every other operation
// returns NotApplicable and changes nothing.
TEST(ColourCoverage, OneBitPictures)
{
    // 10 pixels wide: two bytes of pixels and two fill bytes per row.
    const auto make = [] { return MakePicture(10, 2, 1, [](int x, int y) { return static_cast<std::uint32_t>((x + y) & 1); }); };
    for (const NamedOp& op : AllColourOps()) {
        SCOPED_TRACE(op.name);
        TDib dib = make();
        const auto bytes = PixelBytes(dib);
        const LOGPALETTE pal = dib.LogPal;
        const TDib mask = MakeMask(10, 2, [](int x, int) { return x == 0; });
        const OpStatus status = op.op(dib, &mask);
        if (op.name == "DibInvert") {
            EXPECT_EQ(status, OpStatus::Done);
            for (std::size_t i = 0; i < bytes.size(); ++i) // fill bytes included, mask ignored
                EXPECT_EQ(dib.Bits[i], static_cast<std::uint8_t>(~bytes[i])) << i;
            EXPECT_EQ(std::memcmp(&dib.LogPal, &pal, sizeof pal), 0);
        } else if (op.name == "Helligkeit" || op.name == "Kontrast") {
            EXPECT_EQ(status, OpStatus::Done);
            // The pixel bytes stay; what these two do to the palette is checked below.
            EXPECT_EQ(PixelBytes(dib), bytes);
        } else {
            EXPECT_EQ(status, OpStatus::NotApplicable);
            EXPECT_EQ(PixelBytes(dib), bytes);
            EXPECT_EQ(std::memcmp(&dib.LogPal, &pal, sizeof pal), 0);
        }
    }
    // Brightness and contrast rewrite the two entries (and only those).
    TDib dib = make();
    // Entry 2 lies beyond a 1-bit picture's two entries, so it must keep its value after
    // Helligkeit.
    SetEntry(dib, 2, 10, 10, 10);
    EXPECT_EQ(Helligkeit(dib, 50), OpStatus::Done);
    EXPECT_EQ(Entry(dib, 0), RGB(50, 50, 50));
    EXPECT_EQ(Entry(dib, 1), RGB(255, 255, 255));
    EXPECT_EQ(Entry(dib, 2), RGB(10, 10, 10));
    EXPECT_EQ(dib.Info->bmiColors[0].rgbGreen, 50);
    // Kontrast(0) sends both entries to 127, the same value a 24-bit pixel gets.
    EXPECT_EQ(Kontrast(dib, 0), OpStatus::Done);
    EXPECT_EQ(Entry(dib, 0), RGB(127, 127, 127));
    EXPECT_EQ(Entry(dib, 1), RGB(127, 127, 127));
}

// Inside the mask a 24-bit pixel gets what the unmasked operation gives it;
// outside it, and in the rows' fill bytes, every byte stays.
TEST(ColourCoverage, MaskedPixelsChangeAndOthersKeepTheirBytes)
{
    const int w = 21, h = 6; // 63 bytes of pixels and one fill byte per row
    auto selected = [](int x, int y) {
        switch (y) {
        case 0: return true;                // 0xFF bytes and a partial tail
        case 1: return false;               // 0x00 bytes
        case 2: return x % 3 == 0;          // mixed bytes
        case 3: return x >= 3 && x <= 12;   // a run across a byte boundary
        case 4: return x >= 8;              // 0x00, then 0xFF, then the tail
        default: return x == 20;            // the last pixel alone
        }
    };
    // The mask holds one bit per pixel, so a row of 21 pixels takes three bytes and byte 2 covers
    // pixels 16 … 23.
    TDib mask = MakeMask(w, h, selected);
    for (int y = 0; y < h; ++y) // bits beyond the width (pixels 21 and 23) are no pixels
        DibRow(mask, y)[2] |= 0x05;

    for (const NamedOp& op : AllColourOps()) {
        SCOPED_TRACE(op.name);
        const TDib original = NoisePicture(w, h, 11);
        TDib full = DeepCopy(original);
        TDib masked = DeepCopy(original);
        for (int y = 0; y < h; ++y) // give the fill bytes a value the operations would change
            DibRow(masked, y)[63] = 0x5A;
        // The unmasked run on its own copy gives the reference value for each selected pixel.
        ASSERT_EQ(op.op(full, nullptr), OpStatus::Done);
        ASSERT_EQ(op.op(masked, &mask), OpStatus::Done);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const COLORREF want = selected(x, y) ? getpixel(full, x, y) : getpixel(original, x, y);
                if (op.name == "StretchHistogramm" && selected(x, y))
                    continue; // its range depends on the selection; see its own tests
                ASSERT_EQ(getpixel(masked, x, y), want) << x << "," << y;
            }
            EXPECT_EQ(DibRow(masked, y)[63], 0x5A) << "fill byte of row " << y;
        }
    }
}

// Selected pixels depend on the selection's own range, so only the unselected ones are checked:
// each with (x + y) % 4 != 0 must keep its colour.
TEST(ColourCoverage, StretchHistogrammUnderAMaskKeepsOutsidePixels)
{
    const TDib original = NoisePicture(21, 6, 5);
    TDib dib = DeepCopy(original);
    const TDib mask = MakeMask(21, 6, [](int x, int y) { return (x + y) % 4 == 0; });
    EXPECT_EQ(StretchHistogramm(dib, &mask), OpStatus::Done);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 21; ++x)
            if ((x + y) % 4 != 0) {
                ASSERT_EQ(getpixel(dib, x, y), getpixel(original, x, y));
            }
}

// Every operation returns BadInput for a picture without pixels and for a mask that does not fit
// (one row short, 8 bits instead of 1, or empty), and the refused calls leave the pixels as they
// were.
TEST(ColourOps, RefuseMissingPicturesAndMasksThatDoNotFit)
{
    for (const NamedOp& op : AllColourOps()) {
        SCOPED_TRACE(op.name);
        TDib none;
        EXPECT_EQ(op.op(none, nullptr), OpStatus::BadInput);

        TDib dib = NoisePicture(8, 4, 1);
        const auto bytes = PixelBytes(dib);
        const TDib small = MakeMask(8, 3, [](int, int) { return true; });
        EXPECT_EQ(op.op(dib, &small), OpStatus::BadInput);
        TDib eightBit = MakePicture(8, 4, 8, [](int, int) { return 1u; });
        EXPECT_EQ(op.op(dib, &eightBit), OpStatus::BadInput);
        TDib empty;
        EXPECT_EQ(op.op(dib, &empty), OpStatus::BadInput);
        EXPECT_EQ(PixelBytes(dib), bytes);
    }
}

// Progress reports a leading 0, one value per row or per palette entry, then a trailing 0.
TEST(ColourOps, ProgressCountsEntriesOrRowsBetweenTwoZeros)
{
    std::vector<int> seen;
    const ProgressFn record = [&](int p) { seen.push_back(p); };

    // Five rows report row y as y * 100 / 4: 0, 25, 50, 75, 100.
    TDib rgb = NoisePicture(4, 5, 2);
    Helligkeit(rgb, 10, nullptr, record);
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 25, 50, 75, 100, 0}));

    seen.clear();
    // A single row reports 0 between the two zeros.
    TDib oneRow = NoisePicture(4, 1, 2);
    DibGrayscale(oneRow, nullptr, record);
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0}));

    seen.clear();
    TDib pal = MakePicture(4, 4, 8, [](int, int) { return 0u; });
    Kontrast(pal, 50, nullptr, record);
    // An 8-bit picture reports per palette entry: 256 values between the zeros, entry i giving i *
    // 100 / 255, so entry 128 gives 50.
    ASSERT_EQ(seen.size(), 258u);
    EXPECT_EQ(seen[1], 0);
    EXPECT_EQ(seen[2], 0);   // 1 * 100 / 255
    EXPECT_EQ(seen[129], 50); // 128 * 100 / 255
    EXPECT_EQ(seen[256], 100);
    EXPECT_EQ(seen.back(), 0);

    seen.clear();
    // Each of the two passes reports 0, 50, 100 for its three rows, between the leading and
    // trailing 0.
    TDib stretch = NoisePicture(4, 3, 2); // two passes over the rows
    StretchHistogramm(stretch, nullptr, record);
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 50, 100, 0, 50, 100, 0}));
}

// Each run is reported as first pixel and length, reading each byte from its most significant bit.
// With width 21 and byte 0x0D, pixels 20, 21 and 23 are set, but only 20 lies inside the width,
// giving one run of 1. Runs continue across byte boundaries, as 0x81, 0x80 gives pixel 0 alone and
// then 7 … 8.
TEST(SelectionRuns, WholeBytesPartialBytesAndTheTail)
{
    struct Case {
        int width;
        std::vector<std::uint8_t> bytes;
        std::vector<std::pair<int, int>> runs;
    };
    const std::vector<Case> cases = {
        {16, {0xFF, 0xFF}, {{0, 16}}},
        {16, {0x00, 0x00}, {}},
        {16, {0x0F, 0xF0}, {{4, 8}}},
        {20, {0xFF, 0x00, 0xFF}, {{0, 8}, {16, 4}}}, // bits beyond the width are ignored
        {20, {0x00, 0x00, 0xFE}, {{16, 4}}},
        {21, {0x00, 0x00, 0x0D}, {{20, 1}}},
        {12, {0x81, 0x80}, {{0, 1}, {7, 2}}},
        {3, {0xA0}, {{0, 1}, {2, 1}}},
        {10, {0x00, 0x40}, {{9, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> runs;
        ForEachSelectedRun(c.bytes.data(), c.width, [&](int x, int n) { runs.emplace_back(x, n); });
        EXPECT_EQ(runs, c.runs) << "width " << c.width;
    }
}

// Every pixel that is not pure black is selected, even one with a single channel at 1, and the
// mask made fits the picture.
TEST(SelectionMasks, NonBlackPixelsOfAPictureAreSelected)
{
    const COLORREF colours[5] = {RGB(0, 0, 0), RGB(1, 0, 0), RGB(0, 0, 1), RGB(0, 1, 0), RGB(255, 255, 255)};
    const TDib rgb = MakePicture(11, 3, 24, [&](int x, int y) { return colours[(x + y) % 5]; });
    TDib mask;
    ASSERT_TRUE(MaskFromPicture(rgb, mask));
    ASSERT_TRUE(MaskFits(rgb, &mask));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(getpixel(mask, x, y), (x + y) % 5 == 0 ? 0u : 1u) << x << "," << y;

    // Palette pictures go by the colour of the index, not the index: here
    // index 1 of a 1-bit picture is black and index 0 white.
    TDib bw = MakePicture(10, 2, 1, [](int x, int) { return static_cast<std::uint32_t>(x % 3 == 0); });
    bw.Info->bmiColors[0] = RGBQUAD{255, 255, 255, 0};
    bw.Info->bmiColors[1] = RGBQUAD{0, 0, 0, 0};
    ASSERT_TRUE(MaskFromPicture(bw, mask));
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(getpixel(mask, x, 1), x % 3 == 0 ? 0u : 1u) << x;

    // Index 0 and index 3 are black here, so pixels 0 and 3 give 0 and the others 1.
    TDib four = MakePicture(5, 1, 4, [](int x, int) { return static_cast<std::uint32_t>(x); });
    four.Info->bmiColors[3] = RGBQUAD{0, 0, 0, 0}; // index 0 is black in the standard palette already
    ASSERT_TRUE(MaskFromPicture(four, mask));
    const std::uint32_t want4[5] = {0, 1, 1, 0, 1};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(getpixel(mask, x, 0), want4[x]) << x;

    TDib none;
    // Without a picture the call returns false and leaves the mask without pixels.
    EXPECT_FALSE(MaskFromPicture(none, mask));
    EXPECT_EQ(mask.Bits, nullptr);
}

// Long runs take the wide loops (blocks of 64 pixels, where the processor has
// them); a single pixel always takes the plain loop. Both must give the same
// bytes, for every channel value in every position of a block.
TEST(ColourCoverage, LongRunsGiveWhatSinglePixelsGive)
{
    const int w = 259, h = 6; // four blocks of 64 and a tail of 3
    Noise noise(21);
    const TDib original = MakePicture(w, h, 24, [&](int x, int y) {
        if (y < 3) // every value in every channel, shifted between rows
            return RGB((x + 7 * y) % 256, (3 * x + y) % 256, (511 - x + 11 * y) % 256);
        return RGB(noise.byte(), noise.byte(), noise.byte());
    });
    // Even rows are selected whole and odd rows from 5 to 199, so runs start and end inside
    // blocks.
    const TDib mask = MakeMask(w, h, [](int x, int y) { return y % 2 == 0 || (x >= 5 && x < 200); });
    for (const NamedOp& op : AllColourOps()) {
        if (op.name == "StretchHistogramm")
            continue; // its result depends on the whole picture
        SCOPED_TRACE(op.name);
        // Each operation runs once unmasked and once masked; every pixel is compared with a
        // one-pixel picture that gets the operation only where it is selected.
        for (const TDib* m : {static_cast<const TDib*>(nullptr), &mask}) {
            TDib wide = DeepCopy(original);
            ASSERT_EQ(op.op(wide, m), OpStatus::Done);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    TDib one = MakePicture(1, 1, 24, [&](int, int) { return getpixel(original, x, y); });
                    if (!m || getpixel(*m, x, y)) {
                        ASSERT_EQ(op.op(one, nullptr), OpStatus::Done);
                    }
                    ASSERT_EQ(getpixel(wide, x, y), getpixel(one, 0, 0))
                        << x << "," << y << (m ? " masked" : "");
                }
        }
    }
}

// The 50 and 200 pixels sit inside a block, in the tail, or at the first and last pixel. They must
// still be found: they go to 0 and 254, and the 125 grey goes to 127.
TEST(StretchHistogramm, ExtremesAnywhereInALongRow)
{
    // The darkest and brightest pixel inside a block of 64, or in the tail.
    for (const auto& [dark, bright] : {std::pair{70, 130}, std::pair{257, 3}, std::pair{0, 258}}) {
        TDib dib = MakePicture(259, 2, 24, [&](int x, int y) {
            if (y == 0 && x == dark)
                return RGB(50, 50, 50);
            if (y == 1 && x == bright)
                return RGB(200, 200, 200);
            return RGB(125, 125, 125);
        });
        ASSERT_EQ(StretchHistogramm(dib), OpStatus::Done);
        EXPECT_EQ(getpixel(dib, dark, 0), RGB(0, 0, 0)) << dark;
        EXPECT_EQ(getpixel(dib, bright, 1), RGB(254, 254, 254)) << bright;
        EXPECT_EQ(getpixel(dib, 100, 1), RGB(127, 127, 127));
    }
}
