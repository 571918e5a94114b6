/*
 * Checks PainterDevice, which draws through a QPainter, against the software BitmapDevice.
 * Pictures drawn with DrawDib on a display-type device must match the software device pixel for
 * pixel. On a printer-type device, the source rectangle must be scaled onto the target. Pens and
 * text must land where the device rules put them. Each test paints inside a block so that the
 * QPainter is ended before the QImage is read, and main picks Qt's offscreen platform unless one
 * is set.
 */
#include "platform/painter_device.h"
#include "platform/runtime_dir.h"
#include "raster/device/bitmap_device.h"
#include "raster/device/drawdib.h"
#include "support/pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Converts a Qt pixel to COLORREF so it compares directly with BitmapDevice::GetPixel.
COLORREF At(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

QImage WhiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

// On a screen-like device the row routine sends rows one to one: the
// QPainter device must show exactly what the software device shows.
TEST(PainterDevice, RowRoutineOutputEqualsTheSoftwareDevice)
{
    const TDib pic = PositionPicture(13, 9);
    QImage image = WhiteImage(40, 30);
    {
        // The painter lives only in this block, so its drawing is finished before the image is
        // read below.
        QPainter painter(&image);
        PainterDevice dc(painter, PainterDevice::CapsOf(image, Technology::Display));
        // The same target rectangle (2,3, 31 by 22) and source rectangle (1,2, 11 by 6) go to both
        // devices, so any difference in scaling or clipping shows up.
        DrawDib(dc, 2, 3, 31, 22, pic, 1, 2, 11, 6, false, SRCCOPY, true, nullptr);
    }
    TDib page = WhitePage(40, 30);
    BitmapDevice reference(page);
    DrawDib(reference, 2, 3, 31, 22, pic, 1, 2, 11, 6, false, SRCCOPY, true, nullptr);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(At(image, x, y), reference.GetPixel(x, y)) << x << "," << y;
}

TEST(PainterDevice, PrinterPathDrawsTheSourceRectangleScaled)
{
    // 4-bit picture, whole picture doubled: each source pixel becomes a 2 x 2 block.
    const TDib pic = MakePicture(4, 3, 4, [](int x, int y) { return static_cast<std::uint32_t>(x + 4 * y); });
    QImage image = WhiteImage(8, 6);
    {
        QPainter painter(&image);
        PainterDevice dc(painter, PainterDevice::CapsOf(image, Technology::RasterPrinter));
        DrawDib(dc, 0, 0, 8, 6, pic, 0, 0, 4, 3, false, SRCCOPY, true, nullptr);
    }
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // The expected colour is the palette entry of the source pixel at half the
            // coordinates; for example, image pixel (5,3) shows source pixel (2,1), whose index is
            // 2 + 4 = 6.
            const RGBQUAD q = pic.Info->bmiColors[getpixel(pic, x / 2, y / 2)];
            ASSERT_EQ(At(image, x, y), RGB(q.rgbRed, q.rgbGreen, q.rgbBlue)) << x << "," << y;
        }
}

TEST(PainterDevice, LinesExcludeTheEndPointAndTextIsDrawn)
{
    QImage image = WhiteImage(200, 40);
    {
        QPainter painter(&image);
        PainterDevice dc(painter, PainterDevice::CapsOf(image, Technology::Display));
        dc.SelectPen({PenStyle::Solid, 1, RGB(0, 0, 0)});
        dc.MoveTo(0, 0);
        dc.LineTo(5, 0);
        dc.MoveTo(3, 2);
        dc.LineTo(3, 6);
        dc.SetBkMode(BkMode::Transparent);
        dc.SelectFont({20, false, {}});
        // The text extent height equals the selected font height of 20.
        EXPECT_EQ(dc.GetTextExtent("Blatt").cy, 20);
        dc.TextOut(10, 10, "Blatt");
    }
    // LineTo leaves out its end point: the line to (5,0) colours x 0..4 and leaves x 5 white, and
    // the vertical line likewise covers y 2..5 only.
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(At(image, x, 0), RGB(0, 0, 0)) << x;
    EXPECT_EQ(At(image, 5, 0), RGB(255, 255, 255));
    for (int y = 2; y < 6; ++y)
        EXPECT_EQ(At(image, 3, y), RGB(0, 0, 0)) << y;
    EXPECT_EQ(At(image, 3, 6), RGB(255, 255, 255));
    // Text is checked only roughly, as more than 30 dark pixels in the box right of and below the
    // text origin, not as exact glyph pixels.
    int dark = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 80; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 30);
}

int main(int argc, char** argv)
{
    // The offscreen platform lets the tests run without a display, while an explicit setting is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // This runs before the QGuiApplication is created, so Qt finds a runtime folder even when the
    // session gave none.
    tapetra::EnsureRuntimeDir();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
