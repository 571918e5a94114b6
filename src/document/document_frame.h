// TMDIChild: the editor's document frame. It owns the picture being edited,
// the selection mask and the floating selection, the state of the mouse drag
// that the tools share, the zoomed view's scroll box, the foreground and
// background colours, the undo store and the document's name, file and
// modified state.
//
// The fields are the frame's record, read and written by the tools and the
// editor's commands as the frame's own methods are; the methods keep the
// invariants: SelDib has Dib's size, the scroll box's range is the zoomed
// picture size, and every change to the document is preceded by SaveForUndo.
// The window around it (FrameHost) forwards the paint box's mouse events and
// paints what the frame says.
#pragma once

#include "document/frame_host.h"
#include "document/mouse_input.h"
#include "document/scroll_box.h"
#include "document/undo_store.h"
#include "document/zoom.h"

#include "raster/picture/tdib.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tapetra {

class Device;
class TMDIChild;
class Tool;

// What the current mouse drag does (DragMode).
inline constexpr int kDragNone = 0;
inline constexpr int kDragLine = 1;
inline constexpr int kDragShape = 2;
inline constexpr int kDragBrush = 3;
inline constexpr int kDragSelectShape = 4;
inline constexpr int kDragFreeSelect = 5;
inline constexpr int kDragHand = 6;
inline constexpr int kDragMoveSelection = 98;
inline constexpr int kDragPlace = 99; // a pasted selection or text follows the mouse until the next press

// The floating selection's part of the mouse handling: lifting a selection,
// following the mouse and placing it. The frame ends the drag itself; this
// does the picture work.
class SelectionMover {
public:
    virtual ~SelectionMover() = default;
    virtual void StartDragSelection(TMDIChild& frame, Point paintBoxPoint) = 0;
    virtual void MoveDragged(TMDIChild& frame, Point paintBoxPoint) = 0;
    virtual void DropDragged(TMDIChild& frame, Point paintBoxPoint) = 0;
};

// An outline drawn over the picture during a drag (the XOR rubber band), in
// paint-box coordinates.
struct RubberBand {
    enum class Kind { Line, Rectangle, Ellipse, Cross };
    Kind kind = Kind::Rectangle;
    Point from, to;
};

class TMDIChild {
public:
    explicit TMDIChild(FrameHost& host);
    TMDIChild(const TMDIChild&) = delete;
    TMDIChild& operator=(const TMDIChild&) = delete;

    FrameHost& Host() { return host_; }

    // --- the record ---------------------------------------------------------
    TDib Dib;             // the document picture
    int col1 = 0;         // foreground colour value (left button)
    int col2 = 0;         // background colour value (right button)
    int ZoomNum = 1, ZoomDen = 1;
    int DragMode = kDragNone;
    bool MouseIsDown = false;
    bool MouseCaptured = false;
    int OtherColor = 0, PaintColor = 0;
    Point StartPt, LastPt, CurPt; // paint-box points of the drag
    int AntPhase = 0;
    bool HasSelection = false;
    TDib SelDib;                  // selection mask, 1 bit, Dib's size; 1 = selected
    std::vector<Point> SelPoints; // outline points in picture coordinates
    std::vector<Point> FreePoly;  // the free-hand outline being drawn (paint-box points)
    int SelMinX = 0, SelMinY = 0, SelMaxX = 0, SelMaxY = 0;
    // Painting-tool state.
    bool ReplaceMode = false;
    int ReplaceColor = 0;
    bool CloneOriginSet = false, CloneActive = false, CloneSourceSet = false;
    Point CloneOrigin, CloneStrokeStart, CloneSource;
    bool RetouchMode = false;
    int ShiftState = 0; // modifiers of the last press or release
    // The floating selection.
    TDib BackDib, DragDib, DragMaskDib;
    Point DragOffset;
    bool Floating = false, FloatTransparent = false, FloatHasMask = false;
    UndoStore UndoSteps;
    bool HasFilePath = false;
    std::string FileName = "NONAME";
    std::string FilePath;
    int FileType = 0;
    bool Modified = false;

    // The scroll box around the paint box; its range is the zoomed picture.
    ScrollBox ScrollBox1;
    // The rubber band shown over the picture, if any.
    std::optional<RubberBand> Band;
    // The painting tools' random numbers; seeded from the clock at start.
    std::mt19937 Random;

    int UndoCount() const { return UndoSteps.Count(); }
    Zoom CurrentZoom() const { return {ZoomNum, ZoomDen}; }
    // Paint-box point to picture point and back.
    Point ToPicture(Point p) const { return {p.x * ZoomDen / ZoomNum, p.y * ZoomDen / ZoomNum}; }
    Point ToPaintBox(Point p) const { return {p.x * ZoomNum / ZoomDen, p.y * ZoomNum / ZoomDen}; }
    // Whether the picture point lies in the picture and is selected.
    bool IsSelected(Point picturePoint) const;

    // --- colours ----------------------------------------------------------
    void setcol1(int value);
    void setcol2(int value);
    // The colour a colour value shows in this document: the palette entry's
    // red, green and blue for pictures of up to 256 colours, else the value.
    COLORREF ShownColour(int value) const;

    // --- view -------------------------------------------------------------
    // PaintBox1Paint: asks the window to repaint what shows of the picture.
    void PaintBox1Paint();
    // Draws the visible part of the picture at the current zoom onto `dc`,
    // whose coordinates are paint-box coordinates; a clip box on `dc`
    // limits the work to the exposed part.
    void DrawView(Device& dc) const;
    // Sizes the paint box (the scroll range) to the zoomed picture.
    void SizePaintBox();
    void UpdateCaption();
    std::string Caption() const;
    // "Bild: W x H x COLOURS - N KByte" (+ three blanks over the paint box).
    std::string PictureInfoText(bool overPaintBox) const;
    // Status panel 0 for the pointer at this paint-box point.
    std::string CoordinateText(Point paintBoxPoint) const;
    void ScrollBox1MouseMove();
    void ZoomInAt(Point paintBoxPoint);
    void ZoomOutAt(Point paintBoxPoint);
    void ScrollByHand(Point paintBoxPoint);
    void Timer1Timer();

    // --- undo -------------------------------------------------------------
    void SaveForUndo();
    void LoadFromUndo();
    void FreeUndoBuffer(int slot);

    // --- mouse ------------------------------------------------------------
    void PaintBox1MouseDown(const MouseInput& in);
    void PaintBox1MouseMove(const MouseInput& in);
    void PaintBox1MouseUp(const MouseInput& in);
    // MouseIsDown; StartPt, LastPt, CurPt := the press point; the mouse is
    // captured when no control holds it. The drag belongs to the tool that is down.
    void BeginDrag(Point paintBoxPoint);
    void SetToolCursor(int cursor);
    int CurrentCursor() const { return cursor_; }
    void EraseRubberBand();
    void DrawRubberBand(RubberBand::Kind kind);

    // --- selection --------------------------------------------------------
    // Rebuilds SelPoints, the bounding box and HasSelection from SelDib.
    void UpdateSelddib();
    // Merges a floating selection into the picture.
    void FinishDraging();
    void StartDragSelection(Point paintBoxPoint);
    void MoveDragged(Point paintBoxPoint);
    void DropDragged(Point paintBoxPoint);
    void SetSelectionMover(std::unique_ptr<SelectionMover> mover) { mover_ = std::move(mover); }

    // --- the document as a whole -----------------------------------------
    // Frees the picture, the selection, a floating selection and every undo
    // step (before a new picture is installed).
    void ReleaseDocument();
    // A new empty selection mask of the picture's size; false when it cannot be made.
    bool MakeEmptySelection();

private:
    void releaseCapture();

    FrameHost& host_;
    Tool* dragTool_ = nullptr; // the tool that began the drag
    std::unique_ptr<SelectionMover> mover_;
    int cursor_ = 0;
};

} // namespace tapetra
