/*
 * Holds the picture-intake rules that need no window, as free functions. A fixed table of
 * type-filter entries supplies pattern texts, which SplitPatterns breaks into single patterns.
 * ExtensionOf serves both LoaderForName and SaveNameFor. FitPreview fits a picture into a box
 * without changing its aspect ratio. A save-filter entry maps to an extension through the raster
 * library's save filter and to a file type code by a fixed offset. The only state between calls is
 * the function-local static table.
 */
#include "picture_intake.h"

#include "raster/files/dibfile.h"

#include <cstdint>

namespace tapetra {

const std::array<FileFilterEntry, 17>& FileFilterEntries()
{
    // Built once on the first call. The first entry joins the patterns of all fifteen single
    // formats, and the last entry matches everything.
    static const std::array<FileFilterEntry, 17> entries{{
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
    }};
    return entries;
}

std::vector<std::string> SplitPatterns(const std::string& pattern)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= lets a trailing ";" still reach the find, where it yields an empty part. Empty parts
    // are dropped, so "*.BMP;;*.GIF" gives two patterns.
    while (start <= pattern.size()) {
        const std::size_t end = pattern.find(';', start);
        const std::string part = pattern.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Example: "*.BMP;*.*" gives {"*.BMP", "*"}.
        if (part == "*.*")
            parts.push_back("*");
        else if (!part.empty())
            parts.push_back(part);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

std::string ExtensionOf(const std::string& name)
{
    // Only the text after the last dot counts, so "a.tar.gz" gives ".gz".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

Loader LoaderForName(const std::string& name)
{
    std::string ext = ExtensionOf(name);
    // The upper-casing is ASCII only, so ".pdf" and ".Pdf" both match. Any other extension, or
    // none, goes to the raster loader.
    for (char& c : ext)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (ext == ".PDF")
        return Loader::Pdf;
    if (ext == ".EMF")
        return Loader::Vector;
    return Loader::Raster;
}

std::string FolderWithSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

FitSize FitPreview(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight)
{
    // A picture side of zero or less gives 0 x 0, which also keeps the divisions below from
    // dividing by zero.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {0, 0};
    // 64-bit products: a box of a few thousand pixels times a picture side of
    // 32767 does not fit into 32 bits.
    const std::int64_t fitHeight = std::int64_t{boxWidth} * pictureHeight / pictureWidth;
    // Example: a 400 x 300 box with a 1000 x 500 picture gives fitHeight 200, which fits, so the
    // size is 400 x 200. A 500 x 1000 picture gives fitHeight 800 > 300, so the size is 150 x 300.
    if (boxHeight < fitHeight)
        return {static_cast<int>(std::int64_t{boxHeight} * pictureWidth / pictureHeight), boxHeight};
    return {boxWidth, static_cast<int>(fitHeight)};
}

// The save dialog's entries are those of the raster library's save filter.
std::string SaveExtensionFor(int filterIndex) { return SaveFilterExtension(filterIndex); }

// This is a fixed offset from the 1-based entry, so entry 1 gives type code 3.
int SaveFileTypeFor(int filterIndex) { return filterIndex + 2; }

std::string SaveNameFor(const std::string& name, int filterIndex)
{
    // Only the part after the last '/' is tested, so a dot in a folder name is not taken as an
    // extension. A name that already has an extension keeps it, whatever entry is chosen.
    const std::size_t slash = name.rfind('/');
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    if (!ExtensionOf(file).empty())
        return name;
    return name + SaveExtensionFor(filterIndex);
}

} // namespace tapetra
