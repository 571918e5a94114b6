// The editor window on the desktop's clipboard (Qt offscreen): what a copy
// puts there is read by Qt's own BMP reader and carries the selection's
// shape under its MIME type; pictures of other programs paste as new
// pictures; the outline of a selection is drawn over the view.
#include "document/clipboard_blocks.h"
#include "editor/main_form.h"
#include "platform/qt_printer.h"
#include "support/pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <gtest/gtest.h>

#include <memory>

using namespace tapetra;
using namespace tapetra::test;

namespace {

struct ClipboardEditor {
    ClipboardEditor() : printer(QtPrinter::ForPdf({}, PrinterQuantities{}))
    {
        window = std::make_unique<TDIBMainForm>(printer.get());
        window->resize(900, 600);
        window->show();
        QApplication::processEvents();
    }
    ~ClipboardEditor()
    {
        window.reset();
        QApplication::processEvents();
    }
    EditorShell& shell() { return window->Shell(); }
    TMDIChild& frame() { return window->Shell().Frame(); }
    std::unique_ptr<QtPrinter> printer;
    std::unique_ptr<TDIBMainForm> window;
};

const QString kShapeType = QString::fromUtf8(kSelectionMimeType.data(), static_cast<qsizetype>(kSelectionMimeType.size()));

} // namespace

TEST(EditorClipboard, ACopiedSelectionIsABmpWithItsShapeBeside)
{
    ClipboardEditor e;
    e.shell().NewWindow(PositionPicture(80, 40), "NONAME");
    e.shell().ZoomBtnClick(ToolButton::SelectBtn);
    ASSERT_TRUE(e.shell().SetControl("TypBox", "Ellipse", nullptr));
    e.frame().PaintBox1MouseDown({MouseButton::Left, 0, 10, 5});
    e.frame().PaintBox1MouseMove({MouseButton::None, 0, 60, 25});
    e.frame().PaintBox1MouseUp({MouseButton::Left, 0, 60, 25});
    ASSERT_EQ(e.shell().MenuItemClick("CopyItem"), MenuResult::Done);
    QApplication::processEvents();

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat("image/bmp"));
    ASSERT_TRUE(data->hasFormat(kShapeType));
    const QImage image = QImage::fromData(data->data("image/bmp"), "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 50);
    EXPECT_EQ(image.height(), 20);
    // A pixel in the middle of the ellipse as Qt reads it.
    const QRgb middle = image.pixel(25, 10);
    EXPECT_EQ(RGB(qRed(middle), qGreen(middle), qBlue(middle)), getpixel(e.frame().Dib, 35, 15));
    EXPECT_EQ(data->data(kShapeType).size(), 52 + 20 * 8);
    EXPECT_TRUE(e.shell().Menus().Enabled("PasteItem"));

    // Pasted back as a selection it keeps the shape.
    e.shell().NewWindow(WhitePage(60, 60), "NONAME");
    ASSERT_EQ(e.shell().MenuItemClick("AlsAuswahl1"), MenuResult::Done);
    EXPECT_TRUE(e.frame().FloatHasMask);
    EXPECT_EQ(DibWidth(e.frame().DragDib), 50);

    ASSERT_EQ(e.shell().MenuItemClick("Zwischenablagelschen1"), MenuResult::Done);
    QApplication::processEvents();
    EXPECT_FALSE(e.shell().Menus().Enabled("PasteItem"));
}

TEST(EditorClipboard, AnotherProgramsImagePastesAsANewPicture)
{
    ClipboardEditor e;
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 40, 99));
    QGuiApplication::clipboard()->setImage(image);
    QApplication::processEvents();
    EXPECT_TRUE(e.shell().Menus().Enabled("PasteItem"));
    ASSERT_EQ(e.shell().MenuItemClick("AlsBild1"), MenuResult::Done);
    const TDib& dib = e.frame().Dib;
    ASSERT_EQ(DibWidth(dib), 7);
    ASSERT_EQ(DibHeight(dib), 5);
    EXPECT_EQ(DibBitCount(dib), 24);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(getpixel(dib, x, y), RGB(x * 30, y * 40, 99)) << x << "," << y;
}

TEST(EditorClipboard, TheSelectionsOutlineMarchesOverTheView)
{
    ClipboardEditor e;
    e.shell().NewWindow(WhitePage(200, 150), "NONAME");
    ASSERT_EQ(e.shell().MenuItemClick("Allesauswhlen1"), MenuResult::Done);
    QApplication::processEvents();
    auto border = [&] {
        const QImage shot = e.window->View().viewport()->grab().toImage();
        std::string s;
        for (int x = 0; x < 20; ++x)
            s += qRed(shot.pixel(x, 0)) == 0 ? 'b' : 'w';
        return s;
    };
    const std::string before = border();
    EXPECT_EQ(before, "bbbbbwwwwwbbbbbwwwww"); // runs of five along the top edge
    e.shell().TimerFired(EditorTimer::Timer1);
    QApplication::processEvents();
    EXPECT_EQ(border(), "bbbbwwwwwbbbbbwwwwwb"); // one step on
    // Inside the picture it is white as the picture.
    const QImage shot = e.window->View().viewport()->grab().toImage();
    EXPECT_EQ(qRed(shot.pixel(50, 50)), 255);
}
