// Writes the benchmarks' test picture: the colourful demo picture of the
// given size as a picture file in the format of the name's extension.
//   make_test_picture OUT WIDTH HEIGHT [JPEG-QUALITY]
#include "raster/picture/demo_picture.h"
#include "raster/files/dibfile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_test_picture OUT WIDTH HEIGHT [JPEG-QUALITY]\n");
        return 2;
    }
    const tapetra::TDib pic = tapetra::MakeDemoPicture(std::atoi(argv[2]), std::atoi(argv[3]));
    if (!pic.Bits) {
        std::fprintf(stderr, "make_test_picture: cannot make a picture of that size\n");
        return 1;
    }
    tapetra::SetJPEGQual(argc > 4 ? std::atoi(argv[4]) : 90);
    std::string error;
    if (tapetra::SaveDib(pic, argv[1], tapetra::kFileTypeAuto, {}, &error) != 1) {
        std::fprintf(stderr, "make_test_picture: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
