// tapetra-cli convert IN OUT [options]: reads a picture file in any format
// and writes it in the format of --type or of OUT's extension.
#include "commands.h"

#include "raster/files/dibfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tapetra::cli {

// Parses a whole base-10 number into an int. It returns false and leaves value untouched on null,
// empty text, trailing characters, overflow or anything outside -2147483647 ... 2147483647, so
// INT_MIN itself is refused. For example, "42" gives 42, and "42x" fails because end stops at 'x'.
bool ParseInt(const char* text, int& value)
{
    if (!text || !*text)
        return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < -2147483647L || v > 2147483647L)
        return false;
    value = static_cast<int>(v);
    return true;
}

namespace {

// Exit status 2 marks wrong arguments; read and write failures below return 1 instead.
int Usage()
{
    std::fprintf(stderr,
                 "Usage: tapetra-cli convert IN OUT [--type CODE] [--jpeg-quality 1-99] [--jp2-quality 1-1000]\n"
                 "                   [--tiff-compression lzw|none]\n"
                 "  CODE: 3 BMP, 4 DIB, 5 GIF, 6 IFF, 7 JIF, 8 JPG, 9 LBM, 10 PCX, 11 RLE, 12 TGA,\n"
                 "        13 TIF, 14 JP2, 15 PNG; without --type the extension of OUT decides\n");
    return 2;
}

} // namespace

int RunConvert(int argc, char** argv)
{
    std::vector<std::string> files;
    int fileType = kFileTypeAuto;
    int jpegQuality = -1, jp2Quality = -1;
    std::string tiff;
    // Options take their value either as --name=value or as the next argument, and anything not
    // starting with "--" is a file name. A repeated option overwrites the earlier one.
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        const bool option = arg.rfind("--", 0) == 0;
        if (option) {
            const auto eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            } else if (i + 1 < argc) {
                // The next argument is consumed even if it is itself an option. In "--type
                // --jpeg-quality", ParseInt then fails on "--jpeg-quality".
                value = argv[++i];
            } else {
                // An option given last, without "=", has no value.
                return Usage();
            }
        }
        if (!option) {
            files.push_back(arg);
        } else if (arg == "--type") {
            // The range 3 ... 15 is the list of codes printed by Usage.
            if (!ParseInt(value.c_str(), fileType) || fileType < 3 || fileType > 15)
                return Usage();
        } else if (arg == "--jpeg-quality") {
            if (!ParseInt(value.c_str(), jpegQuality) || jpegQuality < 1 || jpegQuality > 99)
                return Usage();
        } else if (arg == "--jp2-quality") {
            if (!ParseInt(value.c_str(), jp2Quality) || jp2Quality < 1 || jp2Quality > 1000)
                return Usage();
        } else if (arg == "--tiff-compression") {
            if (value != "lzw" && value != "none")
                return Usage();
            tiff = value;
        } else {
            return Usage();
        }
    }
    // Exactly two names are needed: the input first, the output second.
    if (files.size() != 2)
        return Usage();

    // The -1 defaults mean "not given", so each codec setting changes only when its option was
    // passed.
    if (jpegQuality > 0)
        SetJPEGQual(jpegQuality);
    if (jp2Quality > 0)
        SetJPEG2000Qual(jp2Quality);
    if (!tiff.empty())
        SetTIFFCompression(tiff == "none" ? TiffCompression::None : TiffCompression::Lzw);

    TDib dib;
    // The input is always read with format detection, and --type only affects the output. A failed
    // load leaves Bits null, and DibErrorText gives the reason.
    OpenDib(dib, files[0], kFileTypeAuto);
    if (!dib.Bits) {
        std::fprintf(stderr, "%s: %s\n", files[0].c_str(), DibErrorText(dib).c_str());
        return 1;
    }
    std::string error;
    // SaveDib reports success as 1; with kFileTypeAuto, OUT's extension picks the format.
    if (SaveDib(dib, files[1], fileType, {}, &error) != 1) {
        std::fprintf(stderr, "%s: %s\n", files[1].c_str(), error.c_str());
        return 1;
    }
    return 0;
}

} // namespace tapetra::cli
