// tapetra-cli info FILE: size and depth of a picture file as one JSON line.
#include "commands.h"

#include "raster/files/dibfile.h"

#include <cstdio>

namespace tapetra::cli {

int RunInfo(int argc, char** argv)
{
    if (argc != 1 || argv[0][0] == '-') {
        std::fprintf(stderr, "Usage: tapetra-cli info FILE\n");
        return 2;
    }
    TDib dib;
    OpenDib(dib, argv[0], kFileTypeAuto);
    if (!dib.Bits) {
        std::fprintf(stderr, "%s: %s\n", argv[0], DibErrorText(dib).c_str());
        return 1;
    }
    std::printf("{\"width\":%d,\"height\":%d,\"bits\":%d,\"colors\":%d}\n", DibWidth(dib), DibHeight(dib),
                DibBitCount(dib), DibColors(dib));
    return 0;
}

} // namespace tapetra::cli
