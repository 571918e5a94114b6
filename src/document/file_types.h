// The file type codes of the editor's file commands: the code an opened
// file is saved with in place (by its extension), and the extension the
// save dialog's entry gives a name without one.
#pragma once

#include <string>

namespace tapetra {

// ".BMP" 3, ".DIB" 4, ".GIF" 5, ".IFF" 6, ".JIF" 7, ".JPG" 8, ".LBM" 9,
// ".PCX" 10, ".RLE" 11, ".TGA" 12, ".TIF" 13, ".JP2" 14, by the upper-cased
// extension; 0 for every other (saving in place then asks for a name).
int InPlaceFileType(const std::string& path);

// The upper-case extension with its dot of save dialog entry `entry`
// (1-based; entry n writes code n + 2): ".BMP" … ".JP2", ".PNG"; empty for
// an entry that does not exist.
std::string SaveEntryExtension(int entry);

// The name part of a path, without its folder.
std::string FileNamePart(const std::string& path);
// The folder of a path, with a trailing "/"; empty for a bare name.
std::string FolderPart(const std::string& path);
// True when the name part has an extension.
bool HasExtension(const std::string& path);

} // namespace tapetra
