// libFuzzer target for the IFF reader.
#include "fuzz_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return tapetra::fuzz::DecodeOne("IFF", data, size);
}
