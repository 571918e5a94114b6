// libFuzzer target for OpenDib as a whole: recognition by content over every
// codec, then the decoder it chose.
#include "fuzz_library.h"
#include "raster/files/dibfile.h"

#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tapetra::fuzz::LimitPictureSize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the file type code the caller asks for, so that
    // the fall-backs by code are exercised too; the rest is the file.
    if (size == 0)
        return 0;
    static constexpr int kCodes[] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const int fileType = kCodes[data[0] % (sizeof kCodes / sizeof kCodes[0])];
    tapetra::TDib dib;
    int last = -1;
    tapetra::OpenDibFromMemory(dib, std::span(data + 1, size - 1), fileType, {}, [&last](int percent) {
        if (percent < 0 || percent > 100 || percent <= last)
            std::abort(); // progress only rises
        last = percent;
    });
    if (dib.Bits)
        tapetra::fuzz::CheckPicture(dib);
    else if (tapetra::DibErrorText(dib).size() < 6)
        std::abort(); // a failed load always explains itself
    return 0;
}
