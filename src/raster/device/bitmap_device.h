// A software device that draws into a 24-bit picture, pixel-exact and without
// any window system: page images, sheet exports and the tests use it.
#pragma once

#include "device.h"
#include "raster/picture/dib_rows.h"

#include <memory>
#include <utility>

namespace tapetra {

// The memory bitmap of the software devices: a 24-bit picture.
class PictureBitmap : public DeviceBitmap {
public:
    // nullptr when the picture cannot be made.
    static std::unique_ptr<PictureBitmap> Create(int w, int h);
    // SetDIBits: rows startScan .. startScan + numScans - 1 of the DIB, counted
    // from the bottom as in the DIB, land on the same rows of the picture.
    bool SetRows(int startScan, int numScans, const void* bits, const BITMAPINFO* info, unsigned usage);

    TDib picture;
};

class BitmapDevice : public Device {
public:
    // Draws into `target`, which must be a 24-bit picture (it shares its
    // storage). The drawable area is the whole picture; `caps` supplies the
    // technology, resolution and depth to report (its sizes default to the
    // picture's when left 0).
    BitmapDevice(TDib target, DeviceCaps caps);
    explicit BitmapDevice(TDib target) : BitmapDevice(std::move(target), MemoryCaps()) {}

    static DeviceCaps MemoryCaps(int dpi = 96);

    const TDib& Target() const { return target_; }
    bool valid() const { return target_.Bits != nullptr && DibBitCount(target_) == 24; }
    // The colour at (x, y), or 0 outside.
    COLORREF GetPixel(int x, int y) const;

    DeviceCaps Caps() const override { return caps_; }

    int StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                      const BITMAPINFO* info, unsigned usage, std::uint32_t rop) override;
    int SetDIBitsToDevice(int x, int y, int w, int h, int sx, int sy, int startScan, int numScans,
                          const void* bits, const BITMAPINFO* info, unsigned usage) override;
    std::unique_ptr<DeviceBitmap> CreateCompatibleBitmap(int w, int h) override;
    bool SetDIBits(DeviceBitmap& bitmap, int startScan, int numScans, const void* bits, const BITMAPINFO* info,
                   unsigned usage) override;
    bool StretchBlt(int x, int y, int w, int h, const DeviceBitmap& source, int sx, int sy, int sw, int sh,
                    std::uint32_t rop) override;

    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Polygon(const std::vector<Point>& points) override;
    void FillRect(const Rect& rect, const Brush& brush) override;
    void SetPixel(int x, int y, COLORREF color) override;
    void TextOut(int x, int y, const std::string& utf8) override;
    Size GetTextExtent(const std::string& utf8) override;

protected:
    void DrawLine(Point from, Point to) override;

public:
    void SetClipBox(std::optional<Rect> box) override;

private:
    // Combines `color` into pixel (x, y) in the given pen mode; clipped.
    void plot(int x, int y, COLORREF color, Rop2 mode);
    void span(int x0, int x1, int y, COLORREF color, Rop2 mode); // inclusive
    void penPixel(int x, int y, COLORREF color);
    // Nearest-neighbour scaling of a DIB's rows into the target; sy counts
    // from the bottom. Returns false when nothing could be read.
    bool stretchRows(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const DibRows& rows, int numScans);

    TDib target_;
    DeviceCaps caps_;
    Rect area_; // the pixels that drawing may change: the target within the clip box
};

} // namespace tapetra
