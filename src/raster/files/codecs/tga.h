// Truevision Targa pictures (TGA).
#pragma once

#include "codec.h"

namespace tapetra::codecs {

// Targa files carry no signature; this checks that the header fields make
// sense together, strictly enough not to take other formats' files.
bool SniffTga(Bytes head);
std::string DecodeTga(Bytes data, TDib& out, const ProgressFn& progress);
// Writes run-length compressed: 24-bit pictures as true colour, palette
// pictures colour-mapped with 8-bit indices.
std::string EncodeTga(const TDib& dib, const std::string& path, const EncodeOptions& options);

} // namespace tapetra::codecs
