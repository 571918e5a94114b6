// libFuzzer target for the clipboard's blocks as other programs may leave
// them: the packed bitmap reader and the selection shape reader, each on the
// whole input.
#include "document/clipboard_blocks.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> block(data, data + size);
    std::string why;
    bool noMemory = false;
    tapetra::TDib picture = tapetra::PictureFromDibBlock(block, why, noMemory);
    tapetra::TDib mask = tapetra::MaskFromSelectionBlock(block);
    return 0;
}
