/*
 * Maps file names to file types and splits paths at the last '/'. Extensions are compared in upper
 * case, and a name whose only dot is its first character counts as having no extension.
 */
#include "file_types.h"

#include "raster/files/dibfile.h"

#include <array>
#include <cctype>
#include <string_view>

namespace tapetra {

namespace {

// The position in this table fixes the type: entry i gives i + 3, so ".GIF" gives 5; reordering
// changes every type.
constexpr std::array<std::string_view, 12> kInPlace{".BMP", ".DIB", ".GIF", ".IFF", ".JIF", ".JPG",
                                                    ".LBM", ".PCX", ".RLE", ".TGA", ".TIF", ".JP2"};

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Extension(const std::string& path)
{
    const std::string name = FileNamePart(path);
    const std::size_t dot = name.rfind('.');
    // Takes the part after the last dot, e.g. "a.b.tif" gives ".tif"; ".profile" gives an empty
    // string.
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

} // namespace

// "photo.jpg" becomes ".JPG", index 5, type 8; unlisted or missing extensions give 0.
int InPlaceFileType(const std::string& path)
{
    const std::string ext = Upper(Extension(path));
    for (std::size_t i = 0; i < kInPlace.size(); ++i)
        if (ext == kInPlace[i])
            return static_cast<int>(i) + 3;
    return 0;
}

std::string SaveEntryExtension(int entry) { return Upper(SaveFilterExtension(entry)); }

std::string FileNamePart(const std::string& path)
{
    // Only '/' separates folders, e.g. "dir/a.bmp" gives "a.bmp"; a path without '/' comes back
    // whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderPart(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    // The folder keeps its trailing '/', e.g. "dir/a.bmp" gives "dir/"; without '/' the result is
    // empty.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool HasExtension(const std::string& path) { return !Extension(path).empty(); }

} // namespace tapetra
