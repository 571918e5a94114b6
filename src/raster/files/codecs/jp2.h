// JPEG 2000 on libopenjp2, file type code 14.
//
// Reading: JP2 files and raw J2K code streams, both told apart by their
// content; grey (with or without alpha) loads as 8-bit grey, three or four
// components as 24-bit (alpha laid onto white, sYCC and CMYK converted);
// samples of any precision are scaled to 8 bits. Writing: JP2 at the rate of
// EncodeOptions::jpeg2000Rate (see SetJPEG2000Qual): 1000 lossless with the
// reversible wavelet, below that lossy, aiming at that many tenths of a
// percent of the raw size.
#pragma once

#include "codec.h"

namespace tapetra::codecs {

bool SniffJp2(Bytes head);
std::string DecodeJp2(Bytes data, TDib& out, const ProgressFn& progress);
std::string EncodeJp2(const TDib& dib, const std::string& path, const EncodeOptions& options);

} // namespace tapetra::codecs
