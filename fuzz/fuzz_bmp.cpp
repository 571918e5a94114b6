// libFuzzer target for the BMP reader.
#include "fuzz_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return tapetra::fuzz::DecodeOne("BMP", data, size);
}
