// The files of a folder that the browser shows.
#pragma once

#include <string>
#include <vector>

namespace tapetra {

struct PictureFile {
    std::string name;  // without folder
    int fileType = 0;  // BrowserFileType
};

// The files (no folders; hidden ones too) whose extension the browser shows,
// sorted by name. False with the error text when the folder cannot be read.
bool ListPictureFiles(const std::string& folder, std::vector<PictureFile>& files, std::string& error);

// folder + "/" + name, without doubling a trailing "/".
std::string PathIn(const std::string& folder, const std::string& name);

} // namespace tapetra
