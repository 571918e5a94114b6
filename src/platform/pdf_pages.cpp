/*
 * Splits a PDF into numbered JPEG files with poppler, one page at a time. Each page's size comes
 * from its crop box at the clamped resolution, with quarter-turned pages swapped. The page is
 * rendered in bands of about 32 MiB into one 24-bit DIB, which is then saved. Any failure stops
 * the run with a German message, and result.pages keeps the count of files already written.
 */
#include "pdf_pages.h"

#include "raster/files/dibfile.h"
#include "raster/picture/rastra.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace tapetra {

namespace {

// Rows rendered at once: the page is drawn in bands, so that besides the
// picture only one band needs memory.
constexpr std::int64_t kBandBytes = 32 << 20;

// Installs a do-nothing poppler debug and error handler once per process; the static's initializer
// runs only on the first call.
void quietPoppler()
{
    static const bool once = [] {
        poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
        return true;
    }();
    (void)once;
}

// rfind gives npos when there is no '/', and npos + 1 wraps to 0, so the whole path is returned.
std::string fileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

} // namespace

int PdfPixels(double points, int dpi)
{
    // Points are 1/72 inch; adding 0.5 and truncating rounds. An A4 width of 595.28 pt at 300 dpi
    // gives 2480.3 + 0.5, which becomes 2480.
    const double pixels = points * dpi / 72.0 + 0.5;
    // NaN fails the >= test; results above 2e9 could not fit an int. Both give -1, which callers
    // treat as too small.
    if (!(pixels >= 0) || pixels > 2e9)
        return -1;
    return static_cast<int>(pixels);
}

PdfSplitResult PDF2JPG(const std::string& pdfPath, int dpi, const std::string& outputFolder,
                       const ProgressFn& progress)
{
    quietPoppler();
    PdfSplitResult result;
    const std::string name = fileName(pdfPath);
    dpi = std::clamp(dpi, 10, 10000);
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdfPath));
    if (!doc) {
        result.error = "Die Datei " + name + " ist beschädigt oder keine PDF-Datei.";
        return result;
    }
    // A locked document must not be asked anything else: it has no pages to give.
    if (doc->is_locked()) {
        result.error = "Die PDF-Datei " + name + " ist mit einem Kennwort geschützt und kann nicht zerlegt werden.";
        return result;
    }
    const int pages = doc->pages();
    if (pages <= 0) {
        result.error = "Die PDF-Datei " + name + " enthält keine Seiten.";
        return result;
    }
    poppler::page_renderer renderer;
    // BGR24 has the byte order of the 24-bit DIB rows, so bands can be copied byte for byte.
    renderer.set_image_format(poppler::image::format_bgr24);
    // The paper colour is opaque white, given as ARGB.
    renderer.set_paper_color(0xffffffff);
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);

    for (int i = 0; i < pages; ++i) {
        const std::string number = std::to_string(i + 1);
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page) {
            result.error = "Seite " + number + " der Datei " + name + " ist beschädigt.";
            return result;
        }
        const poppler::rectf box = page->page_rect(poppler::crop_box);
        double widthPt = box.width(), heightPt = box.height();
        // Pages turned by a quarter are rendered turned.
        if (page->orientation() == poppler::page::landscape || page->orientation() == poppler::page::seascape)
            std::swap(widthPt, heightPt);
        const int width = PdfPixels(widthPt, dpi);
        const int height = PdfPixels(heightPt, dpi);
        if (width < 1 || height < 1 || width > kMaxDibSide || height > kMaxDibSide) {
            result.error = "Seite " + number + " wird bei " + std::to_string(dpi) + " DPI " +
                           std::to_string(std::max(width, 0)) + " x " + std::to_string(std::max(height, 0)) +
                           " Pixel groß; höchstens " + std::to_string(kMaxDibSide) +
                           " Pixel je Seite sind möglich. Bitte wählen Sie eine kleinere Auflösung.";
            return result;
        }
        TDib picture;
        newdib(picture, width, height, 24, nullptr, 0);
        if (!picture.Bits) {
            result.error = "Nicht genug Speicher für Seite " + number + " bei " + std::to_string(dpi) + " DPI.";
            return result;
        }
        // Rows per band from the byte budget. A 10000 px wide page has 30000 bytes per row, giving
        // 1118 rows. The count is clamped to at least 1 and at most the page height.
        const int bandRows = static_cast<int>(std::clamp<std::int64_t>(kBandBytes / (std::int64_t{width} * 3), 1,
                                                                       height));
        for (int top = 0; top < height; top += bandRows) {
            const int rows = std::min(bandRows, height - top);
            // Renders the band from x = 0, y = top, full width and rows tall.
            const poppler::image band = renderer.render_page(page.get(), dpi, dpi, 0, top, width, rows);
            if (!band.is_valid() || band.format() != poppler::image::format_bgr24 || band.width() != width ||
                band.height() != rows) {
                result.error = "Seite " + number + " der Datei " + name + " konnte nicht gezeichnet werden.";
                return result;
            }
            const char* src = band.const_data();
            // Poppler rows may be padded, so each one is stepped by bytes_per_row and only width *
            // 3 bytes are copied.
            for (int r = 0; r < rows; ++r, src += band.bytes_per_row())
                std::memcpy(DibRow(picture, top + r), src, static_cast<std::size_t>(width) * 3);
            // Progress across all pages. With 2 pages 1000 rows high, finishing row 500 of the
            // second page gives (1000 + 500) * 100 / 2000 = 75. 64-bit arithmetic keeps the
            // products from overflowing.
            Report(progress, static_cast<int>((std::int64_t{i} * height + top + rows) * 100 /
                                              (std::int64_t{pages} * height)));
        }
        std::string error;
        if (!SaveDib(picture, outputFolder + number + ".jpg", kFileTypeJpg, {}, &error)) {
            result.error = "Die Datei " + outputFolder + number + ".jpg konnte nicht geschrieben werden" +
                           (error.empty() ? std::string(".") : ": " + error);
            return result;
        }
        // Counted only after the save succeeds, so on an early return pages holds the files
        // actually written.
        result.pages = i + 1;
    }
    return result;
}

} // namespace tapetra
