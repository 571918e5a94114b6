// What the document frame asks of the editor window around it: the menu
// state, the zoom controls, the caption and status bar, the colour swatches,
// the view's repaint and geometry, the mouse capture and cursor, and which
// tool button is down.
#pragma once

#include "document/text_choice.h"
#include "raster/device/device.h"
#include "raster/picture/tdib.h"

#include <optional>
#include <string>

namespace tapetra {

class Tool;

class FrameHost {
public:
    virtual ~FrameHost() = default;

    // Re-applies the enabling rules of the menus and tool bar.
    virtual void UpdateMenuItems() = 0;
    // The window's zoom command (resynchronises the zoom selector and the
    // scroll positions).
    virtual void SetZoom(int n, int d) = 0;
    // The zoom selector's entry, set without running its change handler.
    virtual int ZoomBoxIndex() const = 0;
    virtual void SetZoomBoxIndex(int index) = 0;

    virtual void SetCaption(const std::string& caption) = 0;
    // Status bar panel 0 (coordinates, hints) or 1 (picture information).
    virtual void SetStatusText(int panel, const std::string& text) = 0;
    // col1 or col2 changed: the swatches Shape1 and Shape2 repaint.
    virtual void SwatchesChanged() = 0;
    // The picture's palette may have changed: the palette view and the
    // colour panel repaint.
    virtual void PaletteChanged() = 0;
    // The pipette over a pixel: the colour panel's labels and sample show
    // its colour (with its palette index on palette pictures) until the
    // panel's timer puts them back to rest.
    virtual void ShowPickedColour(COLORREF /*colour*/, std::optional<int> /*paletteIndex*/) {}

    // PaintBox1Paint: the view repaints the given paint-box rectangle, or
    // all that shows of it.
    virtual void RepaintView(const std::optional<Rect>& paintBoxRect) = 0;
    // The paint box's size or the scroll positions changed.
    virtual void ViewGeometryChanged() = 0;
    // The selection outline, rubber band or other overlay changed.
    virtual void OverlayChanged() = 0;
    // Takes the mouse capture for the paint box when no control holds it;
    // true when it did.
    virtual bool CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    // The paint box's cursor (number of the cursor table, 0 = arrow).
    virtual void SetCursor(int cursor) = 0;

    // The tool whose button is down.
    virtual Tool& DownTool() = 0;

    // The fill pattern loaded with "Muster &laden" (no picture until then).
    virtual const TDib& FillPattern() const
    {
        static const TDib none;
        return none;
    }
    // The text dialog "Text hinzufügen"; nullopt when cancelled.
    virtual std::optional<TextChoice> AskText() { return std::nullopt; }
};

} // namespace tapetra
