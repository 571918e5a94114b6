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

ShapeCorners CommitCorners(const TMDIChild& frame, bool stepWhenEqual)
{
    // The end point is exclusive: it steps one paint-box pixel back towards
    // the press point, so the shape covers as many pixels as the drag spans
    // in either direction (a "Quadrat" stays square when dragged up or
    // left). Where the drag did not move, a shape steps up and left; a line
    // stays where it is, so that horizontal and vertical lines stay so.
    auto back = [stepWhenEqual](int start, int end) {
        return end > start ? end - 1 : end < start ? end + 1 : stepWhenEqual ? end - 1 : end;
    };
    const Point a = frame.ToPicture(frame.StartPt);
    const Point b = frame.ToPicture({back(frame.StartPt.x, frame.CurPt.x), back(frame.StartPt.y, frame.CurPt.y)});
    return {a.x, a.y, b.x, b.y};
}

} // namespace tapetra
