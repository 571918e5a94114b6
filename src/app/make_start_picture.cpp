// Draws the start picture "poster.stb": a colourful square test picture with
// fine detail, a labelled grid and large lettering, so that the sheet
// boundaries and the scaling of a printed poster are easy to judge. Written
// as a JPEG file.
//   make_start_picture OUT [SIZE]
#include "raster/device/bitmap_device.h"
#include "raster/picture/demo_picture.h"
#include "raster/files/dibfile.h"
#include "raster/picture/rastra.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tapetra;

namespace {

void label(BitmapDevice& dc, int x, int y, int height, const std::string& text, COLORREF colour, bool bold)
{
    dc.SelectFont({height, bold, {}});
    dc.SetTextColor(colour);
    dc.TextOut(x, y, text);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_start_picture OUT [SIZE]\n");
        return 2;
    }
    const int size = argc > 2 ? std::atoi(argv[2]) : 2000;
    if (size < 200 || size > 10000) {
        std::fprintf(stderr, "make_start_picture: SIZE must be 200 ... 10000\n");
        return 2;
    }
    TDib pic = MakeDemoPicture(size, size);
    if (!pic.Bits)
        return 1;
    BitmapDevice dc(pic);
    dc.SetBkMode(BkMode::Transparent);

    // A zone plate in the middle: rings that get finer outwards show any resampling.
    const int r = size / 6, cx = size / 2, cy = size / 2;
    for (int y = cy - r; y < cy + r; ++y)
        for (int x = cx - r; x < cx + r; ++x) {
            const double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
            if (d2 > double(r) * r)
                continue;
            const int v = static_cast<int>(127.5 + 127.5 * std::cos(d2 * 3.14159265 / (2.0 * r)));
            dc.SetPixel(x, y, RGB(v, v, v));
        }
    dc.SelectPen({PenStyle::Solid, std::max(2, size / 400), RGB(0, 0, 0)});
    dc.SelectBrush(Brush::Null());
    dc.Ellipse(cx - r, cy - r, cx + r, cy + r);

    // Grid labels: column letter and row number in every cell of an 8 x 8 grid.
    const int cell = size / 8;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) {
            const std::string name = std::string(1, static_cast<char>('A' + i)) + std::to_string(j + 1);
            label(dc, i * cell + cell / 12, j * cell + cell / 12, cell / 5, name, RGB(255, 255, 255), true);
            label(dc, i * cell + cell / 12 - 1, j * cell + cell / 12 - 1, cell / 5, name, RGB(0, 0, 0), true);
        }
    // Lettering across the middle, with a shadow.
    const std::string title = "Tapetra";
    dc.SelectFont({size / 7, true, {}});
    const Size extent = dc.GetTextExtent(title);
    const int tx = (size - extent.cx) / 2, ty = cy + r + size / 40;
    label(dc, tx + size / 200, ty + size / 200, size / 7, title, RGB(0, 0, 0), true);
    label(dc, tx, ty, size / 7, title, RGB(255, 255, 255), true);
    dc.SelectFont({size / 40, false, {}});
    const std::string line = "Poster über viele Blätter - Schneidelinien, Klebekanten und Hinweise auf jedem Blatt";
    const int lw = dc.GetTextExtent(line).cx;
    label(dc, (size - lw) / 2, cy - r - size / 20, size / 40, line, RGB(0, 0, 0), false);

    SetJPEGQual(90);
    std::string error;
    if (SaveDib(pic, argv[1], kFileTypeJif, {}, &error) != 1) {
        std::fprintf(stderr, "make_start_picture: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
