// The pictures of the editor's buttons and its 18 cursors, drawn by the
// program: one glyph per tool and command, outlined so that they show on
// any picture.
#pragma once

#include <QCursor>
#include <QIcon>

class QPainter;
class QRectF;

namespace tapetra {

enum class Glyph {
    Magnifier, Hand, SelectRect, FreeSelect, MagicWand, Dropper, Brush, Clone, Replace, Retouch, Bucket, Text, Line,
    Shape, New, Open, Save, Cut, Copy, Paste, Undo, Back, Swap,
};

// Draws the glyph into the square `box`.
void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box);
QIcon GlyphIcon(Glyph glyph);

// The cursor of the cursor table by its number (1 … 18; 0 the arrow), as
// registered at start-up: 1 MYSB_DRAGC, 2 MYSB_LUPE, 3 MYSB_BRUSHC,
// 4 MYKREUZ, 5 LINECURS, 6 SHAPECURS, 7 GEOSELC, 8 FREESELC, 9 DROPCURS,
// 10 TXTCURS, 11 MAGICWAND, 12 FLOODFILLC, 13 MAGICWANDP, 14 MAGICWANDM,
// 15 GEOSELCP, 16 GEOSELCM, 17 FREESELCP, 18 FREESELCM.
QCursor EditorCursor(int number);
// The resource name of cursor `number`; empty for 0 and numbers outside the table.
const char* CursorName(int number);

} // namespace tapetra
