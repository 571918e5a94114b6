/*
 * Fills on a press. The pattern and scratch picture are checked before anything changes, then an
 * undo step is stored, filldib fills from the pressed picture point, and the view repaints.
 */
#include "fill_tool.h"

#include "document/document_frame.h"
#include "document/editor_controls.h"
#include "document/pattern_match.h"
#include "operations/operation.h"
#include "raster/base/user_messages.h"
#include "raster/picture/flood_fill.h"
#include "raster/picture/rastra.h"

namespace tapetra {

namespace {

void NoMemory() { ShowMessage(std::string(kEditorNoMemoryText), {}, MsgIcon::Error); }

} // namespace

void FillTool::Press(TMDIChild& frame, const MouseInput& in)
{
    if (!frame.Dib.Bits)
        return;
    const int style = controls_.FillStyleBox.Index();
    const bool patterned = style == static_cast<int>(FillStyle::Pattern);
    const TDib& loaded = frame.Host().FillPattern();
    if (patterned && !loaded.Bits) {
        ShowMessage(kNoPatternText, {}, MsgIcon::Error);
        return;
    }
    TDib pattern;
    if (patterned) {
        // An empty result from MatchPatternDib is reported as lack of memory.
        pattern = MatchPatternDib(frame.Dib, loaded);
        if (!pattern.Bits) {
            NoMemory();
            return;
        }
    }
    TDib work;
    // A 1-bit scratch picture of the picture's size, passed to filldib.
    newdib(work, DibWidth(frame.Dib), DibHeight(frame.Dib), 1, nullptr, 0);
    if (!work.Bits) {
        NoMemory();
        return;
    }
    // The undo step comes only after every check, so a press that fails stores none.
    frame.SaveForUndo();
    const Point at = frame.ToPicture(in.At());
    filldib(frame.Dib, at.x, at.y, static_cast<std::uint32_t>(frame.PaintColor),
            static_cast<std::uint32_t>(frame.OtherColor), controls_.TolEdit.Value(), frame.SelDib, frame.HasSelection,
            work, style, controls_.DirectBox.Index(), pattern);
    frame.PaintBox1Paint();
}

} // namespace tapetra
