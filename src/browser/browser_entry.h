// One picture of the browser's list: its file name, thumbnail and record.
#pragma once

#include "thumb_info.h"

#include "raster/picture/tdib.h"

#include <string>

namespace tapetra {

struct BrowserEntry {
    std::string name; // without folder, as the file system spells it
    TDib thumb;       // at most 80 x 80, the picture's depth and colour table
    ThumbInfo info;
    bool cached = false; // taken from the cache file, not decoded
};

} // namespace tapetra
