// The drawing device on top of QPainter: widgets on screen, printer pages,
// PDF pages and QImages.
#pragma once

#include "raster/device/device.h"

#include <QFont>

class QPainter;
class QPaintDevice;

namespace tapetra {

class PainterDevice : public Device {
public:
    // Draws with `painter`, which must stay active while this device is used.
    PainterDevice(QPainter& painter, DeviceCaps caps);

    // Capabilities of a paint device: its resolution, size and depth.
    static DeviceCaps CapsOf(const QPaintDevice& device, Technology technology);

    DeviceCaps Caps() const override { return caps_; }
    // Also clips the painter, so that everything drawn stays inside the box.
    void SetClipBox(std::optional<Rect> box) override;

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

private:
    // Puts the current pen, brush and pen mode on the painter.
    void applyPenAndBrush();
    QFont currentQFont() const;

    QPainter& painter_;
    DeviceCaps caps_;
};

} // namespace tapetra
