// tapetra-cli count FILE [--mask MASK]: the number of colours a picture uses
// ("&Benutzte Farben zählen"), inside the selection when a mask is given.
#include "commands.h"
#include "json.h"

#include "operations/count_colors.h"
#include "operations/operation.h"
#include "operations/selection.h"
#include "raster/files/dibfile.h"

#include <cstdio>
#include <string>

namespace tapetra::cli {

namespace {

// Exit status 2 marks wrong arguments, and Fail gives 1 for failures after parsing.
int Usage()
{
    std::fputs("Usage: tapetra-cli count FILE [--mask MASK]\n", stderr);
    return 2;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

} // namespace

const char* CountUsage()
{
    return "  Prints {\"colors\":N}: the distinct colour values of a 24-bit picture, the distinct\n"
           "  palette indices of a palette picture (two entries of one colour count twice).\n"
           "  MASK: a picture of FILE's size; only its pixels that are not black are counted.\n"
           "  Exit status 1 when no colour could be counted.\n";
}

int RunCount(int argc, char** argv)
{
    std::string file, maskFile;
    bool haveMask = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only the first --mask is taken. A second one finds haveMask set, falls to the "--"
        // branch and ends in Usage, as does a second file name or "--mask" given last without a
        // value.
        if (arg == "--mask" && i + 1 < argc && !haveMask) {
            maskFile = argv[++i];
            haveMask = true;
        } else if (arg.rfind("--mask=", 0) == 0 && !haveMask) {
            // substr(7) skips the seven characters of "--mask=".
            maskFile = arg.substr(7);
            haveMask = true;
        } else if (arg.rfind("--", 0) == 0 || !file.empty()) {
            return Usage();
        } else {
            file = arg;
        }
    }
    // "--mask=" with nothing after it leaves maskFile empty, which is refused here.
    if (file.empty() || (haveMask && maskFile.empty()))
        return Usage();

    TDib dib;
    OpenDib(dib, file, kFileTypeAuto);
    if (!dib.Bits)
        return Fail(file + ": " + DibErrorText(dib));
    // mask stays default-constructed without --mask and is then never passed on.
    TDib mask;
    if (haveMask) {
        TDib maskPicture;
        OpenDib(maskPicture, maskFile, kFileTypeAuto);
        if (!maskPicture.Bits)
            return Fail(maskFile + ": " + DibErrorText(maskPicture));
        // The sizes must match exactly, and the message quotes both, e.g. "m.png: the mask is 10 x
        // 20 pixels, the picture 30 x 40".
        if (DibWidth(maskPicture) != DibWidth(dib) || DibHeight(maskPicture) != DibHeight(dib))
            return Fail(maskFile + ": the mask is " + std::to_string(DibWidth(maskPicture)) + " x " +
                        std::to_string(DibHeight(maskPicture)) + " pixels, the picture " +
                        std::to_string(DibWidth(dib)) + " x " + std::to_string(DibHeight(dib)));
        // The mask picture is converted into the mask form, and a failure of that step is reported
        // as lack of memory.
        if (!MaskFromPicture(maskPicture, mask))
            return Fail(maskFile + ": " + std::string(kEditorNoMemoryText));
    }
    // A null mask counts the whole picture.
    const std::int64_t colours = CountColors(dib, haveMask ? &mask : nullptr);
    // A count of zero or less is treated as a failure, exit status 1.
    if (colours <= 0)
        return Fail(std::string(kCountColorsFailed));
    std::printf("%s\n", JsonObject().add("colors", colours).str().c_str());
    return 0;
}

} // namespace tapetra::cli
