/*
 * Maps the extension of a file name, compared after ASCII upper-casing, to a numeric type code
 * from a fixed table, or to 0 when there is no match.
 */
#include "file_types.h"

#include <array>
#include <utility>

namespace tapetra {

std::string UpperAscii(std::string text)
{
    // Only bytes a to z change; bytes above 127 pass through unchanged.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

int BrowserFileType(const std::string& name)
{
    static constexpr std::array<std::pair<const char*, int>, 12> kTypes{{
        {".BMP", 3},
        {".DIB", 4},
        {".GIF", 5},
        {".IFF", 6},
        {".JIF", 7},
        {".JPG", 8},
        {".LBM", 9},
        {".PCX", 10},
        {".RLE", 11},
        {".TGA", 12},
        {".TIF", 13},
        {".PNG", 14},
    }};
    // The last dot decides, so "a.tar.png" is tested as ".PNG". A name ending in a dot gives "."
    // and matches nothing.
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return 0;
    const std::string ext = UpperAscii(name.substr(dot));
    for (const auto& [e, code] : kTypes)
        if (ext == e)
            return code;
    return 0;
}

} // namespace tapetra
