// GIF on giflib, file type code 5.
//
// Reading: the first image of the file, interlaced or not, with its local
// colour map or else the global one; 2-colour maps load as 1-bit, up to 16
// colours as 4-bit, more as 8-bit pictures. The transparent colour becomes
// white, as on paper. Writing: 1-, 4- and 8-bit pictures with their
// palettes; 24-bit pictures get an optimised 256-colour palette first.
#pragma once

#include "codec.h"

namespace tapetra::codecs {

bool SniffGif(Bytes head);
std::string DecodeGif(Bytes data, TDib& out, const ProgressFn& progress);
std::string EncodeGif(const TDib& dib, const std::string& path, const EncodeOptions& options);

} // namespace tapetra::codecs
