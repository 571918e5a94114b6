#include "cp1252.h"

#include <array>
#include <cstdint>

namespace tapetra {

namespace {

// Unicode code points of the bytes 0x80 … 0x9F; every other byte is its own
// code point (ASCII and Latin-1).
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80 … 87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88 … 8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90 … 97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98 … 9F
};

char32_t ByteToCodePoint(std::uint8_t b)
{
    return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80u] : char32_t{b};
}

char CodePointToByte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Converts and counts the characters that became '?' without being one.
std::string Convert(std::string_view utf8, int& replaced)
{
    std::string out;
    out.reserve(utf8.size());
    replaced = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        int extra;
        char32_t cp;
        char32_t minimum;
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1Fu, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0Fu, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07u, minimum = 0x10000;
        } else { // a stray continuation byte or an invalid lead byte
            out += '?';
            ++replaced;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= utf8.size() || (static_cast<std::uint8_t>(utf8[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<std::uint8_t>(utf8[j]) & 0x3Fu);
        }
        // Overlong forms, surrogates and values beyond Unicode are malformed.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += '?';
            ++replaced;
        } else {
            const char b = CodePointToByte(cp);
            replaced += b == '?' ? 1 : 0; // '?' itself is ASCII and never gets here
            out += b;
        }
        i = j; // a sequence cut short resumes at the byte that broke it
    }
    return out;
}

} // namespace

std::string Utf8ToCp1252(std::string_view utf8)
{
    int replaced = 0;
    return Convert(utf8, replaced);
}

bool Utf8ToCp1252Exactly(std::string_view utf8, std::string& out)
{
    int replaced = 0;
    out = Convert(utf8, replaced);
    return replaced == 0;
}

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size() * 2);
    for (char c : cp1252)
        AppendUtf8(out, ByteToCodePoint(static_cast<std::uint8_t>(c)));
    return out;
}

} // namespace tapetra
