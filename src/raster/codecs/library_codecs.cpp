#include "library_codecs.h"

#include "png.h"

namespace tapetra::codecs {

const std::vector<CodecEntry>& LibraryCodecs()
{
    static const std::vector<CodecEntry> table{
        {"PNG", {15}, {".png"}, SniffPng, DecodePng, EncodePng},
    };
    return table;
}

} // namespace tapetra::codecs
