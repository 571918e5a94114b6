/*
 * Implements the document frame TMDIChild, which owns the picture Dib, the 1-bit selection mask
 * SelDib with its outline points and box, the floating-selection pictures, the undo steps and the
 * zoom. It reports each visible change to its FrameHost. The PaintBox1Mouse* handlers choose the
 * painting colour from the button and pass presses, moves and releases to the host's tool, or to
 * the mover while a selection is moved or placed. SaveForUndo is called before a change, so that
 * LoadFromUndo can bring back the picture and the selection together. UpdateSelddib is called
 * after SelDib changes, to rebuild the box and outline.
 */
#include "document_frame.h"

#include "tools/tool.h"

#include "raster/device/drawdib.h"
#include "raster/picture/rastra.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace tapetra {

namespace {

// Bit x of a 1-bit row, most significant bit first: x 10 reads byte 1 with mask 0x20.
bool MaskBit(const std::uint8_t* row, int x) { return (row[x >> 3] & (0x80 >> (x & 7))) != 0; }

std::string PointText(Point p) { return "( " + std::to_string(p.x) + " , " + std::to_string(p.y) + " )"; }

} // namespace

TMDIChild::TMDIChild(FrameHost& host) : host_(host)
{
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // Shifting the tick count down by 32 and XOR-ing it in lets its high bits still change the
    // 32-bit seed.
    Random.seed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

bool TMDIChild::IsSelected(Point p) const
{
    // A point outside the mask, or a missing mask, counts as not selected.
    if (!SelDib.Bits || p.x < 0 || p.y < 0 || p.x >= DibWidth(SelDib) || p.y >= DibHeight(SelDib))
        return false;
    return MaskBit(DibRow(SelDib, p.y), p.x);
}

// --- colours ----------------------------------------------------------------

void TMDIChild::setcol1(int value)
{
    col1 = value;
    host_.SwatchesChanged();
}

void TMDIChild::setcol2(int value)
{
    col2 = value;
    host_.SwatchesChanged();
}

COLORREF TMDIChild::ShownColour(int value) const
{
    // For a picture of up to 256 colours a colour value is a palette index, and only its low byte
    // is used, so 257 shows entry 1; otherwise the value is RGB with its top byte dropped.
    if (Dib.Bits && DibColors(Dib) <= 256) {
        const PALETTEENTRY& e = Dib.LogPal.palPalEntry[static_cast<unsigned>(value) & 0xFFu];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    return static_cast<COLORREF>(value) & 0xFFFFFFu;
}

// --- view -------------------------------------------------------------------

void TMDIChild::PaintBox1Paint() { host_.RepaintView(std::nullopt); }

void TMDIChild::DrawView(Device& dc) const
{
    if (!Dib.Bits)
        return;
    const DrawRect r = VisiblePictureRect(ScrollBox1, CurrentZoom(), DibHeight(Dib));
    DrawDib(dc, r.x, r.y, r.destWidth, r.destHeight, Dib, r.srcX, r.srcY, r.srcWidth, r.srcHeight, true, SRCCOPY,
            true, nullptr);
}

void TMDIChild::SizePaintBox()
{
    const Zoom z = CurrentZoom();
    ScrollBox1.SetRange(z.Zoomed(DibWidth(Dib)), z.Zoomed(DibHeight(Dib)));
    host_.ViewGeometryChanged();
}

std::string TMDIChild::Caption() const
{
    // A modified file a.bmp at zoom 2:1 ends the caption with "a.bmp* [2:1]".
    return "Tapetra: Pinselwerk - " + FileName + (Modified ? "*" : "") + " [" + std::to_string(ZoomNum) + ":" +
           std::to_string(ZoomDen) + "]";
}

void TMDIChild::UpdateCaption() { host_.SetCaption(Caption()); }

std::string TMDIChild::PictureInfoText(bool overPaintBox) const
{
    if (!Dib.Bits)
        return "Bild: keins";
    // Shifting right by 10 gives whole kilobytes, rounded down: 3000 bytes show as 2 KByte.
    return "Bild: " + std::to_string(DibWidth(Dib)) + " x " + std::to_string(DibHeight(Dib)) + " x " +
           std::to_string(DibColors(Dib)) + " - " + std::to_string(DibImageSize(Dib) >> 10) + " KByte" +
           (overPaintBox ? "   " : "");
}

std::string TMDIChild::CoordinateText(Point p) const
{
    const Point at = ToPicture(p);
    // While a line, shape or selection shape is dragged, the text also gives the start, the end
    // and the size in picture pixels.
    if (MouseIsDown && (DragMode == kDragLine || DragMode == kDragShape || DragMode == kDragSelectShape)) {
        const Point start = ToPicture(StartPt);
        // Screen distance is turned back into picture pixels, plus one because both ends count: at
        // zoom 2:1 a 9-pixel drag gives 9·1/2 + 1 = 5.
        const int w = std::abs(p.x - StartPt.x) * ZoomDen / ZoomNum + 1;
        const int h = std::abs(p.y - StartPt.y) * ZoomDen / ZoomNum + 1;
        return PointText(start) + " ->" + PointText(at) + " = ( " + std::to_string(w) + " x " + std::to_string(h) +
               " )";
    }
    return PointText(at);
}

void TMDIChild::ScrollBox1MouseMove() { host_.SetStatusText(1, PictureInfoText(false)); }

void TMDIChild::ZoomInAt(Point p)
{
    // The picture point under the mouse is taken before the zoom changes, so that it can be
    // scrolled to the view's middle afterwards.
    const Point at = ToPicture(p);
    const Zoom z = ZoomedIn(CurrentZoom());
    ZoomNum = z.num;
    ZoomDen = z.den;
    SizePaintBox();
    ScrollBox1.ScrollToTarget(z.ToPaintBox(at.x) - ScrollBox1.width / 2, z.ToPaintBox(at.y) - ScrollBox1.height / 2);
    host_.ViewGeometryChanged();
    // The zoom box is set only when its index differs from the new zoom's.
    if (host_.ZoomBoxIndex() != ZoomBoxIndex(z))
        host_.SetZoomBoxIndex(ZoomBoxIndex(z));
    UpdateCaption();
    host_.UpdateMenuItems();
}

void TMDIChild::ZoomOutAt(Point p)
{
    // These are the same steps as ZoomInAt, with the next smaller zoom.
    const Point at = ToPicture(p);
    const Zoom z = ZoomedOut(CurrentZoom());
    ZoomNum = z.num;
    ZoomDen = z.den;
    SizePaintBox();
    ScrollBox1.ScrollToTarget(z.ToPaintBox(at.x) - ScrollBox1.width / 2, z.ToPaintBox(at.y) - ScrollBox1.height / 2);
    host_.ViewGeometryChanged();
    if (host_.ZoomBoxIndex() != ZoomBoxIndex(z))
        host_.SetZoomBoxIndex(ZoomBoxIndex(z));
    UpdateCaption();
    host_.UpdateMenuItems();
}

void TMDIChild::ScrollByHand(Point p)
{
    // Scrolls by the mouse's movement since LastPt, in the opposite direction, so the picture
    // moves with the hand.
    ScrollBox1.ScrollToTarget(ScrollBox1.posX + (LastPt.x - p.x), ScrollBox1.posY + (LastPt.y - p.y));
    host_.ViewGeometryChanged();
}

void TMDIChild::Timer1Timer()
{
    if (HasSelection && !MouseIsDown) {
        // AntPhase cycles through 0…9 on each tick, and stays still while the mouse is held.
        AntPhase = AntPhase >= 9 ? 0 : AntPhase + 1;
        // Only the selection's box is drawn again, with its outline.
        const Point a = ToPaintBox({SelMinX, SelMinY}), b = ToPaintBox({SelMaxX + 1, SelMaxY + 1});
        // The box ends one pixel past the selection, so it covers the last pixel's zoomed size,
        // and it is at least 1 wide and high when zoomed below 1:1.
        host_.RepaintView(Rect{a.x, a.y, std::max(b.x, a.x + 1), std::max(b.y, a.y + 1)});
    }
    // The tool's timer runs on every tick, with a selection or without one.
    host_.DownTool().Timer(*this);
}

// --- undo -------------------------------------------------------------------

void TMDIChild::SaveForUndo()
{
    // Only the first change marks the document modified and updates the caption.
    if (!Modified) {
        Modified = true;
        UpdateCaption();
    }
    TUndoStep& step = UndoSteps.Push();
    // Each step copies the whole picture. It also copies the mask, and the floating pictures while
    // floating, so undo brings them back together.
    step.picture = MakeDIBCopy(Dib);
    step.hadSelection = HasSelection;
    if (HasSelection) {
        step.selectionMask = MakeDIBCopy(SelDib);
        step.wasFloating = Floating;
        if (Floating) {
            step.backPicture = MakeDIBCopy(BackDib);
            step.dragPicture = MakeDIBCopy(DragDib);
            step.dragMask = MakeDIBCopy(DragMaskDib);
            step.transparent = FloatTransparent;
            step.hasMask = FloatHasMask;
        }
    }
    host_.UpdateMenuItems();
}

void TMDIChild::LoadFromUndo()
{
    // With no steps left, only the menu items are refreshed.
    if (UndoSteps.Count() > 0) {
        TUndoStep step = UndoSteps.PopNewest();
        Dib = std::move(step.picture);
        const Zoom z = CurrentZoom();
        // The scroll range and zoom are set again only when the restored picture's zoomed size
        // differs from the current range.
        if (z.Zoomed(DibWidth(Dib)) != ScrollBox1.rangeX || z.Zoomed(DibHeight(Dib)) != ScrollBox1.rangeY) {
            SizePaintBox();
            host_.SetZoom(ZoomNum, ZoomDen);
        }
        // The current floating pictures are freed before the step's pictures replace them.
        if (HasSelection && Floating)
            FinishDraging();
        HasSelection = step.hadSelection;
        if (HasSelection) {
            SelDib = std::move(step.selectionMask);
            Floating = step.wasFloating;
            if (Floating) {
                BackDib = std::move(step.backPicture);
                DragDib = std::move(step.dragPicture);
                DragMaskDib = std::move(step.dragMask);
                FloatTransparent = step.transparent;
                FloatHasMask = step.hasMask;
            }
        } else {
            // When the step had no selection, the mask is cleared, and it is made again at the
            // picture's size when the sizes differ.
            if (SelDib.Bits)
                std::memset(SelDib.Bits, 0, DibImageSize(SelDib));
            if (DibWidth(SelDib) != DibWidth(Dib) || DibHeight(SelDib) != DibHeight(Dib)) {
                deldib(SelDib);
                if (Dib.Bits)
                    MakeEmptySelection();
            }
        }
        // This rebuilds the box and outline from the restored mask, and it also sets HasSelection
        // again from the mask's bits.
        UpdateSelddib();
        host_.PaletteChanged();
        PaintBox1Paint();
    }
    host_.UpdateMenuItems();
}

void TMDIChild::FreeUndoBuffer(int slot) { UndoSteps.Free(slot); }

// --- mouse ------------------------------------------------------------------

void TMDIChild::PaintBox1MouseDown(const MouseInput& in)
{
    ShiftState = in.shift;
    // The left button paints col1 over col2; any other button swaps them.
    if (in.button == MouseButton::Left) {
        PaintColor = col1;
        OtherColor = col2;
    } else {
        PaintColor = col2;
        OtherColor = col1;
    }
    // A pasted selection in kDragPlace follows the mouse with MouseIsDown set and no button held,
    // so the next press of either button drops it instead of reaching the tool.
    if (DragMode == kDragPlace && MouseIsDown) {
        DropDragged(in.At());
        return;
    }
    host_.DownTool().Press(*this, in);
}

void TMDIChild::PaintBox1MouseMove(const MouseInput& in)
{
    host_.SetStatusText(0, CoordinateText(in.At()));
    host_.SetStatusText(1, PictureInfoText(true));
    host_.DownTool().Hover(*this, in);
    if (MouseIsDown) {
        // CurPt follows the latest point. Moving or placing a selection goes to the mover, and any
        // other drag goes to the tool that began it, which may differ from the current tool.
        CurPt = in.At();
        if (DragMode == kDragMoveSelection || DragMode == kDragPlace)
            MoveDragged(in.At());
        else if (dragTool_)
            dragTool_->Drag(*this, in);
    }
    // The cursor follows the tool only while no drag runs, and it depends on whether the mouse is
    // over a selected pixel.
    if (!MouseIsDown)
        SetToolCursor(host_.DownTool().Cursor(in.shift, HasSelection && IsSelected(ToPicture(in.At()))));
}

void TMDIChild::PaintBox1MouseUp(const MouseInput& in)
{
    // A pasted selection follows the mouse without a button held; only the
    // next press places it.
    if (!MouseIsDown || DragMode == kDragPlace)
        return;
    MouseIsDown = false;
    releaseCapture();
    EraseRubberBand();
    if (DragMode == kDragMoveSelection) {
        DropDragged(in.At());
        return;
    }
    // dragTool_ is cleared before Release is called, and the release goes to the tool that began
    // the drag.
    if (Tool* tool = std::exchange(dragTool_, nullptr))
        tool->Release(*this, in);
}

void TMDIChild::BeginDrag(Point p)
{
    MouseIsDown = true;
    StartPt = LastPt = CurPt = p;
    // Capture is taken once and marked only when the host grants it, so releaseCapture releases
    // only a capture that was taken.
    if (!MouseCaptured && host_.CaptureMouse())
        MouseCaptured = true;
    dragTool_ = &host_.DownTool();
}

void TMDIChild::SetToolCursor(int cursor)
{
    // The host is told only when the cursor changes.
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    host_.SetCursor(cursor);
}

void TMDIChild::EraseRubberBand()
{
    if (!Band)
        return;
    Band.reset();
    host_.OverlayChanged();
}

void TMDIChild::DrawRubberBand(RubberBand::Kind kind)
{
    // Only the band's kind and two ends are kept; the host draws it as an overlay.
    Band = RubberBand{kind, StartPt, CurPt};
    LastPt = CurPt;
    host_.OverlayChanged();
}

void TMDIChild::releaseCapture()
{
    if (!MouseCaptured)
        return;
    MouseCaptured = false;
    host_.ReleaseMouse();
}

// --- selection ----------------------------------------------------------------

void TMDIChild::UpdateSelddib()
{
    const int w = DibWidth(SelDib), h = DibHeight(SelDib);
    SelPoints.clear();
    AntPhase = 0;
    // The box starts inverted, with min at w − 1/h − 1 and max at 0, so the first point sets it;
    // with no point the box stays inverted and HasSelection stays false.
    SelMinX = w - 1;
    SelMinY = h - 1;
    SelMaxX = 0;
    SelMaxY = 0;
    HasSelection = false;
    auto add = [&](int x, int y) {
        // Points outside the mask are dropped; the same point can be added more than once.
        if (x < 0 || y < 0 || x > w - 1 || y > h - 1)
            return;
        SelPoints.push_back({x, y});
        SelMinX = std::min(SelMinX, x);
        SelMinY = std::min(SelMinY, y);
        SelMaxX = std::max(SelMaxX, x);
        SelMaxY = std::max(SelMaxY, y);
        HasSelection = true;
    };
    if (SelDib.Bits) {
        // Pixels whose byte, the next byte of the row and the byte below are
        // all clear add no point; most of a mask is such bytes, so rows and
        // bytes without a set bit nearby are skipped.
        const int rowBytes = (w + 7) / 8;
        std::vector<char> rowClear(static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* row = DibRow(SelDib, y);
            rowClear[static_cast<std::size_t>(y)] =
                std::all_of(row, row + rowBytes, [](std::uint8_t b) { return b == 0; });
        }
        for (int y = 0; y < h; ++y) {
            // A row is skipped only when both it and the row below are clear, because each pixel
            // is compared with the pixel below it.
            const bool belowClear = y + 1 >= h || rowClear[static_cast<std::size_t>(y + 1)];
            if (rowClear[static_cast<std::size_t>(y)] && belowClear)
                continue;
            const std::uint8_t* row = DibRow(SelDib, y);
            const std::uint8_t* below = y + 1 < h ? DibRow(SelDib, y + 1) : nullptr;
            for (int x = 0; x < w; ++x) {
                if ((x & 7) == 0) {
                    const int k = x >> 3;
                    // The next byte is checked because the last pixel of a byte is compared with
                    // bit x + 1.
                    const bool clear = row[k] == 0 && (k + 1 >= rowBytes || row[k + 1] == 0) &&
                                       (below == nullptr || below[k] == 0);
                    if (clear) {
                        // x += 7 and the loop's ++x together reach the first pixel of the next
                        // byte.
                        x += 7;
                        continue;
                    }
                }
                const bool c = MaskBit(row, x);
                // A set pixel on the picture's edge is always an outline point, since the right or
                // lower neighbour it would be compared with may be missing.
                if (x == 0 || x == w - 1 || y == 0 || y == h - 1) {
                    if (c)
                        add(x, y);
                    continue;
                }
                // Inside the picture, a point is added where a bit differs from its right or lower
                // neighbour, on the side of the set bit: clear at x and set at x + 1 adds x + 1.
                const bool r = MaskBit(row, x + 1);
                const bool b = MaskBit(below, x);
                if (!c && r)
                    add(x + 1, y);
                if (c && !r)
                    add(x, y);
                if (!c && b)
                    add(x, y + 1);
                if (c && !b)
                    add(x, y);
            }
        }
    }
    host_.UpdateMenuItems();
}

void TMDIChild::FinishDraging()
{
    // DragDib and BackDib are held only while floating; DragMaskDib is freed only when the float
    // had a mask.
    if (!Floating)
        return;
    Floating = false;
    deldib(DragDib);
    if (FloatHasMask)
        deldib(DragMaskDib);
    deldib(BackDib);
}

void TMDIChild::StartDragSelection(Point p)
{
    // These do nothing when there is no mover.
    if (mover_)
        mover_->StartDragSelection(*this, p);
}

void TMDIChild::MoveDragged(Point p)
{
    if (mover_)
        mover_->MoveDragged(*this, p);
}

void TMDIChild::DropDragged(Point p)
{
    // The drag state and capture are reset before the mover places the pixels.
    DragMode = kDragNone;
    MouseIsDown = false;
    releaseCapture();
    dragTool_ = nullptr;
    if (mover_)
        mover_->DropDragged(*this, p);
}

// --- the document as a whole ---------------------------------------------------

void TMDIChild::ReleaseDocument()
{
    // Clears the picture, the mask, the floating pictures, the undo steps and any drag, ready for
    // a new picture.
    deldib(Dib);
    deldib(SelDib);
    if (HasSelection) {
        SelPoints.clear();
        HasSelection = false;
    }
    if (Floating)
        FinishDraging();
    UndoSteps.Clear();
    // A drag of the old picture does not go on on the new one.
    DragMode = kDragNone;
    MouseIsDown = false;
    releaseCapture();
    dragTool_ = nullptr;
    Band.reset();
    FreePoly.clear();
}

bool TMDIChild::MakeEmptySelection()
{
    // Returns false when the 1-bit mask at the picture's size could not be made.
    newdib(SelDib, DibWidth(Dib), DibHeight(Dib), 1, nullptr, 0);
    return SelDib.Bits != nullptr;
}

} // namespace tapetra
