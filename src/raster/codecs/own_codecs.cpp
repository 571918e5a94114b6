/*
 * Gives the table of the program's own codecs, which is empty.
 */
#include "codec.h"

namespace tapetra::codecs {

const std::vector<CodecEntry>& OwnCodecs()
{
    static const std::vector<CodecEntry> table{};
    return table;
}

} // namespace tapetra::codecs
