// A printer page that becomes a page of a PDF document: every drawing call
// is recorded as PDF content in the device's pixels (origin at the top-left
// of the printable area, y downwards), pictures as image objects of the
// document.
//
// Lines, rectangles, ellipses, polygons and text keep their vector form;
// pictures are drawn nearest-neighbour (no smoothing), clipped to their
// destination. XOR pen modes are meant for screens; here they draw as copy.
#pragma once

#include "raster/device/device.h"
#include "pdf_document.h"

#include <string>
#include <vector>

namespace tapetra {

class DibRows;

class PdfDevice : public Device {
public:
    // `caps` gives the resolution, the printable area and its offsets on the
    // paper (physWidth x physHeight); the page is the whole paper.
    PdfDevice(PdfDocument& document, const DeviceCaps& caps);

    DeviceCaps Caps() const override { return caps_; }
    // The paper in points.
    double PageWidthPt() const;
    double PageHeightPt() const;

    // Hands the page drawn so far to the document and starts an empty one.
    void FinishPage();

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
    // Helvetica: the cell (ascender + descender) is the font height.
    void TextOut(int x, int y, const std::string& utf8) override;
    Size GetTextExtent(const std::string& utf8) override;

    // The content recorded for the current page (for tests).
    const std::string& Content() const { return content_; }

protected:
    void DrawLine(Point from, Point to) override;

private:
    void startPage();
    // Places the rectangle (ix, itop, iw, ih) of image object `image`
    // (whose full size is imageW x imageH) so that the source rectangle
    // (sx, stop, sw, sh) fills the destination, clipped to the destination.
    void placeImage(int image, int x, int y, int w, int h, double sx, double stop, double sw, double sh, int ix,
                    int itop, int iw, int ih);
    int drawBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const DibRows& rows, int numScans,
                 const void* bits, const BITMAPINFO* info);
    void fillColor(COLORREF c);
    void strokeColor(COLORREF c);
    void rect(double x, double y, double w, double h);
    // A run of pen squares from pixel a to pixel b of an axis-parallel line.
    void penRun(Point a, Point b, COLORREF color);
    void axisLine(Point from, Point to, const std::vector<int>& pattern, bool opaqueGaps);
    void slantedLine(Point from, Point to, const std::vector<int>& pattern, bool opaqueGaps);
    void ellipsePath(double cx, double cy, double rx, double ry);
    void dashFor(const std::vector<int>& pattern, double step);
    double fontSize(const Font& f) const;
    int cellHeight(const Font& f) const;

    PdfDocument& document_;
    DeviceCaps caps_;
    std::string content_;
    std::vector<int> images_;
    bool usesFont_ = false;
    COLORREF fill_ = 0xFFFFFFFF, stroke_ = 0xFFFFFFFF; // last set; none at the page start
};

} // namespace tapetra
