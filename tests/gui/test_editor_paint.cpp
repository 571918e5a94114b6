// The painting tools in the editor window (Qt offscreen): a brush stroke
// with the mouse reaches the document and the view shows it, the clone
// cross is drawn over the view while a stroke runs, and the pipette's
// labels follow the pointer.
#include "editor/main_form.h"
#include "platform/qt_printer.h"
#include "support/pictures.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace tapetra;
using namespace tapetra::test;

namespace {

struct PaintEditor {
    PaintEditor() : printer(QtPrinter::ForPdf({}, PrinterQuantities{}))
    {
        window = std::make_unique<TDIBMainForm>(printer.get());
        window->resize(900, 600);
        window->show();
        QApplication::processEvents();
    }
    ~PaintEditor()
    {
        window.reset();
        QApplication::processEvents();
    }
    EditorShell& shell() { return window->Shell(); }
    TMDIChild& frame() { return window->Shell().Frame(); }
    QWidget* view() { return window->View().viewport(); }
    // A move with the left button held, as the window receives it.
    void drag(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view()->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &move);
    }
    QImage shown()
    {
        QApplication::processEvents();
        return view()->grab().toImage();
    }
    std::unique_ptr<QtPrinter> printer;
    std::unique_ptr<TDIBMainForm> window;
};

constexpr std::uint32_t kGrey = RGB(128, 128, 128);

} // namespace

TEST(EditorPaint, AStrokeWithTheMousePaintsTheDocumentAndTheView)
{
    PaintEditor e;
    e.shell().NewWindow(MakePicture(200, 120, 24, [](int, int) { return kGrey; }), "NONAME");
    e.shell().ZoomBtnClick(ToolButton::BrushBtn);
    ASSERT_TRUE(e.shell().SetControl("SizeEdit", "9", nullptr));
    ASSERT_TRUE(e.shell().SetControl("HardEdit", "100", nullptr));
    e.frame().setcol1(static_cast<int>(RGB(0, 0, 0)));
    const QImage before = e.shown();
    QTest::mousePress(e.view(), Qt::LeftButton, {}, QPoint(20, 30));
    e.drag(QPoint(100, 30));
    e.drag(QPoint(150, 80));
    QTest::mouseRelease(e.view(), Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(getpixel(e.frame().Dib, 60, 30), RGB(0, 0, 0));
    EXPECT_EQ(getpixel(e.frame().Dib, 60, 40), kGrey);
    EXPECT_EQ(e.frame().UndoCount(), 1);
    const QImage after = e.shown();
    for (const QPoint p : {QPoint(20, 30), QPoint(60, 30), QPoint(100, 30), QPoint(125, 55), QPoint(150, 80)}) {
        EXPECT_EQ(after.pixelColor(p), QColor(0, 0, 0)) << p.x() << "," << p.y();
        EXPECT_EQ(before.pixelColor(p), QColor(128, 128, 128)) << p.x() << "," << p.y();
    }
    EXPECT_EQ(after.pixelColor(60, 40), QColor(128, 128, 128));
}

TEST(EditorPaint, TheCloneCrossShowsOverTheViewWhileAStrokeRuns)
{
    PaintEditor e;
    e.shell().NewWindow(MakePicture(200, 120, 24, [](int, int) { return kGrey; }), "NONAME");
    e.shell().ZoomBtnClick(ToolButton::CloneBtn);
    QTest::mouseClick(e.view(), Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 40));
    QTest::mousePress(e.view(), Qt::LeftButton, {}, QPoint(120, 60));
    e.drag(QPoint(130, 70));
    // The cross sits at the source moved as far as the pointer: (50, 50),
    // its lines XOR white over the grey (the centre, crossed by both, is
    // grey again).
    const QImage running = e.shown();
    EXPECT_EQ(running.pixelColor(55, 55), QColor(127, 127, 127));
    EXPECT_EQ(running.pixelColor(57, 43), QColor(127, 127, 127));
    EXPECT_EQ(running.pixelColor(45, 55), QColor(127, 127, 127));
    EXPECT_EQ(running.pixelColor(50, 55), QColor(128, 128, 128));
    QTest::mouseRelease(e.view(), Qt::LeftButton, {}, QPoint(130, 70));
    EXPECT_EQ(e.shown().pixelColor(55, 55), QColor(128, 128, 128));
}

TEST(EditorPaint, ThePipettesLabelsFollowThePointer)
{
    PaintEditor e;
    e.shell().NewWindow(MakePicture(200, 120, 24, [](int x, int y) { return RGB(x, y, 9); }), "NONAME");
    e.shell().ZoomBtnClick(ToolButton::DropBtn);
    QTest::mouseMove(e.view(), QPoint(70, 33));
    QApplication::processEvents();
    auto label = [&](const char* name) { return e.window->findChild<QLabel*>(name)->text(); };
    EXPECT_EQ(label("RedLabel"), "R 70");
    EXPECT_EQ(label("GreenLabel"), "G 33");
    EXPECT_EQ(label("BlueLabel"), "B 9");
    QTest::mouseClick(e.view(), Qt::RightButton, {}, QPoint(12, 34));
    EXPECT_EQ(e.frame().col2, static_cast<int>(RGB(12, 34, 9)));
}
