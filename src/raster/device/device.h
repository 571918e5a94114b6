// A drawing target: screen, printer page, PDF page or a picture in memory.
//
// The interface follows the device-context model the drawing code is written
// against: capabilities, DIB transfer, palettes, a current pen, brush, pen
// mode, font and text colours, and primitives drawn with them. Coordinates are
// device pixels with y growing downwards.
#pragma once

#include "raster/picture/dib_types.h"
#include "raster/picture/tdib.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tapetra {

class DibRows;

enum class Technology { Display, RasterPrinter, Memory };

// Raster capability bits.
inline constexpr std::uint32_t RC_BITBLT = 0x0001;
inline constexpr std::uint32_t RC_DIBTODEV = 0x0200;
inline constexpr std::uint32_t RC_STRETCHBLT = 0x0800;
inline constexpr std::uint32_t RC_STRETCHDIB = 0x2000;

inline constexpr int GDI_ERROR = -1;
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
inline constexpr unsigned DIB_RGB_COLORS = 0;

struct DeviceCaps {
    Technology technology = Technology::Display;
    std::uint32_t rasterCaps = RC_BITBLT | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    int bitsPixel = 24;
    int dpiX = 96, dpiY = 96;          // resolution in pixels per inch
    int horzRes = 0, vertRes = 0;      // printable (drawable) area in pixels
    int physWidth = 0, physHeight = 0; // the whole paper in pixels
    int offsetX = 0, offsetY = 0;      // printable area's offset on the paper
};

struct Point {
    int x = 0, y = 0;
};
struct Size {
    int cx = 0, cy = 0;
};
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// Puts a shape's box corners in order (left <= right, top <= bottom), as the
// shape calls accept them either way round; false when the box holds no pixel.
[[nodiscard]] inline bool OrderBox(int& left, int& top, int& right, int& bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return right - left >= 1 && bottom - top >= 1;
}

enum class PenStyle { Solid, Dot, DashDot, Null };
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    COLORREF color = 0;
};

enum class BrushStyle { Solid, Null };
struct Brush {
    BrushStyle style = BrushStyle::Solid;
    COLORREF color = RGB(255, 255, 255);
    static Brush Null() { return {BrushStyle::Null, 0}; }
    static Brush Solid(COLORREF c) { return {BrushStyle::Solid, c}; }
};

// How the pen combines with what is already there.
enum class Rop2 { CopyPen, XorPen, NotXorPen, Not };
enum class BkMode { Transparent, Opaque };

// Font request. height > 0: the character cell (ascent + descent) in pixels;
// height < 0: the em size; 0: the device's default size.
struct Font {
    int height = 0;
    bool bold = false;
    std::string face; // empty: the default sans-serif face
    bool italic = false;
};

// A bitmap in the device's own format (compatible bitmap), for transfers
// through a memory context.
class DeviceBitmap {
public:
    virtual ~DeviceBitmap() = default;
};

class Device {
public:
    virtual ~Device() = default;

    virtual DeviceCaps Caps() const = 0;

    // --- state ------------------------------------------------------------
    int SetStretchBltMode(int mode);
    int StretchBltMode() const { return stretchMode_; }
    // Selects a palette; returns the previously selected one.
    PaletteHandle SelectPalette(PaletteHandle palette, bool forceBackground);
    PaletteHandle SelectedPalette() const { return palette_; }
    // Number of entries mapped; screens of more than 8 bits need none.
    virtual int RealizePalette() { return 0; }

    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Rop2 SetROP2(Rop2 mode);
    BkMode SetBkMode(BkMode mode);
    COLORREF SetBkColor(COLORREF color);
    COLORREF SetTextColor(COLORREF color);
    Font SelectFont(const Font& font);
    const Pen& CurrentPen() const { return pen_; }
    const Brush& CurrentBrush() const { return brush_; }
    Rop2 ROP2() const { return rop2_; }
    BkMode GetBkMode() const { return bkMode_; }
    COLORREF BkColor() const { return bkColor_; }
    COLORREF TextColor() const { return textColor_; }
    const Font& CurrentFont() const { return font_; }

    // --- clipping -------------------------------------------------------------
    // The part of the device that drawing may change, such as the exposed
    // rectangle of a window's paint event (GetClipBox); none: the whole
    // device. Devices clip everything they draw to it, and the picture
    // drawing computes only the pixels that fall inside it.
    virtual void SetClipBox(std::optional<Rect> box) { clipBox_ = box; }
    const std::optional<Rect>& ClipBox() const { return clipBox_; }

    // --- DIB transfer -------------------------------------------------------
    // Scales the source rectangle (sx, sy counted from the bottom row) of a
    // DIB into the destination rectangle. Returns the number of scan lines or
    // GDI_ERROR.
    virtual int StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                              const BITMAPINFO* info, unsigned usage, std::uint32_t rop) = 0;
    // Copies w x h pixels one to one; `bits` holds the scan lines
    // startScan .. startScan + numScans - 1 (counted from the bottom).
    // Returns the number of scan lines set, 0 on failure.
    virtual int SetDIBitsToDevice(int x, int y, int w, int h, int sx, int sy, int startScan, int numScans,
                                  const void* bits, const BITMAPINFO* info, unsigned usage) = 0;
    // Compatible bitmap and memory-context transfer (nullptr / false on failure).
    virtual std::unique_ptr<DeviceBitmap> CreateCompatibleBitmap(int w, int h) = 0;
    virtual bool SetDIBits(DeviceBitmap& bitmap, int startScan, int numScans, const void* bits,
                           const BITMAPINFO* info, unsigned usage) = 0;
    virtual bool StretchBlt(int x, int y, int w, int h, const DeviceBitmap& source, int sx, int sy, int sw,
                            int sh, std::uint32_t rop) = 0;

    // --- primitives with the current pen and brush ---------------------------
    void MoveTo(int x, int y) { position_ = {x, y}; }
    // Draws from the current position up to, not including, (x, y).
    void LineTo(int x, int y);
    Point CurrentPosition() const { return position_; }
    // Rectangle and ellipse in the box left..right-1 x top..bottom-1.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // Closed polygon, filled by the even-odd rule.
    virtual void Polygon(const std::vector<Point>& points) = 0;
    virtual void FillRect(const Rect& rect, const Brush& brush) = 0;
    virtual void SetPixel(int x, int y, COLORREF color) = 0;

    // Text with its top-left cell corner at (x, y), in the text colour, on the
    // background colour when the background mode is opaque.
    virtual void TextOut(int x, int y, const std::string& utf8) = 0;
    virtual Size GetTextExtent(const std::string& utf8) = 0;

    // Length of one step of the dotted and dash-dot patterns in pixels: the
    // patterns keep their look on high-resolution devices.
    int StyleUnit() const;

protected:
    // The checks that come first in every StretchDIBits: GDI_ERROR for a
    // raster operation other than SRCCOPY or for bits that cannot be read,
    // 0 for an empty destination or source; none when the call goes ahead.
    static std::optional<int> RefuseStretchDIBits(int w, int h, int sw, int sh, const DibRows& rows,
                                                  std::uint32_t rop);

    virtual void DrawLine(Point from, Point to) = 0;
    // The closed path through the points with the current pen; the current
    // position stays where it was.
    void outline(const std::vector<Point>& closed);
    // The current font with a zero height replaced by the device's default.
    Font ResolvedFont() const;

private:
    int stretchMode_ = 1; // BLACKONWHITE
    PaletteHandle palette_;
    Pen pen_{};
    Brush brush_{};
    Rop2 rop2_ = Rop2::CopyPen;
    BkMode bkMode_ = BkMode::Opaque;
    COLORREF bkColor_ = RGB(255, 255, 255);
    COLORREF textColor_ = RGB(0, 0, 0);
    Font font_{};
    Point position_{};
    std::optional<Rect> clipBox_;
};

// The desktop screen whose depth ScreenDepth() reports. The window layer sets
// it at start-up; without one, the desktop counts as a 24-bit screen.
void SetDesktopDepth(int bitsPerPixel);

} // namespace tapetra
