/*
 * Converts UTF-8 text to the single-byte code page 1252 form that PDF's WinAnsiEncoding uses, and
 * gives Helvetica advance widths for those bytes. Both tables are read-only lookups. One lists the
 * Unicode characters for bytes 0x80 to 0x9F so conversion can search it. The other holds one width
 * for each byte from 0x20 up.
 */
#include "pdf_text.h"

#include "raster/device/font_engine.h"

#include <array>

namespace tapetra {

namespace {

// Characters 0x80 ... 0x9F of code page 1252 as Unicode (0 = not assigned).
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Advance widths of characters 0x20 ... 0xFF, from the font's public metrics
// (AFM), in WinAnsiEncoding order; 0 for codes without a character.
constexpr std::array<short, 224> kWidths = {
     278,  278,  355,  556,  556,  889,  667,  191,  333,  333,  389,  584,  278,  333,  278,  278,  // 0x20
     556,  556,  556,  556,  556,  556,  556,  556,  556,  556,  278,  278,  584,  584,  584,  556,  // 0x30
    1015,  667,  667,  722,  722,  667,  611,  778,  722,  278,  500,  667,  556,  833,  722,  778,  // 0x40
     667,  778,  722,  667,  611,  722,  667,  944,  667,  667,  611,  278,  278,  278,  469,  556,  // 0x50
     333,  556,  556,  500,  556,  556,  278,  556,  556,  222,  222,  500,  222,  833,  556,  556,  // 0x60
     556,  556,  333,  500,  278,  556,  500,  722,  500,  500,  500,  334,  260,  334,  584,    0,  // 0x70
     556,    0,  222,  556,  333, 1000,  556,  556,  333, 1000,  667,  333, 1000,    0,  611,    0,  // 0x80
       0,  222,  222,  333,  333,  350,  556, 1000,  333, 1000,  500,  333,  944,    0,  500,  667,  // 0x90
     278,  333,  556,  556,  556,  556,  260,  556,  333,  737,  370,  556,  584,  333,  737,  333,  // 0xA0
     400,  584,  333,  333,  333,  556,  537,  278,  333,  333,  365,  556,  834,  834,  834,  611,  // 0xB0
     667,  667,  667,  667,  667,  667, 1000,  722,  667,  667,  667,  667,  278,  278,  278,  278,  // 0xC0
     722,  722,  778,  778,  778,  778,  778,  584,  778,  722,  722,  722,  722,  667,  667,  611,  // 0xD0
     556,  556,  556,  556,  556,  556,  889,  500,  556,  556,  556,  556,  278,  278,  278,  278,  // 0xE0
     556,  556,  556,  556,  556,  556,  556,  584,  611,  556,  556,  556,  556,  500,  556,  500,  // 0xF0
};

} // namespace

std::string Utf8ToCp1252(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // A decoded code point is kept as is when code page 1252 has it at the same value, which holds
    // for printable ASCII and 0xA0 to 0xFF. Anything else goes through the table search.
    for (const char32_t c : DecodeUtf8(utf8)) {
        if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // This default covers control characters, code points 0x80 to 0x9F and characters outside
        // the code page. None of these appears among the table's values.
        char code = '?';
        // Unassigned slots hold 0 and are skipped, so they never match. A match at slot i yields
        // byte 0x80 + i, so slot 0 gives byte 0x80.
        for (std::size_t i = 0; i < kCp1252High.size(); ++i)
            if (kCp1252High[i] != 0 && kCp1252High[i] == c)
                code = static_cast<char>(0x80 + i);
        out.push_back(code);
    }
    return out;
}

int HelveticaWidth(unsigned char c)
{
    // Codes below 0x20 have no entry. The others are indexed from 0x20, so 'A' (0x41) reads entry
    // 0x21 and 0xFF reads the last of the 224.
    if (c < 0x20)
        return 0;
    return kWidths[c - 0x20];
}

} // namespace tapetra
