// tapetra-cli apply IN OUT [--mask MASK] [--background R,G,B] OP...: runs
// picture operations of the operation catalogue on a picture file, left to
// right, and writes the result in the format of OUT's extension.
#include "commands.h"

#include "operations/operation_catalogue.h"
#include "operations/palette_match.h"
#include "operations/selection.h"
#include "raster/files/dibfile.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tapetra::cli {

namespace {

// Printed first on every usage error, followed by the longer text.
constexpr const char* kUsageLine = "Usage: tapetra-cli apply IN OUT [--mask MASK] [--background R,G,B] OP...\n";

const std::string& UsageText()
{
    // Built once on first use and includes the catalogue's list of operations. ApplyUsage hands
    // out this string's pointer, which stays valid because the string is a function static.
    static const std::string text =
        "  Runs the operations left to right and writes OUT in the format of its extension.\n"
        "  MASK: a picture of IN's size; its pixels that are not black are selected. Operations\n"
        "    that change the picture's size drop it; flips and rotations refuse it.\n"
        "  --background R,G,B: the colour that rotations, borders, canvas and perspective fill\n"
        "    new areas with (palette pictures: its nearest palette entry); without it white,\n"
        "    or the last palette entry.\n"
        "  OP, with the range or the choices of each value (captions may keep their \"&\"):\n" +
        CatalogueUsage("    ");
    return text;
}

int Usage()
{
    std::fputs(kUsageLine, stderr);
    std::fputs(UsageText().c_str(), stderr);
    // Exit code 2 means bad arguments; Fail returns 1 for a failed run and success returns 0.
    return 2;
}

// States what was wrong, then shows the usage, and exits with 2.
int Refuse(const std::string& message)
{
    std::fprintf(stderr, "tapetra-cli apply: %s\n", message.c_str());
    return Usage();
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

} // namespace

const char* ApplyUsage() { return UsageText().c_str(); }

int RunApply(int argc, char** argv)
{
    std::vector<std::string> positional;
    std::string maskFile;
    bool haveMask = false;
    std::optional<COLORREF> background;
    const ParamSpec backgroundSpec = ColourParam("--background", RGB(255, 255, 255));
    // positional[0] is IN, so argv holds only the arguments after the command word.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--background" || arg.rfind("--background=", 0) == 0) {
            // A second --background, or one with no value after it, is a usage error.
            if (background || (arg == "--background" && i + 1 >= argc))
                return Usage();
            // 13 is the length of "--background=".
            const std::string value = arg == "--background" ? argv[++i] : arg.substr(13);
            ParamValue colour;
            // Parse returns an error message, or nothing when the value is valid.
            if (auto error = backgroundSpec.Parse(value, colour))
                return Refuse(*error);
            // The parsed colour's number is the packed RGB value.
            background = static_cast<COLORREF>(colour.number);
        } else if (arg == "--mask") {
            if (i + 1 >= argc || haveMask)
                return Usage();
            maskFile = argv[++i];
            haveMask = true;
        } else if (arg.rfind("--mask=", 0) == 0) {
            if (haveMask)
                return Usage();
            // 7 is the length of "--mask=".
            maskFile = arg.substr(7);
            haveMask = true;
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    // IN, OUT and at least one OP are needed; "--mask=" with an empty name is refused.
    if (positional.size() < 3 || (haveMask && maskFile.empty()))
        return Usage();

    // Every operation is checked before any file is touched. The mask has
    // the input's size: an operation that changes the size drops it.
    std::vector<OpCall> calls(positional.size() - 2);
    // Points into `calls`, which is sized before the loop and never grows, so the pointer stays
    // valid.
    const OpCall* dropped = nullptr; // the call after which there is no mask
    for (std::size_t i = 2; i < positional.size(); ++i) {
        OpCall& call = calls[i - 2];
        std::string error;
        if (!ParseOperation(positional[i], call, error))
            return Refuse(error);
        // The mask applies only to operations before the first size change.
        const bool masked = haveMask && !dropped;
        // The message depends on why no mask fits here: one was given and the operation refuses
        // it, one was dropped by an earlier size change, or the operation needs one and none was
        // given.
        if (auto problem = MaskProblem(*call.op, masked)) {
            if (masked)
                return Refuse(*problem + " (leave out --mask)");
            if (dropped)
                return Refuse(*problem + " (--mask no longer fits after " + dropped->text + ")");
            return Refuse(*problem + " (--mask)");
        }
        // Only the first size-changing operation is recorded, because `dropped` is set only once.
        if (haveMask && !dropped && call.op->changes == PictureChange::Size)
            dropped = &call;
    }

    const std::string& inFile = positional[0];
    const std::string& outFile = positional[1];
    TDib dib;
    // All operations have been checked before any file is opened.
    OpenDib(dib, inFile, kFileTypeAuto);
    if (!dib.Bits)
        return Fail(inFile + ": " + DibErrorText(dib));

    TDib mask;
    if (haveMask) {
        TDib maskPicture;
        OpenDib(maskPicture, maskFile, kFileTypeAuto);
        if (!maskPicture.Bits)
            return Fail(maskFile + ": " + DibErrorText(maskPicture));
        // The mask must match the input's size exactly, because selection is per pixel.
        if (DibWidth(maskPicture) != DibWidth(dib) || DibHeight(maskPicture) != DibHeight(dib))
            return Fail(maskFile + ": the mask is " + std::to_string(DibWidth(maskPicture)) + " x " +
                        std::to_string(DibHeight(maskPicture)) + " pixels, the picture " +
                        std::to_string(DibWidth(dib)) + " x " + std::to_string(DibHeight(dib)));
        if (!MaskFromPicture(maskPicture, mask))
            return Fail(maskFile + ": " + std::string(kEditorNoMemoryText));
    }

    OpContext context;
    // Mirrors the parse loop: the mask pointer is cleared after a size change, just as `dropped`
    // was set there.
    context.mask = haveMask ? &mask : nullptr;
    for (const OpCall& call : calls) {
        // Values the dialogs would not allow for this picture (a number of
        // colours beyond what its depth offers) are bad arguments too.
        if (call.op->check)
            if (auto problem = call.op->check(call.args, DibBitCount(dib)))
                return Refuse(call.text + ": " + *problem);
        // Given as R,G,B; a palette picture fills with its nearest entry.
        if (background)
            context.background = ColourValueFor(dib, *background);
        const OpOutcome outcome = RunOperation(call, dib, context);
        // A size change leaves the mask no longer matching the picture.
        if (call.op->changes == PictureChange::Size)
            context.mask = nullptr;
        switch (outcome.status) {
        case OpStatus::Done:
            break;
        // Only a warning: the picture is unchanged and the remaining operations still run.
        case OpStatus::NotApplicable:
            std::fprintf(stderr, "tapetra-cli apply: %s leaves pictures of %d bits per pixel unchanged\n",
                         call.text.c_str(), DibBitCount(dib));
            break;
        case OpStatus::NoMemory: {
            // Uses the operation's own out-of-memory text, or the editor's general one when that
            // is empty.
            const std::string_view text = call.op->Failure(OpStatus::NoMemory)->text;
            return Fail(call.text + ": " + (text.empty() ? std::string(kEditorNoMemoryText) : std::string(text)));
        }
        case OpStatus::BadInput:
            return Fail(outcome.detail.empty()
                            ? call.text + ": the operation could not be applied to this picture"
                            : outcome.detail);
        }
    }

    std::string error;
    // SaveDib returns 1 on success, with the format taken from OUT's extension; any other value is
    // reported with its error text.
    if (SaveDib(dib, outFile, kFileTypeAuto, {}, &error) != 1)
        return Fail(outFile + ": " + error);
    return 0;
}

} // namespace tapetra::cli
