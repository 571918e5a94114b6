/*
 * Builds and reads the colour panel's parts without a window. MakeColourField draws the 24-bit
 * hue-lightness field, and FieldColourAt reads a colour back at a mouse position with the same
 * HslValue formula. SwatchRect and SwatchAt place and hit-test palette swatches on one 12-pixel
 * pitch with a 5-pixel margin. ColourLabels holds the hover texts, and NearestPaletteIndex maps a
 * colour to a palette entry.
 */
#include "colour_panel.h"

#include "operations/hsl.h"
#include "raster/picture/rastra.h"

namespace tapetra {

namespace {

// Saturation is fixed at 255, so across the field only hue (the row) and lightness (the column)
// vary.
COLORREF HslValue(int hue, int light)
{
    const Rgb c = HSLtoRGB(hue, 255, light);
    return RGB(c.r, c.g, c.b);
}

} // namespace

TDib MakeColourField()
{
    TDib field;
    newdib(field, 48, 96, 24, nullptr, 0);
    if (!field.Bits)
        return field;
    for (int y = 0; y < 96; ++y) {
        std::uint8_t* p = DibRow(field, y);
        for (int x = 0; x < 48; ++x, p += 3) {
            // Integer division spreads rows 0…95 over hue 0…255 and columns 0…47 over lightness
            // 0…255; row 1 gives 255/95 = 2, column 1 gives 255/47 = 5.
            const COLORREF c = HslValue(y * 255 / 95, x * 255 / 47);
            // Bytes go in blue, green, red order, the order of a 24-bit DIB pixel.
            p[0] = static_cast<std::uint8_t>(GetBValue(c));
            p[1] = static_cast<std::uint8_t>(GetGValue(c));
            p[2] = static_cast<std::uint8_t>(GetRValue(c));
        }
    }
    return field;
}

std::optional<COLORREF> FieldColourAt(int x, int y)
{
    // x is shifted by 2 because the field is drawn from x 2 in the colour box; x 2 gives lightness
    // 0 and x 48 gives 46·255/47 = 249.
    if (x < 2 || x > 48 || y < 0 || y > 95)
        return std::nullopt;
    return HslValue(y * 255 / 95, (x - 2) * 255 / 47);
}

Size ColourBoxSize(int colours)
{
    // More than 256 colours is the 24-bit case, whose box just encloses kFieldRect.
    if (colours > 256)
        return {52, 96};
    // Two swatches a row at a 12-pixel pitch plus a 5-pixel margin; 16 colours give 16/2·12 + 5 =
    // 101 high.
    return {29, colours / 2 * 12 + 5};
}

Rect SwatchRect(int k)
{
    // Entries fill rows two at a time, left then right: k 5 is row 2, column 1, x 17…27, y 29…39.
    const int r = k / 2, c = k % 2;
    return {12 * c + 5, 12 * r + 5, 12 * c + 15, 12 * r + 15};
}

std::optional<int> SwatchAt(int x, int y, int colours)
{
    // This check keeps (x − 5) and (y − 5) from going negative, since division rounding toward
    // zero would put x 0…4 in column 0.
    if (x < 5 || y < 5)
        return std::nullopt;
    const int c = (x - 5) / 12, r = (y - 5) / 12;
    // Offset 11 in each 12-pixel step is the gap between swatches; x 16 has offset 11 and hits
    // nothing.
    if (c > 1 || (x - 5) % 12 > 10 || (y - 5) % 12 > 10)
        return std::nullopt;
    const int k = 2 * r + c;
    // A point in a grid cell past the last entry picks nothing.
    if (k >= colours)
        return std::nullopt;
    return k;
}

void ColourLabels::Show(COLORREF colour, std::optional<int> paletteIndex)
{
    red = "R " + std::to_string(GetRValue(colour));
    green = "G " + std::to_string(GetGValue(colour));
    blue = "B " + std::to_string(GetBValue(colour));
    index = paletteIndex ? "I  " + std::to_string(*paletteIndex) : "I  --";
    sample = colour;
    sampleVisible = true;
}

void ColourLabels::Rest()
{
    red = "R --";
    green = "G --";
    blue = "B --";
    index = "I   --";
    sample = RGB(128, 128, 128);
    sampleVisible = false;
}

int NearestPaletteIndex(const LOGPALETTE& palette, int count, COLORREF colour)
{
    int best = 0;
    // −1 marks that no entry has been compared yet; with count 0 or less, entry 0 is returned.
    long bestDistance = -1;
    for (int i = 0; i < count && i < 256; ++i) {
        const PALETTEENTRY& e = palette.palPalEntry[i];
        // PALETTEENTRY bytes promote to int, so differences can be negative; the largest sum,
        // 3·255² = 195075, fits in long.
        const long dr = e.peRed - GetRValue(colour), dg = e.peGreen - GetGValue(colour),
                   db = e.peBlue - GetBValue(colour);
        const long d = dr * dr + dg * dg + db * db;
        // Strict less-than keeps the first of equally near entries.
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace tapetra
