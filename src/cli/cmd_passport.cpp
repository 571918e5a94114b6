// tapetra-cli passport: a page of passport photos as the wizard's tab makes
// it, printed to a PDF file or a printer queue, or saved as a BMP picture.
#include "commands.h"
#include "json.h"
#include "poster_args.h"
#include "progress_line.h"
#include "qt_start.h"

#include "poster/passport_print.h"
#include "poster/passport_sheet.h"
#include "poster/pdf_printer.h"
#include "raster/files/codecs/jpeg.h"
#include "raster/files/dibfile.h"
#include "raster/picture/rounding.h"
#include "raster/files/whole_file.h"


#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tapetra::cli {

// The text is built once on first call, and the static string keeps the returned pointer valid for
// the rest of the program. The page options' usage is appended.
const char* PassportUsage()
{
    static const std::string text =
        std::string("  --photo-mm W,H     size of each picture in millimetres, 1 ... 1000 (default 35,45);\n"
                    "                     W,auto or auto,H: the other size follows the picture's aspect in whole mm\n"
                    "  --spacing S        space between the pictures, fraction of the page 0.005 ... 0.1 (default 0.005)\n"
                    "  --margin-frac R    page margin, fraction of the page 0.01 ... 0.2 (default 0.05)\n"
                    "  --count NX,NY      draw only NX across and NY down, 1 ... 100 each (default: the whole page)\n"
                    "  --pdf OUT.pdf      print into a PDF file\n"
                    "  --printer QUEUE    print on a printer queue\n"
                    "  -o OUT.bmp --quality DPI  save the page as a BMP picture at 10 ... 2880 DPI\n"
                    "  --render driver|own  who scales the pictures when printing (default driver)\n"
                    "  (sizes are kept to two decimals and fractions to three, as the tab's fields keep them)\n") +
        PageOptionsUsage();
    return text.c_str();
}

namespace {

// Prints the error, the usage line and the option text, and returns exit status 2.
int usage(const std::string& error)
{
    std::fprintf(stderr, "tapetra-cli passport: %s\nUsage: tapetra-cli %s\n%s", error.c_str(), kPassportUsage,
                 PassportUsage());
    return 2;
}

// One size of --photo-mm: millimetres, or none for "auto".
bool parseMm(const std::string& text, std::optional<double>& mm)
{
    // "auto" clears mm and succeeds. Otherwise the text must be a number from 1 to 1000: "35" sets
    // 35, while "0.5" fails and leaves mm as it was.
    if (text == "auto") {
        mm.reset();
        return true;
    }
    double v = 0;
    if (!ParseDouble(text, v) || v < 1 || v > 1000)
        return false;
    mm = v;
    return true;
}

// The parsed options. An empty optional leaves the sheet's own value in place, and after a
// successful parse exactly one of pdf, queue and bmp is non-empty.
struct PassportArgs {
    std::string picture;
    bool photoGiven = false;
    std::optional<double> widthMm, heightMm; // none: follows the picture's aspect
    std::optional<double> spacing, margin;
    std::optional<std::pair<int, int>> count;
    std::string pdf, queue, bmp;
    std::optional<int> quality;
    std::string render = "driver";
    PrinterQuantities printer;
    bool landscape = false;
};

// Returns an error message, or nothing on success.
std::optional<std::string> parse(int argc, char** argv, PassportArgs& args)
{
    PageOptions page;
    std::vector<std::string> positional;
    bool renderGiven = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        // "-" alone, or anything not starting with '-', is positional.
        if (a.size() < 2 || a[0] != '-') {
            positional.push_back(a);
            continue;
        }
        // Page options without a value are taken first. Every other option consumes the next
        // argument, even one that starts with '-'.
        if (PageOptions::Is(a) && !PageOptions::TakesValue(a)) {
            page.Take(a, {});
            continue;
        }
        if (i + 1 >= argc)
            return "option " + a + " needs a value";
        const std::string v = argv[++i];
        double x = 0;
        if (PageOptions::Is(a)) {
            if (auto error = page.Take(a, v))
                return error;
        } else if (a == "--photo-mm") {
            const auto comma = v.find(',');
            // "35,auto" gives widthMm 35 and no heightMm. "auto,auto" is refused, because then
            // neither size is known.
            if (comma == std::string::npos || !parseMm(v.substr(0, comma), args.widthMm) ||
                !parseMm(v.substr(comma + 1), args.heightMm) || (!args.widthMm && !args.heightMm))
                return "--photo-mm wants W,H in millimetres, each 1 ... 1000; one of them may be auto";
            args.photoGiven = true;
        } else if (a == "--spacing") {
            if (!ParseDouble(v, x) || x < 0.005 || x > 0.1)
                return "--spacing wants a fraction of the page 0.005 ... 0.1";
            args.spacing = x;
        } else if (a == "--margin-frac") {
            if (!ParseDouble(v, x) || x < 0.01 || x > 0.2)
                return "--margin-frac wants a fraction of the page 0.01 ... 0.2";
            args.margin = x;
        } else if (a == "--count") {
            double nx = 0, ny = 0;
            const auto comma = v.find(',');
            // Both counts are parsed as doubles and must be whole numbers, so "3.5,2" fails and
            // "3,2" draws 3 across and 2 down.
            if (comma == std::string::npos || !ParseDouble(v.substr(0, comma), nx) ||
                !ParseDouble(v.substr(comma + 1), ny) || nx != static_cast<int>(nx) || ny != static_cast<int>(ny) ||
                nx < 1 || nx > 100 || ny < 1 || ny > 100)
                return "--count wants NX,NY, whole numbers 1 ... 100";
            args.count = {{static_cast<int>(nx), static_cast<int>(ny)}};
        } else if (a == "--pdf") {
            args.pdf = v;
        } else if (a == "--printer") {
            args.queue = v;
        } else if (a == "-o") {
            args.bmp = v;
        } else if (a == "--quality") {
            // Parsed as a double, so "300.5" is refused as not whole.
            if (!ParseDouble(v, x) || x != static_cast<int>(x) || x < 10 || x > 2880)
                return "--quality wants the resolution of the picture in DPI, a whole number 10 ... 2880";
            args.quality = static_cast<int>(x);
        } else if (a == "--render") {
            if (v != "driver" && v != "own")
                return "--render wants driver or own";
            args.render = v;
            renderGiven = true;
        } else {
            return "unknown option " + a;
        }
    }
    if (positional.size() != 1)
        return "one PICTURE is needed";
    args.picture = positional[0];
    // Exactly one output is allowed; for example, --pdf together with -o is refused.
    if (static_cast<int>(!args.pdf.empty()) + static_cast<int>(!args.queue.empty()) + static_cast<int>(!args.bmp.empty()) != 1)
        return "give one of --pdf OUT.pdf, --printer QUEUE or -o OUT.bmp";
    // --quality belongs only to the BMP output, and --render only to the printed ones.
    if (!args.bmp.empty() && !args.quality)
        return "-o OUT.bmp needs --quality DPI";
    if (args.bmp.empty() && args.quality)
        return "--quality goes with -o OUT.bmp";
    if (!args.bmp.empty() && renderGiven)
        return "--render goes with --pdf or --printer";
    // The orientation is read before Finish, which fills args.printer and returns its error, if
    // any.
    args.landscape = page.Landscape();
    return page.Finish(args.printer);
}

// The tab's controls set as the options say, in the order a user would.
void setControls(const PassportArgs& args, PassportSheet& sheet)
{
    // Only options that were given touch the sheet; every other control keeps the sheet's default.
    if (args.photoGiven) {
        if (args.widthMm && args.heightMm) {
            // With both sizes given, the aspect box is cleared so neither size is recomputed from
            // the other.
            sheet.PassSVherCheck.SetChecked(false);
            sheet.Breit3ED.SetValue(*args.widthMm);
            sheet.Hoch3Ed.SetValue(*args.heightMm);
        } else {
            // The aspect box couples the other size, even when the typed
            // size equals the one shown already.
            sheet.PassSVherCheck.SetChecked(true);
            if (args.widthMm) {
                sheet.Breit3ED.SetValue(*args.widthMm);
                // The change handler is called explicitly after SetValue so the other size follows
                // the picture's aspect.
                sheet.Breit3EDChange();
            } else {
                sheet.Hoch3Ed.SetValue(*args.heightMm);
                sheet.Hoch3EdChange();
            }
        }
    }
    if (args.spacing)
        sheet.SpaceED.SetValue(*args.spacing);
    if (args.margin)
        sheet.Rand3ED.SetValue(*args.margin);
    if (args.count) {
        // Index 1 of PassWhich is checked together with the NX,NY counts set next.
        sheet.PassWhich.SetChecked(1, true);
        sheet.HorzPassEd.SetValue(args.count->first);
        sheet.VertPassEd.SetValue(args.count->second);
    }
}

// Prints one JSON line: the position and drawn counts, the grid, the cell size truncated to whole
// device pixels, and the page size.
void printSummary(const PassPageCount& c, const PassLayout& layout, Size page)
{
    JsonObject json;
    json.add("positions", c.positions)
        .add("drawn", c.drawn)
        .add("columns", c.columns)
        .add("rows", c.rows)
        .addArray("cell_px", {Trunc(layout.pw), Trunc(layout.ph)})
        .addArray("page_px", {page.cx, page.cy});
    std::printf("%s\n", json.str().c_str());
}

} // namespace

int RunPassport(int argc, char** argv)
{
    PassportArgs args;
    if (const auto error = parse(argc, argv, args))
        return usage(*error);

    std::vector<std::uint8_t> bytes;
    // The file is read into memory only for PDF output, up to 1 << 32 bytes. Otherwise, or when
    // reading fails, bytes stays empty and OpenDib reads the file itself.
    if (!args.pdf.empty()) // a JPEG file goes into the PDF as it is
        (void)ReadWholeFile(args.picture, bytes, std::size_t{1} << 32);
    TDib picture;
    if (bytes.empty())
        OpenDib(picture, args.picture, kFileTypeAuto);
    else
        OpenDibFromMemory(picture, bytes, kFileTypeAuto, args.picture);
    if (!picture.Bits) {
        std::fprintf(stderr, "%s: %s\n", args.picture.c_str(), DibErrorText(picture).c_str());
        return 1;
    }
    // The controls are set before MakePassportPlan, so the plan takes the options; "own" selects
    // own scaling.
    PassportSheet sheet(picture);
    setControls(args, sheet);
    PassportPlan plan = MakePassportPlan(sheet, args.render == "own");

    if (!args.bmp.empty()) {
        FixedPrinter printer(args.printer);
        printer.SetLandscape(args.landscape);
        const PrinterQuantities q = printer.Quantities();
        // parse guarantees quality whenever -o was given.
        const int dpi = *args.quality;
        // The page image size and the layout both use the same DPI on both axes.
        const Size size = PassPageImageSize(q, dpi);
        const PassLayout layout = plan.LayoutAt(dpi, dpi);
        // The progress runs against every position of the page.
        plan.PreviewCount = PrintPassPage(nullptr, plan.Picture, 0, 0, size.cx, size.cy, layout, PassMode::Output).positions;
        PassPageCount placed;
        TDib page;
        {
            // Kept in its own block, so the ProgressLine is destroyed before any error or summary
            // is printed.
            ProgressLine progress("Berechne Passbilder");
            page = RenderPassPageImage(plan, q, dpi, [&](int p) { progress(p); }, &placed);
        }
        // Null Bits means the page bitmap could not be created, and the message asks for a lower
        // quality.
        if (!page.Bits) {
            std::fprintf(stderr, "Konnte Bitmap nicht erstellen. Sie müssen eine niedrigere Qualität auswählen!\n");
            return 1;
        }
        std::string error;
        // Saved as BMP whatever OUT's extension is.
        if (SaveDib(page, args.bmp, kFileTypeBmp, {}, &error) != 1) {
            std::fprintf(stderr, "%s: %s\n", args.bmp.c_str(), error.c_str());
            return 1;
        }
        printSummary(placed, layout, size);
        return 0;
    }

    // The unique_ptrs own the printer objects, and source and target point into them, so the
    // owners must outlive the printing below. PDF output uses one object for both roles.
    std::unique_ptr<PdfPrinter> pdf;
    PrinterSource* source = nullptr;
    PrintTarget* target = nullptr;
    std::string output;
    std::unique_ptr<PrinterQueue> queue;
    if (!args.pdf.empty()) {
        output = args.pdf;
        pdf = std::make_unique<PdfPrinter>(output, args.printer);
        // Only a file that sniffs as JPEG is embedded as read; the bytes are moved into the
        // printer.
        if (codecs::SniffJpeg(bytes))
            pdf->EmbedOriginalJpeg(picture, std::move(bytes));
        source = pdf.get();
        target = pdf.get();
    } else {
        output = args.queue;
        queue = std::make_unique<PrinterQueue>("passport", output);
        // A queue that fails to open gives status 1 with no message here.
        if (!queue->Opened())
            return 1;
        source = &queue->Source();
        target = &queue->Target();
    }
    // Swapping with an empty vector releases the buffer's memory, which clear() would keep.
    std::vector<std::uint8_t>().swap(bytes);
    // The orientation is set on the source before the target's quantities are read, so the layout
    // uses the turned page.
    source->SetLandscape(args.landscape);
    const PrinterQuantities q = target->Quantities();
    const PassLayout layout = plan.LayoutAt(q.dpiX, q.dpiY);
    // Counted again at the real page size, so the progress runs against every position printed.
    plan.PreviewCount =
        PrintPassPage(nullptr, plan.Picture, 0, 0, q.PageWidth, q.PageHeight, layout, PassMode::Output).positions;
    PassPrintResult result;
    {
        ProgressLine progress("Drucke Passbilder");
        result = PrintPassport(plan, *target, [&](int p) { progress(p); });
    }
    if (!result.job.ok) {
        std::fprintf(stderr, "%s: %s\n", output.c_str(), result.job.error.c_str());
        return 1;
    }
    // The summary uses the counts the print itself reports.
    printSummary(result.page, layout, {q.PageWidth, q.PageHeight});
    return 0;
}

} // namespace tapetra::cli
