/*
 * Moves a floating selection by keeping three pictures of the frame in step: BackDib holds the
 * picture without the floating pixels, DragDib (with DragMaskDib as its shape when FloatHasMask)
 * holds those pixels, and Dib is rebuilt from BackDib with DragDib drawn over it by DrawDragedDib.
 * StartDragSelection either lifts the selected pixels, leaving col2 behind, and hands them to
 * InitDraging, or grabs an already placed selection after RefreshDragDib takes back what was
 * painted on it. MoveDragged then puts back only the rectangle drawn last and draws the new one,
 * and DropDragged draws once more while writing the shape into SelDib. Paint-box points become
 * picture points through ZoomDen / ZoomNum, and each placement's corner is remembered against
 * DragDib's storage so that a later grab can find it again.
 */
#include "floating_selection.h"

#include "document/pixel_row.h"
#include "document/selection_mask.h"
#include "document/undo_store.h"
#include "operations/operation.h"
#include "raster/base/user_messages.h"
#include "raster/picture/rastra.h"

#include <algorithm>
#include <cstring>

namespace tapetra {

namespace {

using pixel_row::Bit;
using pixel_row::Get;
using pixel_row::Put;
using pixel_row::SetBit;

// True only when both pictures have pixel storage and equal width and height. DrawDragedDib uses
// it so that SelDib is written only when it matches Dib row for row.
bool SameSize(const TDib& a, const TDib& b)
{
    return a.Bits && b.Bits && DibWidth(a) == DibWidth(b) && DibHeight(a) == DibHeight(b);
}

// The editor's out-of-memory message, shown as an error with no caption of its own.
void NoMemory() { ShowMessage(std::string(kEditorNoMemoryText), {}, MsgIcon::Error); }

// The picture rectangle as the paint-box rectangle that shows it.
Rect ToPaintBox(const TMDIChild& frame, const Rect& r)
{
    // Each corner is mapped on its own. The + 1 makes the far corner exclusive in paint-box pixels
    // too, so the repaint reaches the pixel that the corner maps to.
    const Point a = frame.ToPaintBox({r.left, r.top}), b = frame.ToPaintBox({r.right, r.bottom});
    return {a.x, a.y, b.x + 1, b.y + 1};
}

// Copies the rows and columns of `r` (picture pixels, clipped) from BackDib into Dib.
void RestoreRect(TMDIChild& frame, Rect r)
{
    // Clipped to the picture, since BackDib and Dib have no rows or columns outside it; a
    // rectangle that lies wholly outside copies nothing.
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, DibWidth(frame.Dib));
    r.bottom = std::min(r.bottom, DibHeight(frame.Dib));
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    const int bits = DibBitCount(frame.Dib);
    // Whole bytes: outside the rectangle Dib and BackDib agree anyway.
    const std::int64_t from = static_cast<std::int64_t>(r.left) * bits / 8;
    // Rounds up so that a partly covered last byte is copied. For example, at 4 bits with left 3
    // and right 6: from = 12 / 8 = 1 and to = (24 + 7) / 8 = 3, so bytes 1 and 2 are copied.
    const std::int64_t to = (static_cast<std::int64_t>(r.right) * bits + 7) / 8;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(DibRow(frame.Dib, y) + from, DibRow(frame.BackDib, y) + from, static_cast<std::size_t>(to - from));
}

Rect Union(const Rect& a, const Rect& b)
{
    // An empty rectangle (no width or no height) does not count. On the first move, when nothing
    // has been drawn yet, only the new rectangle is repainted.
    if (a.left >= a.right || a.top >= a.bottom)
        return b;
    if (b.left >= b.right || b.top >= b.bottom)
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The picture point of DragDib's top-left corner while the floating
// selection lies placed: the selection's box less the place of the shape's
// first row and column within DragDib (a transparent placement may have
// dropped rows and columns of background colour from the shape).
Point PlacedCorner(const TMDIChild& frame)
{
    Point corner{frame.SelMinX, frame.SelMinY};
    if (!frame.FloatHasMask || !frame.DragMaskDib.Bits)
        return corner;
    // For each row only the first set bit is looked at before the row is left. minX becomes the
    // smallest first column over all rows, and minY the first row with any set bit.
    const int w = DibWidth(frame.DragMaskDib), h = DibHeight(frame.DragMaskDib);
    int minX = w, minY = h;
    for (int j = 0; j < h; ++j) {
        const std::uint8_t* m = DibRow(frame.DragMaskDib, j);
        for (int i = 0; i < w; ++i)
            if (Bit(m, i)) {
                minX = std::min(minX, i);
                minY = std::min(minY, j);
                break;
            }
    }
    // With no set bit at all, minX stays w and the box corner is returned unchanged. For example,
    // a box at (40, 30) whose first set bit is at column 5 of row 2 gives the corner (35, 28).
    if (minX < w)
        corner = {corner.x - minX, corner.y - minY};
    return corner;
}

TDib NewLike(const TDib& picture, int w, int h)
{
    TDib out;
    // The new picture has the bit depth and header of `picture`. Its colour table is passed only
    // for 256 colours or fewer, otherwise 0.
    const int colours = DibColors(picture);
    newdib(out, w, h, DibBitCount(picture), picture.Info, colours <= 256 ? colours : 0);
    return out;
}

void CaptureIfFree(TMDIChild& frame)
{
    // MouseCaptured is set only when the host granted the capture, so a capture held by another
    // control is not claimed.
    if (!frame.MouseCaptured && frame.Host().CaptureMouse())
        frame.MouseCaptured = true;
}

} // namespace

Rect DrawDragedDib(TMDIChild& frame, int x, int y, bool setMask, bool draw)
{
    const TDib& d = frame.DragDib;
    if (!d.Bits || !frame.Dib.Bits)
        return {};
    // The paint-box point becomes a picture point through ZoomDen / ZoomNum. At zoom 2:1 the point
    // (50, 30) puts the corner at picture pixel (25, 15).
    const int px = x * frame.ZoomDen / frame.ZoomNum, py = y * frame.ZoomDen / frame.ZoomNum;
    const int dw = DibWidth(d), dh = DibHeight(d);
    const int W = DibWidth(frame.Dib), H = DibHeight(frame.Dib);
    const int bits = DibBitCount(frame.Dib);
    const bool transparent = frame.FloatTransparent;
    // A transparent selection placed without a shape of its own gets one, so
    // that its background-coloured pixels can leave it.
    if (transparent && setMask && !frame.FloatHasMask) {
        TDib m;
        newdib(m, dw, dh, 1, nullptr, 0);
        if (m.Bits) {
            FillMaskBytes(m, true);
            frame.DragMaskDib = std::move(m);
            frame.FloatHasMask = true;
        }
    }
    const bool useMask = frame.FloatHasMask && frame.DragMaskDib.Bits;
    const bool maskTarget = setMask && SameSize(frame.SelDib, frame.Dib);
    // i0..i1 and j0..j1 are the DragDib columns and rows that fall on the picture. With px = -3
    // and dw = 10 on a picture 100 wide, columns 3 to 9 are drawn.
    const int i0 = std::max(0, -px), i1 = std::min(dw, W - px);
    const int j0 = std::max(0, -py), j1 = std::min(dh, H - py);
    const auto background = static_cast<std::uint32_t>(frame.col2);
    for (int j = j0; j < j1; ++j) {
        const std::uint8_t* src = DibRow(d, j);
        std::uint8_t* dst = DibRow(frame.Dib, py + j);
        std::uint8_t* m = useMask ? DibRow(frame.DragMaskDib, j) : nullptr;
        std::uint8_t* sel = maskTarget ? DibRow(frame.SelDib, py + j) : nullptr;
        // Fast path: an opaque 24-bit selection with no shape copies each row as one block of
        // bytes. It still marks every covered pixel in SelDib when asked to.
        if (!transparent && !m && bits == 24) {
            if (draw)
                std::memcpy(dst + 3 * (px + i0), src + 3 * i0, static_cast<std::size_t>(3 * (i1 - i0)));
            if (sel)
                for (int i = i0; i < i1; ++i)
                    SetBit(sel, px + i, true);
            continue;
        }
        for (int i = i0; i < i1; ++i) {
            // Pixels outside the shape are skipped, so Dib keeps what lies beneath them.
            if (m && !Bit(m, i))
                continue;
            const std::uint32_t c = Get(src, i, bits);
            // In a transparent placement, a pixel of the background colour col2 is left out of
            // Dib. When placing, it is also cleared from SelDib and from the shape, so it stays
            // out of the selection from then on.
            if (transparent && c == background) {
                if (setMask) {
                    if (sel)
                        SetBit(sel, px + i, false);
                    if (m)
                        SetBit(m, i, false);
                }
                continue;
            }
            if (draw)
                Put(dst, px + i, bits, c);
            if (sel)
                SetBit(sel, px + i, true);
        }
    }
    // Transparency is applied once, at placing. The shape now lacks the background pixels, so
    // later draws treat the selection as opaque within its shape.
    if (setMask && transparent)
        frame.FloatTransparent = false;
    if (i0 >= i1 || j0 >= j1)
        return {};
    return {px + i0, py + j0, px + i1, py + j1};
}

// Takes back only pixels whose SelDib bit is set; rows and columns off the picture and unselected
// pixels keep DragDib's old values. SelDib is read at picture rows, so it must match Dib in size.
void RefreshDragDib(TMDIChild& frame, Point corner)
{
    if (!frame.DragDib.Bits || !frame.HasSelection)
        return;
    const int bits = DibBitCount(frame.Dib);
    for (int j = 0; j < DibHeight(frame.DragDib); ++j) {
        const int y = corner.y + j;
        if (y < 0 || y >= DibHeight(frame.Dib))
            continue;
        const std::uint8_t* sel = DibRow(frame.SelDib, y);
        const std::uint8_t* src = DibRow(frame.Dib, y);
        std::uint8_t* dst = DibRow(frame.DragDib, j);
        for (int i = 0; i < DibWidth(frame.DragDib); ++i) {
            const int x = corner.x + i;
            if (x >= 0 && x < DibWidth(frame.Dib) && Bit(sel, x))
                Put(dst, i, bits, Get(src, x, bits));
        }
    }
}

bool InitDraging(TMDIChild& frame, TDib picture, TDib mask, bool hasMask, bool transparent, int mode,
                 bool resetOffset)
{
    // With resetOffset false, a DragOffset set by the caller is kept, as StartDragSelection does.
    if (resetOffset)
        frame.DragOffset = {0, 0};
    // Any earlier floating selection is merged before BackDib is copied, so the new background
    // includes it.
    frame.FinishDraging();
    TDib back = MakeDIBCopy(frame.Dib); // says when memory is short
    if (!back.Bits)
        return false;
    frame.BackDib = std::move(back);
    frame.DragMode = mode;
    frame.MouseIsDown = true;
    frame.CurPt = {DibWidth(frame.Dib) / 2, DibHeight(frame.Dib) / 2};
    CaptureIfFree(frame);
    frame.FloatTransparent = transparent;
    frame.DragDib = std::move(picture);
    // A mask counts only when it is asked for and has pixels; otherwise DragMaskDib is emptied and
    // the whole rectangle is drawn.
    frame.FloatHasMask = hasMask && mask.Bits;
    frame.DragMaskDib = frame.FloatHasMask ? std::move(mask) : TDib{};
    // The old selection is cleared; the drop writes the new shape into SelDib.
    FillMaskBytes(frame.SelDib, false);
    frame.HasSelection = false;
    frame.Host().UpdateMenuItems();
    return true;
}

// Copies the selection's bounding box into a new picture and a one-bit shape without touching Dib.
// Dib already equals BackDib with that copy drawn over it in the same place, so the picture looks
// unchanged.
void MakeSelectionDragable(TMDIChild& frame)
{
    if (!frame.HasSelection || frame.Floating || !frame.Dib.Bits)
        return;
    // The box size comes from inclusive bounds: SelMinX 10 and SelMaxX 19 give w = 10.
    const int w = frame.SelMaxX - frame.SelMinX + 1, h = frame.SelMaxY - frame.SelMinY + 1;
    TDib f = NewLike(frame.Dib, w, h);
    if (!f.Bits) {
        NoMemory();
        return;
    }
    TDib m;
    newdib(m, w, h, 1, nullptr, 0);
    if (!m.Bits)
        return;
    const int bits = DibBitCount(frame.Dib);
    for (int j = 0; j < h; ++j) {
        const std::uint8_t* sel = DibRow(frame.SelDib, frame.SelMinY + j);
        const std::uint8_t* src = DibRow(frame.Dib, frame.SelMinY + j);
        std::uint8_t* dst = DibRow(f, j);
        std::uint8_t* mr = DibRow(m, j);
        for (int i = 0; i < w; ++i) {
            const bool on = Bit(sel, frame.SelMinX + i);
            // Unselected pixels keep whatever newdib left in them; their clear shape bit keeps
            // them from being drawn.
            if (on)
                Put(dst, i, bits, Get(src, frame.SelMinX + i, bits));
            SetBit(mr, i, on);
        }
    }
    frame.DragOffset = {-(frame.SelMinX * frame.ZoomNum / frame.ZoomDen),
                        -(frame.SelMinY * frame.ZoomNum / frame.ZoomDen)};
    TDib back = MakeDIBCopy(frame.Dib);
    if (!back.Bits)
        return;
    frame.BackDib = std::move(back);
    frame.FloatTransparent = false;
    frame.DragDib = std::move(f);
    frame.DragMaskDib = std::move(m);
    frame.FloatHasMask = true;
    frame.Floating = true;
}

void FloatingSelection::StartDragSelection(TMDIChild& frame, Point p)
{
    if (!frame.Floating) {
        // Lift: the selected pixels go into DragDib, a hole in the
        // background colour stays behind.
        if (!frame.HasSelection || !frame.Dib.Bits)
            return;
        const int w = frame.SelMaxX - frame.SelMinX + 1, h = frame.SelMaxY - frame.SelMinY + 1;
        TDib f = NewLike(frame.Dib, w, h);
        TDib m;
        if (f.Bits)
            newdib(m, w, h, 1, nullptr, 0);
        if (!f.Bits || !m.Bits) {
            NoMemory();
            return;
        }
        const int bits = DibBitCount(frame.Dib);
        // Lifted pixels are replaced in Dib by col2. InitDraging copies Dib to BackDib afterwards,
        // so the hole becomes part of the background the selection moves over.
        const auto hole = static_cast<std::uint32_t>(frame.col2);
        for (int j = 0; j < h; ++j) {
            const std::uint8_t* sel = DibRow(frame.SelDib, frame.SelMinY + j);
            std::uint8_t* src = DibRow(frame.Dib, frame.SelMinY + j);
            std::uint8_t* dst = DibRow(f, j);
            std::uint8_t* mr = DibRow(m, j);
            for (int i = 0; i < w; ++i) {
                const int x = frame.SelMinX + i;
                const bool on = Bit(sel, x);
                if (on) {
                    Put(dst, i, bits, Get(src, x, bits));
                    Put(src, x, bits, hole);
                }
                SetBit(mr, i, on);
            }
        }
        // DragOffset is the gap from the mouse to the selection's corner in paint-box pixels, so
        // the grip point stays under the mouse. At zoom 2:1, with SelMinX 10 and mouse x 25, it is
        // 20 - 25 = -5.
        frame.DragOffset = {frame.SelMinX * frame.ZoomNum / frame.ZoomDen - p.x,
                            frame.SelMinY * frame.ZoomNum / frame.ZoomDen - p.y};
        // resetOffset is false, so the offset just computed is kept.
        if (!InitDraging(frame, std::move(f), std::move(m), true, false, kDragMoveSelection, false))
            return;
        wholeCopy_ = false; // BackDib is a copy of Dib just now
        // Nothing has been drawn yet, so the first restoreDamage puts nothing back.
        haveDrawn_ = false;
    } else {
        // Grab the placed selection again; what was painted on it moves along.
        const Point corner = placedCorner(frame);
        // The corner is found before anything else, because RefreshDragDib and the new offset both
        // need it.
        RefreshDragDib(frame, corner);
        frame.DragMode = kDragMoveSelection;
        frame.MouseIsDown = true;
        frame.CurPt = p;
        frame.DragOffset = {corner.x * frame.ZoomNum / frame.ZoomDen - p.x,
                            corner.y * frame.ZoomNum / frame.ZoomDen - p.y};
        CaptureIfFree(frame);
        FillMaskBytes(frame.SelDib, false);
        frame.HasSelection = false;
        frame.Host().UpdateMenuItems();
        // The first move copies all of BackDib into Dib. This also removes the old placement and
        // any painting around it from Dib.
        wholeCopy_ = true;
    }
    // The selection is drawn under the mouse at once, without waiting for a move.
    MoveDragged(frame, p);
}

Point FloatingSelection::placedCorner(const TMDIChild& frame) const
{
    // The remembered corner holds only while DragDib still uses the storage that was last placed.
    // The weak_ptr lets that storage be freed meanwhile without a dangling comparison.
    if (const std::shared_ptr<DibStorage> placed = placed_.lock(); placed && placed == frame.DragDib.Storage)
        return placedAt_;
    return PlacedCorner(frame); // detached, or back from an undo step
}

void FloatingSelection::restoreDamage(TMDIChild& frame)
{
    // A due whole copy also repaints the entire view. Otherwise only the last drawn rectangle is
    // copied back, with no repaint here: the caller repaints.
    if (wholeCopy_) {
        std::memcpy(frame.Dib.Bits, frame.BackDib.Bits, DibImageSize(frame.Dib));
        wholeCopy_ = false;
        haveDrawn_ = false;
        frame.PaintBox1Paint();
    } else if (haveDrawn_) {
        RestoreRect(frame, drawn_);
    }
}

void FloatingSelection::MoveDragged(TMDIChild& frame, Point p)
{
    // Without a backup of the same size and depth nothing is drawn. This also keeps
    // restoreDamage's copies within Dib.
    if (!SameSize(frame.BackDib, frame.Dib) || DibBitCount(frame.BackDib) != DibBitCount(frame.Dib))
        return;
    // The old rectangle is saved before restoreDamage, so the repaint covers both where the pixels
    // were and where they are now. For example, drawn at (10, 10, 20, 20) and then at (15, 12, 25,
    // 22), the repaint covers (10, 10, 25, 22).
    const Rect before = haveDrawn_ ? drawn_ : Rect{};
    restoreDamage(frame);
    drawn_ = DrawDragedDib(frame, p.x + frame.DragOffset.x, p.y + frame.DragOffset.y, false, true);
    haveDrawn_ = true;
    const Rect damage = Union(before, drawn_);
    if (damage.left < damage.right && damage.top < damage.bottom)
        frame.Host().RepaintView(ToPaintBox(frame, damage));
}

void FloatingSelection::DropDragged(TMDIChild& frame, Point p)
{
    if (!SameSize(frame.BackDib, frame.Dib) || DibBitCount(frame.BackDib) != DibBitCount(frame.Dib))
        return;
    restoreDamage(frame);
    const int x = p.x + frame.DragOffset.x, y = p.y + frame.DragOffset.y;
    // With setMask true, the shape goes into SelDib and a transparent selection loses its
    // background-coloured pixels.
    drawn_ = DrawDragedDib(frame, x, y, true, true);
    haveDrawn_ = true;
    // The corner is stored in picture pixels together with DragDib's storage, so a later grab of
    // these same pixels reuses it.
    placedAt_ = {x * frame.ZoomDen / frame.ZoomNum, y * frame.ZoomDen / frame.ZoomNum};
    placed_ = frame.DragDib.Storage;
    frame.Floating = true;
    frame.UpdateSelddib(); // and the menus, which ask whether it floats
    frame.PaintBox1Paint();
}

} // namespace tapetra
