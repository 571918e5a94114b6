// Rules of the picture intake that need no window: the type filter of the
// file list, which loader a file name goes to, the folder of a file, the
// preview fit and the extensions of the save command.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tapetra {

// One entry of the file list's type filter: what the box shows and the
// patterns (separated by ";") the list then shows.
struct FileFilterEntry {
    const char* text;
    const char* pattern;
};
const std::array<FileFilterEntry, 17>& FileFilterEntries();
// The single patterns of an entry's pattern text, as the file list applies
// them: "*.*" means every file, names without a dot included.
std::vector<std::string> SplitPatterns(const std::string& pattern);

// The loader a file goes to, chosen by its upper-cased extension.
enum class Loader { Raster, Vector, Pdf };
Loader LoaderForName(const std::string& name);
// The extension of a file name: the text from its last "." on ("" without one).
std::string ExtensionOf(const std::string& name);

// A folder with the separator appended when it is not empty and has none.
std::string FolderWithSeparator(std::string folder);

// Size at which a picture of w x h is shown in a box of W x H: the box's
// width, unless the height would not fit; then the box's height.
struct FitSize {
    int width;
    int height;
};
FitSize FitPreview(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight);

// The save command's extension for a 1-based filter entry (".bmp" ... ".jp2",
// ".png"), "" for entries that do not exist; the file type code is entry + 2.
std::string SaveExtensionFor(int filterIndex);
int SaveFileTypeFor(int filterIndex);
// The name to save under: the entry's extension appended when `name` has none.
std::string SaveNameFor(const std::string& name, int filterIndex);

} // namespace tapetra
