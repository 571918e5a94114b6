// The floating selection: lifting the selected pixels off the picture,
// following the mouse, placing them, detaching a copy from the background
// ("Vom Untergrund &lösen") and starting a floating selection from given
// pictures (paste, text). Dib is always BackDib with DragDib composited onto
// it; SelDib holds the placed selection's shape.
//
// While the selection follows the mouse only the damaged rectangles are
// restored from BackDib and drawn again: the rectangle the floating pixels
// covered and the one they cover now. The first move after grabbing a
// placed selection copies the whole BackDib once, since painting may have
// changed the picture around it; the pixels are those of a whole copy at
// every move.
#pragma once

#include "document/document_frame.h"

#include <memory>

namespace tapetra {

class FloatingSelection : public SelectionMover {
public:
    // Lifts the selection (a hole in the background colour stays behind) or
    // grabs the placed floating selection, and starts moving it (DragMode 98).
    void StartDragSelection(TMDIChild& frame, Point paintBoxPoint) override;
    // Shows the floating selection with its corner at the mouse position plus DragOffset.
    void MoveDragged(TMDIChild& frame, Point paintBoxPoint) override;
    // Places it there and makes its shape the selection.
    void DropDragged(TMDIChild& frame, Point paintBoxPoint) override;

private:
    void restoreDamage(TMDIChild& frame);
    // Where DragDib's top-left corner lies while the selection is placed.
    Point placedCorner(const TMDIChild& frame) const;
    bool wholeCopy_ = true;
    // The corner of the last placement and the pixels it placed: a selection
    // placed partly off the picture's left or top edge has a corner that its
    // shape on the picture no longer tells.
    Point placedAt_;
    std::weak_ptr<DibStorage> placed_;
    bool haveDrawn_ = false;
    Rect drawn_; // picture pixels the floating selection covers in Dib now (right, bottom exclusive)
};

// InitDraging: makes `picture` (and `mask` when hasMask) the floating
// selection, after merging any earlier one; it follows the mouse in `mode`
// (98 or 99). False, after the memory message, when the copy of the
// background cannot be made (the pictures are given up).
bool InitDraging(TMDIChild& frame, TDib picture, TDib mask, bool hasMask, bool transparent, int mode,
                 bool resetOffset);

// MakeSelectionDragable ("Vom Untergrund &lösen"): the selection becomes a
// placed floating copy of itself; the picture and the selection stay.
void MakeSelectionDragable(TMDIChild& frame);

// DrawDragedDib: composites DragDib onto Dib with its top-left corner at the
// paint-box point (x, y), optionally writing its shape into SelDib. Returns
// the picture rectangle it covers (right, bottom exclusive; empty when
// nothing of it lies on the picture).
Rect DrawDragedDib(TMDIChild& frame, int x, int y, bool setMask, bool draw);

// RefreshDragDib: takes the placed selection's pixels from Dib back into
// DragDib (whose top-left corner lies at the picture point `corner`), so
// that painting on it moves with it.
void RefreshDragDib(TMDIChild& frame, Point corner);

} // namespace tapetra
