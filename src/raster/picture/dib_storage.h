// What a picture record's storage holds: the header block and the pixel block.
#pragma once

#include "pixel_memory.h"
#include "tdib.h"

namespace tapetra {

class DibStorage {
public:
    BITMAPINFO header{};
    PixelBlock pixels;
};

} // namespace tapetra
