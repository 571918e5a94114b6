// PNG on libpng.
//
// Reading: every colour type and bit depth. Palette pictures and greys of up
// to 8 bits stay palette pictures (2-bit data becomes 4-bit), 16-bit samples
// are rounded to 8 bits, transparency (alpha channel or tRNS) is laid onto
// white paper. Writing: 1-, 4- and 8-bit palette pictures (as grey when the
// palette is the plain grey ramp of its depth) and 24-bit RGB.
#pragma once

#include "codec.h"

namespace tapetra::codecs {

bool SniffPng(Bytes head);
std::string DecodePng(Bytes data, TDib& out, const ProgressFn& progress);
std::string EncodePng(const TDib& dib, const std::string& path, const EncodeOptions& options);

} // namespace tapetra::codecs
