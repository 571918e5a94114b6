// The codecs that sit on the system's image libraries: JPEG (libjpeg-turbo),
// PNG (libpng), GIF (giflib), TIFF (libtiff) and JPEG 2000 (libopenjp2).
#pragma once

#include "codec.h"

namespace tapetra::codecs {

const std::vector<CodecEntry>& LibraryCodecs();

} // namespace tapetra::codecs
