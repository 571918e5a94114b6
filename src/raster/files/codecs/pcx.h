// ZSoft Paintbrush pictures (PCX).
#pragma once

#include "codec.h"

namespace tapetra::codecs {

bool SniffPcx(Bytes head);
std::string DecodePcx(Bytes data, TDib& out, const ProgressFn& progress);
// Writes run-length compressed: 1 bit in one plane, 4 bits as four planes,
// 8 bits with the 256-colour palette at the end, 24 bits as three planes.
std::string EncodePcx(const TDib& dib, const std::string& path, const EncodeOptions& options);

} // namespace tapetra::codecs
