// Amiga interleaved bitmaps (IFF ILBM, also as LBM) and the chunky "PBM "
// variant of Deluxe Paint.
#pragma once

#include "codec.h"

namespace tapetra::codecs {

bool SniffIff(Bytes head);
std::string DecodeIff(Bytes data, TDib& out, const ProgressFn& progress);
// Writes an ILBM with ByteRun1 compression: as many planes as the picture
// has bits (1, 4, 8; 24-bit pictures as 24 planes).
std::string EncodeIff(const TDib& dib, const std::string& path, const EncodeOptions& options);

} // namespace tapetra::codecs
