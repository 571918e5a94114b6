#include "shape_target.h"

#include "document/document_frame.h"
#include "document/pixel_row.h"
#include "raster/picture/rastra.h"

#include <cstring>

namespace tapetra {

namespace {

bool FloatingOnPicture(const TMDIChild& f)
{
    return f.Floating && f.BackDib.Bits && f.Dib.Bits && DibWidth(f.BackDib) == DibWidth(f.Dib) &&
           DibHeight(f.BackDib) == DibHeight(f.Dib) && DibBitCount(f.BackDib) == DibBitCount(f.Dib);
}

} // namespace

const TDib& ShapeTarget(const TMDIChild& frame) { return FloatingOnPicture(frame) ? frame.BackDib : frame.Dib; }

void ShowUnderFloating(TMDIChild& frame)
{
    if (!FloatingOnPicture(frame))
        return;
    const int w = DibWidth(frame.Dib), h = DibHeight(frame.Dib), bits = DibBitCount(frame.Dib);
    const bool haveMask = frame.SelDib.Bits && DibWidth(frame.SelDib) == w && DibHeight(frame.SelDib) == h;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* dst = DibRow(frame.Dib, y);
        const std::uint8_t* src = DibRow(frame.BackDib, y);
        const std::uint8_t* sel = haveMask ? DibRow(frame.SelDib, y) : nullptr;
        if (!sel) {
            std::memcpy(dst, src, static_cast<std::size_t>(DibRowBytes(w, bits)));
            continue;
        }
        for (int x = 0; x < w; ++x)
            if (!pixel_row::Bit(sel, x))
                pixel_row::Put(dst, x, bits, pixel_row::Get(src, x, bits));
    }
}

} // namespace tapetra

namespace tapetra {

ShapeCorners CommitCorners(const TMDIChild& frame)
{
    const Point a = frame.ToPicture(frame.StartPt);
    const Point b = frame.ToPicture({frame.CurPt.x - 1, frame.CurPt.y - 1});
    return {a.x, a.y, b.x, b.y};
}

} // namespace tapetra
