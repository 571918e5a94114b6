/*
 * Draws every editor glyph with QPainter vector paths on a 24-by-24 design grid that DrawGlyph
 * scales into any box, and reuses these drawings for tool-bar icons and for cursors. Outline
 * strokes a white halo under a black line and Filled gives a black-edged fill, so the shapes show
 * on light and dark pictures. GlyphIcon renders a glyph into a transparent 48-pixel pixmap;
 * CrossWith and GlyphCursor render one into a 32-pixel cursor pixmap, with an optional plus or
 * minus. MakeCursor picks the drawing for each cursor number, and CursorName maps the same numbers
 * to names.
 */
#include "editor_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace tapetra {

namespace {

// Strokes `path` twice: a wide white halo, then the black line.
void Outline(QPainter& p, const QPainterPath& path, qreal width)
{
    p.setBrush(Qt::NoBrush);
    // The halo is two units wider, leaving one unit of white on each side of the black line.
    p.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void Filled(QPainter& p, const QPainterPath& path, const QColor& fill)
{
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(fill);
    p.drawPath(path);
}

} // namespace

void DrawGlyph(QPainter& p, Glyph glyph, const QRectF& box)
{
    // save and restore hand the caller's transform, pen, brush, font and render hints back
    // unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // Maps the grid onto box; e.g. a 48-pixel box scales by 2, so the magnifier's ring of radius
    // 6.5 becomes 13 pixels.
    p.scale(box.width() / 24.0, box.height() / 24.0);
    QPainterPath path;
    switch (glyph) {
    case Glyph::Magnifier:
        path.addEllipse(QPointF(10, 10), 6.5, 6.5);
        path.moveTo(15, 15);
        path.lineTo(21, 21);
        Outline(p, path, 2);
        break;
    case Glyph::Hand:
        path.moveTo(7, 21);
        path.lineTo(4, 12);
        path.moveTo(8, 13);
        path.lineTo(8, 4);
        path.moveTo(12, 12);
        path.lineTo(12, 3);
        path.moveTo(16, 12);
        path.lineTo(16, 4);
        path.moveTo(20, 13);
        path.lineTo(20, 7);
        path.moveTo(20, 13);
        path.cubicTo(20, 20, 17, 22, 12, 22);
        path.lineTo(7, 21);
        Outline(p, path, 1.8);
        break;
    case Glyph::SelectRect:
        // A white under-stroke, then a dashed black one, so the gaps of the dash show white.
        p.setPen(QPen(Qt::white, 3));
        p.drawRect(QRectF(4, 5, 16, 14));
        p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
        p.drawRect(QRectF(4, 5, 16, 14));
        break;
    case Glyph::FreeSelect:
        path.moveTo(5, 12);
        path.cubicTo(3, 4, 19, 2, 20, 9);
        path.cubicTo(21, 15, 12, 14, 10, 17);
        path.cubicTo(9, 19, 11, 21, 13, 21);
        p.setPen(QPen(Qt::white, 3));
        p.drawPath(path);
        p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
        p.drawPath(path);
        break;
    case Glyph::MagicWand: {
        path.moveTo(4, 20);
        path.lineTo(15, 9);
        Outline(p, path, 2.5);
        QPainterPath star;
        for (int i = 0; i < 4; ++i) {
            const QPointF c(18, 6);
            // Even i draws the horizontal arm, odd i the vertical one, each 8 units long through
            // (18, 6).
            const QPointF d = i % 2 ? QPointF(0, 4) : QPointF(4, 0);
            star.moveTo(c - d);
            star.lineTo(c + d);
        }
        p.setPen(QPen(QColor(230, 170, 0), 1.6));
        p.drawPath(star);
        break;
    }
    case Glyph::Dropper:
        path.moveTo(3, 21);
        path.lineTo(5, 15);
        path.lineTo(14, 6);
        path.lineTo(18, 10);
        path.lineTo(9, 19);
        path.closeSubpath();
        Filled(p, path, QColor(200, 220, 255));
        // The path is emptied so the second fill does not paint over the body again.
        path = QPainterPath();
        path.addEllipse(QPointF(18, 6), 3.5, 3.5);
        Filled(p, path, Qt::black);
        break;
    case Glyph::Brush:
    case Glyph::Clone:
    case Glyph::Replace:
    // The four brush tools share one drawing and differ by the tip colour; Clone also gets a small
    // white rectangle.
    case Glyph::Retouch: {
        path.moveTo(20, 3);
        path.lineTo(11, 13);
        Outline(p, path, 2.2);
        QPainterPath tip;
        tip.moveTo(11, 12);
        tip.cubicTo(6, 12, 8, 18, 3, 21);
        tip.cubicTo(9, 21, 13, 19, 12.5, 14);
        tip.closeSubpath();
        const QColor colour = glyph == Glyph::Brush     ? QColor(40, 40, 200)
                              : glyph == Glyph::Clone   ? QColor(40, 160, 40)
                              : glyph == Glyph::Replace ? QColor(200, 40, 40)
                                                        : QColor(230, 170, 0);
        Filled(p, tip, colour);
        if (glyph == Glyph::Clone) {
            QPainterPath copy;
            copy.addRect(QRectF(14, 15, 7, 6));
            Filled(p, copy, Qt::white);
        }
        break;
    }
    case Glyph::Bucket:
        path.moveTo(5, 10);
        path.lineTo(12, 3);
        path.lineTo(20, 11);
        path.lineTo(13, 18);
        path.closeSubpath();
        Filled(p, path, QColor(235, 235, 235));
        path = QPainterPath();
        path.moveTo(20, 11);
        path.cubicTo(23, 14, 22, 19, 20, 19);
        path.cubicTo(18, 19, 18, 15, 20, 11);
        Filled(p, path, QColor(40, 90, 220));
        break;
    case Glyph::Text: {
        // The caller's font family is kept, only sized and bolded; the scale applies to it, so 20
        // units become 40 pixels in a 48-pixel box.
        QFont f = p.font();
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, "A");
        break;
    }
    case Glyph::Line:
        path.moveTo(4, 20);
        path.lineTo(20, 4);
        Outline(p, path, 2);
        break;
    case Glyph::Shape:
        path.addRect(QRectF(3, 4, 11, 10));
        path.addEllipse(QRectF(9, 10, 12, 11));
        Outline(p, path, 1.6);
        break;
    case Glyph::New:
    case Glyph::Open:
    case Glyph::Save:
    case Glyph::Copy:
    case Glyph::Paste:
        if (glyph == Glyph::Open) {
            path.moveTo(3, 7);
            path.lineTo(9, 7);
            path.lineTo(11, 9);
            path.lineTo(20, 9);
            path.lineTo(20, 19);
            path.lineTo(3, 19);
            path.closeSubpath();
            Filled(p, path, QColor(240, 200, 90));
        } else if (glyph == Glyph::Save) {
            path.addRoundedRect(QRectF(4, 4, 16, 16), 1.5, 1.5);
            Filled(p, path, QColor(70, 110, 200));
            path = QPainterPath();
            path.addRect(QRectF(8, 4, 8, 6));
            Filled(p, path, Qt::white);
        } else {
            // Copy and Paste put a sheet behind the page; New draws the page alone.
            if (glyph != Glyph::New) {
                QPainterPath back;
                back.addRect(QRectF(4, 3, 11, 14));
                Filled(p, back, glyph == Glyph::Paste ? QColor(200, 160, 100) : Qt::white);
            }
            path.moveTo(9, 7);
            path.lineTo(17, 7);
            path.lineTo(20, 10);
            path.lineTo(20, 21);
            path.lineTo(9, 21);
            path.closeSubpath();
            Filled(p, path, Qt::white);
        }
        break;
    case Glyph::Cut:
        path.addEllipse(QPointF(7, 18), 3, 3);
        path.addEllipse(QPointF(17, 18), 3, 3);
        path.moveTo(9, 16);
        path.lineTo(17, 3);
        path.moveTo(15, 16);
        path.lineTo(7, 3);
        Outline(p, path, 1.6);
        break;
    case Glyph::Undo:
        path.moveTo(6, 9);
        path.lineTo(15, 9);
        path.cubicTo(21, 9, 21, 19, 15, 19);
        path.lineTo(9, 19);
        path.moveTo(9, 5);
        path.lineTo(5, 9);
        path.lineTo(9, 13);
        Outline(p, path, 2);
        break;
    case Glyph::Back:
        path.moveTo(20, 12);
        path.lineTo(5, 12);
        path.moveTo(10, 6);
        path.lineTo(4, 12);
        path.lineTo(10, 18);
        Outline(p, path, 2.4);
        break;
    case Glyph::Swap:
        path.moveTo(5, 17);
        path.lineTo(5, 6);
        path.lineTo(17, 6);
        path.moveTo(2, 9);
        path.lineTo(5, 6);
        path.lineTo(8, 9);
        path.moveTo(14, 3);
        path.lineTo(17, 6);
        path.lineTo(14, 9);
        Outline(p, path, 1.6);
        break;
    }
    p.restore();
}

QIcon GlyphIcon(Glyph glyph)
{
    // Drawn at 48 pixels, twice the design grid; QIcon scales the pixmap down for smaller icon
    // sizes.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    DrawGlyph(p, glyph, QRectF(0, 0, 48, 48));
    p.end();
    return QIcon(pixmap);
}

const char* CursorName(int number)
{
    static constexpr std::array<const char*, 19> kNames{
        "",          "MYSB_DRAGC", "MYSB_LUPE",  "MYSB_BRUSHC", "MYKREUZ",    "LINECURS",   "SHAPECURS",
        "GEOSELC",   "FREESELC",   "DROPCURS",   "TXTCURS",     "MAGICWAND",  "FLOODFILLC", "MAGICWANDP",
        "MAGICWANDM", "GEOSELCP",  "GEOSELCM",   "FREESELCP",   "FREESELCM"};
    // 0 and any number outside 0 to 18 give the empty name; the check keeps the index inside the
    // 19 entries.
    return number >= 0 && number < 19 ? kNames[static_cast<std::size_t>(number)] : "";
}

namespace {

enum class Sign { None, Plus, Minus };

// A cross-hair at (8, 8) with a small glyph at the lower right.
QCursor CrossWith(Glyph glyph, Sign sign)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QPainterPath cross;
    cross.moveTo(8, 1);
    cross.lineTo(8, 15);
    cross.moveTo(1, 8);
    cross.lineTo(15, 8);
    Outline(p, cross, 1);
    // The glyph is squeezed into 18 pixels at the lower right of the 32-pixel pixmap, clear of the
    // cross.
    DrawGlyph(p, glyph, QRectF(13, 13, 18, 18));
    if (sign != Sign::None) {
        QPainterPath s;
        s.moveTo(20, 5);
        s.lineTo(28, 5);
        // The minus is the horizontal stroke; plus adds the vertical one across its middle.
        if (sign == Sign::Plus) {
            s.moveTo(24, 1);
            s.lineTo(24, 9);
        }
        Outline(p, s, 1.6);
    }
    p.end();
    // The hot spot is the centre of the cross.
    return QCursor(pixmap, 8, 8);
}

// The glyph itself with its hot spot.
QCursor GlyphCursor(Glyph glyph, int hotX, int hotY, Sign sign = Sign::None)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The glyph fills 28 of 32 pixels, scaling grid units by 28/24; hot spots are pixmap pixels,
    // e.g. the magnifier's 12, 12 lies near its ring centre (10, 10), which lands at about 11.7.
    DrawGlyph(p, glyph, QRectF(0, 0, 28, 28));
    if (sign != Sign::None) {
        QPainterPath s;
        s.moveTo(20, 26);
        s.lineTo(30, 26);
        if (sign == Sign::Plus) {
            s.moveTo(25, 21);
            s.lineTo(25, 31);
        }
        Outline(p, s, 1.6);
    }
    p.end();
    return QCursor(pixmap, hotX, hotY);
}

QCursor MakeCursor(int number)
{
    // Numbers 1, 4 and 10 use Qt's built-in shapes and the rest are drawn; 0 and numbers outside 1
    // to 18 give the arrow.
    switch (number) {
    case 1: return QCursor(Qt::OpenHandCursor);
    case 2: return GlyphCursor(Glyph::Magnifier, 12, 12);
    case 3: return GlyphCursor(Glyph::Brush, 3, 24);
    case 4: return QCursor(Qt::CrossCursor);
    case 5: return CrossWith(Glyph::Line, Sign::None);
    case 6: return CrossWith(Glyph::Shape, Sign::None);
    case 7: return CrossWith(Glyph::SelectRect, Sign::None);
    case 8: return CrossWith(Glyph::FreeSelect, Sign::None);
    case 9: return GlyphCursor(Glyph::Dropper, 3, 24);
    case 10: return QCursor(Qt::IBeamCursor);
    case 11: return GlyphCursor(Glyph::MagicWand, 21, 7);
    case 12: return GlyphCursor(Glyph::Bucket, 23, 21);
    // The plus and minus forms reuse the plain cursor's glyph and hot spot.
    case 13: return GlyphCursor(Glyph::MagicWand, 21, 7, Sign::Plus);
    case 14: return GlyphCursor(Glyph::MagicWand, 21, 7, Sign::Minus);
    case 15: return CrossWith(Glyph::SelectRect, Sign::Plus);
    case 16: return CrossWith(Glyph::SelectRect, Sign::Minus);
    case 17: return CrossWith(Glyph::FreeSelect, Sign::Plus);
    case 18: return CrossWith(Glyph::FreeSelect, Sign::Minus);
    default: return QCursor(Qt::ArrowCursor);
    }
}

} // namespace

QCursor EditorCursor(int number) { return MakeCursor(number); }

} // namespace tapetra
