#include "codec.h"

#include "bmp.h"
#include "iff.h"
#include "pcx.h"
#include "tga.h"

namespace tapetra::codecs {

const std::vector<CodecEntry>& OwnCodecs()
{
    // RLE files are bitmaps with compressed rows: the BMP entry recognises and
    // reads them, so the RLE entry needs no signature of its own.
    static const std::vector<CodecEntry> table{
        {"BMP", {3, 4}, {".bmp", ".dib"}, SniffBmp, DecodeBmp, EncodeBmp},
        {"RLE", {11}, {".rle"}, nullptr, DecodeBmp, EncodeRle},
        {"PCX", {10}, {".pcx"}, SniffPcx, DecodePcx, EncodePcx},
        {"IFF", {6, 9}, {".iff", ".lbm"}, SniffIff, DecodeIff, EncodeIff},
        {"TGA", {12}, {".tga"}, SniffTga, DecodeTga, EncodeTga},
    };
    return table;
}

} // namespace tapetra::codecs
