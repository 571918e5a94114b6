// Reading the PDF files we write with poppler's tools, and looking into them.
#pragma once

#include "raster/device/device.h"
#include "support/files.h"
#include "support/pnm.h"

#include <string>
#include <vector>

namespace tapetra::test {

// A PDF page of w x h pixels at dpi, printable to its edges.
inline DeviceCaps PageCaps(int w, int h, int dpi)
{
    DeviceCaps c;
    c.dpiX = c.dpiY = dpi;
    c.horzRes = c.physWidth = w;
    c.vertRes = c.physHeight = h;
    return c;
}

// Page `page` (from 1) of a PDF rendered by pdftoppm at exactly w x h
// pixels; without smoothing of edges unless `antialias`. Invalid when
// pdftoppm fails.
inline RgbImage RenderPdfPage(const TempDir& dir, const std::string& pdf, int page, int w, int h,
                              bool antialias = false)
{
    const std::string base = dir / "render";
    const std::string aa = antialias ? "" : " -aa no -aaVector no";
    const std::string cmd = "pdftoppm -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) +
                            " -scale-to-x " + std::to_string(w) + " -scale-to-y " + std::to_string(h) + aa + " " +
                            Q(pdf) + " " + Q(base) + " 2>/dev/null";
    if (Shell(cmd) != 0)
        return {};
    RgbImage img = ReadPnm(base + ".ppm");
    std::filesystem::remove(base + ".ppm");
    return img;
}

// The page rendered at `factor` times w x h and then sampled at the middle
// of each factor x factor block: one value per page pixel, free of the
// renderer's rounding at edges (poppler widens pictures by a device pixel and
// smooths pictures enlarged less than four times, whatever the file asks).
inline RgbImage RenderPdfPageSampled(const TempDir& dir, const std::string& pdf, int page, int w, int h,
                                     int factor = 4)
{
    const RgbImage big = RenderPdfPage(dir, pdf, page, w * factor, h * factor);
    RgbImage img;
    if (!big.valid())
        return img;
    img.width = w;
    img.height = h;
    img.rgb.resize(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = big.at(x * factor + factor / 2, y * factor + factor / 2);
            std::copy(p, p + 3, img.rgb.begin() + (static_cast<std::ptrdiff_t>(y) * w + x) * 3);
        }
    return img;
}

// What a poppler tool prints on stdout.
inline std::string ToolOutput(const TempDir& dir, const std::string& command)
{
    const std::string out = dir / "tool-output.txt";
    Shell(command + " > " + Q(out) + " 2>/dev/null");
    const std::vector<std::uint8_t> b = ReadBytes(out);
    std::filesystem::remove(out);
    return std::string(b.begin(), b.end());
}

// How often `needle` occurs in `bytes`.
inline int CountOccurrences(const std::vector<std::uint8_t>& bytes, const std::string& needle)
{
    int n = 0;
    auto it = bytes.begin();
    while ((it = std::search(it, bytes.end(), needle.begin(), needle.end())) != bytes.end()) {
        ++n;
        it += static_cast<std::ptrdiff_t>(needle.size());
    }
    return n;
}

inline bool Contains(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& part)
{
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

// Pixels whose channels differ by more than `tolerance` between two pictures
// of the same size, over the rectangle (x0, y0, w, h) of `a` and the same
// rectangle moved by (dx, dy) in `b`.
inline int DifferentPixels(const RgbImage& a, const RgbImage& b, int tolerance, int x0 = 0, int y0 = 0, int w = -1,
                           int h = -1, int dx = 0, int dy = 0)
{
    if (w < 0)
        w = a.width;
    if (h < 0)
        h = a.height;
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint8_t* p = a.at(x, y);
            const std::uint8_t* q = b.at(x + dx, y + dy);
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - q[c]) > tolerance) {
                    ++n;
                    break;
                }
        }
    return n;
}

} // namespace tapetra::test
