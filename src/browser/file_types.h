// Which files the thumbnail browser shows: the picture formats of the raster
// library, by the file name's upper-cased extension.
#pragma once

#include <string>

namespace tapetra {

// The file type code handed to OpenDib for a file of this name: ".BMP" 3,
// ".DIB" 4, ".GIF" 5, ".IFF" 6, ".JIF" 7, ".JPG" 8, ".LBM" 9, ".PCX" 10,
// ".RLE" 11, ".TGA" 12, ".TIF" 13, ".PNG" 14, in any letter case; 0 for
// every other name, which the browser skips. (14 is the code of JPEG 2000:
// the library recognises PNG files by their content.)
int BrowserFileType(const std::string& name);

// ASCII letters upper-cased, every other byte as it is.
std::string UpperAscii(std::string text);

} // namespace tapetra
