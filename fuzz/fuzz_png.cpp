// libFuzzer target for the PNG reader (and its writer on what it read).
#include "fuzz_library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tapetra::fuzz::LimitPictureSize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return tapetra::fuzz::DecodeWithLibraryCodec("PNG", data, size, 65536);
}
