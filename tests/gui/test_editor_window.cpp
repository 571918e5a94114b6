// The editor window driven as a user would, on Qt's offscreen platform: the
// menus and their enabling, the tool bar, the view, the option pages, the
// colour panel, the dialogs, printing, scanning and the hand-over from the
// wizard.
#include "editor/editor_glyphs.h"
#include "editor/jpeg_quality_form.h"
#include "editor/main_form.h"
#include "editor/print_form.h"
#include "platform/qt_printer.h"
#include "platform/scan_form.h"
#include "platform/scanner_choice.h"
#include "poster/printer.h"
#include "raster/files/dibfile.h"
#include "raster/files/program_files.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/pdf_tools.h"
#include "support/pictures.h"
#include "support/recording_messages.h"
#include "wizard/main_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// A page of 4000 x 6000 printer pixels at 600 dpi, printable to its edges.
PrinterQuantities TallPage()
{
    // The page and the physical sizes are equal, so there is no unprintable margin. At 600 dpi the
    // page is 4000/600 ≈ 6.7 in by 6000/600 = 10 in, a 2:3 portrait.
    PrinterQuantities q;
    q.PageWidth = q.PhysW = 4000;
    q.PageHeight = q.PhysH = 6000;
    q.dpiX = q.dpiY = 600;
    return q;
}

// The editor on the PDF printer of a 4000 x 6000 page, shown.
struct Editor {
    // `printer` is declared before `window`, so it outlives the window that holds its raw pointer;
    // the destructor also resets the window first.
    Editor() : printer(QtPrinter::ForPdf({}, TallPage()))
    {
        window = std::make_unique<TDIBMainForm>(printer.get());
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
    }
    ~Editor()
    {
        window.reset();
        QApplication::processEvents();
    }
    // Records a non-fatal failure naming a missing widget and returns the pointer as found.
    template <typename T>
    T* find(const char* name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    EditorShell& shell() { return window->Shell(); }
    TMDIChild& frame() { return window->Shell().Frame(); }
    QString label(const char* name) const { return find<QLabel>(name)->text(); }

    RecordingMessages messages;
    std::unique_ptr<QtPrinter> printer;
    std::unique_ptr<TDIBMainForm> window;
};

// Runs the event loop through QTest::qWaitFor until `done` holds or `ms` milliseconds pass, and
// returns whether `done` held.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) { return QTest::qWaitFor(done, ms); }

} // namespace

TEST(EditorWindow, StartsWithABlankPictureTheZoomToolAndTheFullMenu)
{
    Editor e;
    EXPECT_EQ(e.window->windowTitle(), "Tapetra: Pinselwerk - NONAME [1:1]");
    EXPECT_EQ(DibWidth(e.frame().Dib), 320);
    EXPECT_EQ(getpixel(e.frame().Dib, 5, 5), RGB(255, 255, 255));
    EXPECT_TRUE(e.window->ToolButtonOf(ToolButton::ZoomBtn)->isChecked());
    EXPECT_EQ(e.find<QComboBox>("ZoomBox")->currentText(), "1:1");
    EXPECT_TRUE(e.find<QComboBox>("ZoomBox")->isVisibleTo(e.window.get()));
    // Every item of the menu table is there with its shortcut and hint.
    for (const MenuItemSpec& m : MenuTable()) {
        if (m.action == MenuAction::Submenu) {
            QMenu* menu = e.window->Menu(m.name);
            ASSERT_NE(menu, nullptr) << m.name;
            EXPECT_EQ(menu->title().toStdString(), m.caption);
            continue;
        }
        QAction* a = e.window->Action(m.name);
        ASSERT_NE(a, nullptr) << m.name;
        EXPECT_EQ(a->text().toStdString(), m.caption);
        EXPECT_EQ(a->statusTip().toStdString(), m.hint);
        // The table's key text is parsed as UTF-8 into a QKeySequence; an empty key text yields an
        // empty sequence, so such an action must have no shortcut.
        EXPECT_EQ(a->shortcut(), QKeySequence::fromString(QString::fromUtf8(m.key.data(), m.key.size())))
            << m.name;
    }
    EXPECT_EQ(e.window->Action("Lschen1")->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(e.window->Action("ZurAuswahlverkleinern1")->shortcut(),
              QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_S));
    // Fourteen tool buttons, eight command buttons.
    for (const ToolInfo& t : ToolTable()) {
        QAbstractButton* b = e.window->ToolButtonOf(t.button);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName().toStdString(), t.name);
        EXPECT_EQ(b->toolTip().toStdString(), t.hint);
        // Of all the tool buttons, only the zoom button starts checked.
        EXPECT_EQ(b->isChecked(), t.button == ToolButton::ZoomBtn);
    }
    for (const SpeedButtonSpec& b : SpeedPanelTable())
        EXPECT_NE(e.window->SpeedButton(b.name), nullptr) << b.name;
    // The resting labels of the colour panel.
    EXPECT_EQ(e.label("RedLabel"), "R --");
    EXPECT_EQ(e.label("IndexLabel"), "I  --");
    // The cursors of the table.
    EXPECT_STREQ(CursorName(9), "DROPCURS");
    EXPECT_STREQ(CursorName(18), "FREESELCM");
}

TEST(EditorWindow, MenusFollowTheEnablingRules)
{
    Editor e;
    EXPECT_FALSE(e.window->Action("Nichtvergrert111")->isEnabled());
    EXPECT_FALSE(e.window->Action("Rckgngig1")->isEnabled());
    EXPECT_FALSE(e.window->SpeedButton("UndoItSpeedBtn")->isEnabled());
    // A 1-bit picture: no decrease of the depth, no colour adjustments.
    e.shell().NewWindow(MakePicture(20, 10, 1, [](int x, int) { return static_cast<std::uint32_t>(x % 2); }), "x");
    EXPECT_FALSE(e.window->Menu("Farbtiefeverkleinern1")->menuAction()->isEnabled());
    // An action inside a disabled submenu is disabled itself as well.
    EXPECT_FALSE(e.window->Action("N2Farbent1Bit1")->isEnabled()); // inside the disabled menu
    EXPECT_FALSE(e.window->Action("Graustufen1")->isEnabled());
    EXPECT_FALSE(e.window->Menu("Anpassen1")->menuAction()->isEnabled());
    EXPECT_TRUE(e.window->Action("N16MillionenFarbent24Bit1")->isEnabled());
    // 24 bits: the filters; a change enables undo.
    e.shell().NewWindow(PositionPicture(30, 20), "y");
    EXPECT_TRUE(e.window->Action("Soften1")->isEnabled());
    EXPECT_FALSE(e.window->Menu("Farbtiefevergrern1")->menuAction()->isEnabled());
    e.window->Action("Farbenumkehren1")->trigger();
    // Inverting XORs the 24 colour bits: RGB(3, 4, 77) becomes RGB(252, 251, 178).
    EXPECT_EQ(getpixel(e.frame().Dib, 3, 4), RGB(3, 4, 77) ^ 0xFFFFFFu);
    EXPECT_TRUE(e.window->Action("Rckgngig1")->isEnabled());
    EXPECT_TRUE(e.window->SpeedButton("UndoItSpeedBtn")->isEnabled());
    // The "*" after the name marks the picture as modified.
    EXPECT_EQ(e.window->windowTitle(), "Tapetra: Pinselwerk - y* [1:1]");
    e.window->SpeedButton("UndoItSpeedBtn")->click();
    EXPECT_EQ(getpixel(e.frame().Dib, 3, 4), RGB(3, 4, 77));
    // An item of a later part says so in the status bar.
    e.window->Action("XFarben4Bit8Bit1")->trigger();
    EXPECT_TRUE(e.window->StatusPanel(0).contains("X Farben (4 Bit/8 Bit)...")) << e.window->StatusPanel(0).toStdString();
    // A hint shows in panel 0.
    QStatusTipEvent tip("Neue Datei erzeugen");
    QApplication::sendEvent(e.window.get(), &tip);
    EXPECT_EQ(e.window->StatusPanel(0), "Neue Datei erzeugen");
}

TEST(EditorWindow, ZoomMenusToolAndSelectorMoveTogether)
{
    Editor e;
    e.shell().NewWindow(PositionPicture(200, 100), "z");
    e.window->Action("N411")->trigger();
    EXPECT_EQ(e.find<QComboBox>("ZoomBox")->currentText(), "4:1");
    EXPECT_EQ(e.window->windowTitle(), "Tapetra: Pinselwerk - z [4:1]");
    // At 4:1 the 200-pixel-wide picture spans 200 × 4 = 800 screen pixels.
    EXPECT_EQ(e.frame().ScrollBox1.rangeX, 800);
    QScrollBar* h = e.window->View().horizontalScrollBar();
    // The scroll bar can travel the spanned width less the visible client width.
    EXPECT_EQ(h->maximum(), 800 - e.frame().ScrollBox1.clientWidth);
    // The selector runs ZoomBoxChange.
    QComboBox* box = e.find<QComboBox>("ZoomBox");
    // setCurrentIndex alone does not emit activated(), so the test emits it by hand as a user's
    // pick would. Entry 17 is 1:3, giving 200 / 3 = 66 in integer division.
    box->setCurrentIndex(17);
    emit box->activated(17);
    EXPECT_EQ(e.frame().CurrentZoom(), (Zoom{1, 3}));
    EXPECT_EQ(e.frame().ScrollBox1.rangeX, 66);
    // A click with the zoom tool on the picture.
    QWidget* paintBox = e.window->View().viewport();
    // A click with the zoom tool zooms in one step, from 1:3 to 1:2.
    QTest::mouseClick(paintBox, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(e.frame().CurrentZoom(), (Zoom{1, 2}));
    EXPECT_EQ(box->currentText(), "1:2");
    // Outside the paint box nothing happens but the status text.
    QTest::mouseClick(paintBox, Qt::LeftButton, {}, QPoint(paintBox->width() - 5, paintBox->height() - 5));
    EXPECT_EQ(e.frame().CurrentZoom(), (Zoom{1, 2}));
    QTest::mouseMove(paintBox, QPoint(10, 10));
    // The size comes from 200 × 100 × 3 bytes = 60000 bytes, and 60000 / 1024 = 58 KByte after
    // truncation. The pointer at (10, 10) maps to picture point (20, 20) at 1:2.
    EXPECT_EQ(e.window->StatusPanel(1), "Bild: 200 x 100 x 16777216 - 58 KByte   ");
    EXPECT_EQ(e.window->StatusPanel(0), "( 20 , 20 )");
    EXPECT_EQ(e.window->View().viewport()->cursor().pixmap().isNull(), false); // the magnifier
}

TEST(EditorWindow, TheViewShowsZoomedPixelsSharp)
{
    Editor e;
    e.shell().NewWindow(PositionPicture(300, 200), "v");
    // The view is scrolled to the origin and synced by hand, so the grab below shows the picture
    // from its top-left corner.
    e.shell().SetZoom(4, 1);
    e.frame().ScrollBox1.SetPosX(0);
    e.frame().ScrollBox1.SetPosY(0);
    e.window->View().SyncFromFrame();
    QApplication::processEvents();
    const QImage shot = e.window->View().viewport()->grab().toImage();
    const qreal r = e.window->View().Ratio();
    // Screen pixels equal device pixels only at a ratio of 1.0, which the x / 4 mapping below
    // depends on.
    ASSERT_EQ(r, 1.0); // the offscreen screen
    for (int y = 0; y < 160 && y < shot.height(); y += 3)
        for (int x = 0; x < 240 && x < shot.width(); x += 3) {
            const QRgb c = shot.pixel(x, y);
            // At 4:1 each picture pixel fills a 4 x 4 block, so screen x shows picture column x /
            // 4, whose red is that column.
            ASSERT_EQ(qRed(c), x / 4) << x << "," << y << " of " << shot.width() << "x" << shot.height() << " "
                                      << e.frame().ScrollBox1.posX << "," << e.frame().ScrollBox1.posY;
            ASSERT_EQ(qGreen(c), y / 4) << x << "," << y;
            ASSERT_EQ(qBlue(c), 77);
        }
    // Scrolled by the scroll bar, the same pixels lie further left.
    e.window->View().horizontalScrollBar()->setValue(8);
    QApplication::processEvents();
    // The scroll bar value is in screen pixels: 8 screen pixels is 2 picture columns at 4:1.
    EXPECT_EQ(e.frame().ScrollBox1.posX, 8);
    const QImage scrolled = e.window->View().viewport()->grab().toImage();
    EXPECT_EQ(qRed(scrolled.pixel(0, 0)), 2);
    // Screen x 100 now shows picture column (100 + 8) / 4 = 27.
    EXPECT_EQ(qRed(scrolled.pixel(100, 0)), 27);
}

TEST(EditorWindow, OptionPagesShowTheToolsControlsAndThePresets)
{
    Editor e;
    e.window->ToolButtonOf(ToolButton::ShapeBtn)->click();
    EXPECT_EQ(e.shell().DownButton(), ToolButton::ShapeBtn);
    EXPECT_TRUE(e.find<QSpinBox>("BreitEdit")->isVisibleTo(e.window.get()));
    EXPECT_TRUE(e.find<QComboBox>("StilBox")->isVisibleTo(e.window.get()));
    EXPECT_FALSE(e.find<QComboBox>("ZoomBox")->isVisibleTo(e.window.get()));
    // The brush-tip page shows only while the brush tool is down.
    EXPECT_FALSE(e.window->Options().isTabVisible(kBrushTipPage));
    e.window->ToolButtonOf(ToolButton::BrushBtn)->click();
    EXPECT_TRUE(e.window->Options().isTabVisible(kBrushTipPage));
    QComboBox* type = e.find<QComboBox>("BrushTypBox");
    type->setCurrentIndex(6);
    // Picking "Kreide" loads its preset into the hardness, density and opacity edits.
    emit type->activated(6); // "Kreide"
    EXPECT_EQ(type->currentText(), "Kreide");
    EXPECT_EQ(e.find<QSpinBox>("HardEdit")->value(), 90);
    EXPECT_EQ(e.find<QSpinBox>("DensEdit")->value(), 33);
    EXPECT_EQ(e.find<QSpinBox>("OpaCityEdit")->value(), 20);
    type->setCurrentIndex(0);
    emit type->activated(0); // "Normal"
    // Going back to "Normal" still shows hardness 90 and opacity 20 in the edits.
    EXPECT_EQ(e.find<QSpinBox>("HardEdit")->value(), 90);
    EXPECT_EQ(e.find<QSpinBox>("OpaCityEdit")->value(), 20);
    // A spin edit writes its control.
    e.find<QSpinBox>("SizeEdit")->setValue(12);
    // A change to the spin box reaches the shell's control value at once.
    EXPECT_EQ(e.shell().Controls().SizeEdit.Value(), 12);
}

TEST(EditorWindow, KeysTypedIntoASpinEditStayThere)
{
    Editor e;
    e.shell().NewWindow(PositionPicture(30, 20), "k");
    e.window->Action("Farbenumkehren1")->trigger();
    ASSERT_EQ(e.frame().UndoCount(), 1);
    e.window->ToolButtonOf(ToolButton::LineBtn)->click();
    QSpinBox* width = e.find<QSpinBox>("BreitEdit");
    e.window->activateWindow();
    width->setFocus();
    QApplication::processEvents();
    // These keys are also menu shortcuts. With the spin box focused, they must act on the edit
    // only.
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_A),
                                   QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_V),
                                   QKeySequence(Qt::Key_Delete)})
        QTest::keySequence(width, key);
    EXPECT_EQ(e.frame().UndoCount(), 1) << "Ctrl+Z undid the document";
    // No status message containing "gibt es" may appear, which rules out a menu command answering
    // the paste or delete.
    EXPECT_FALSE(e.window->StatusPanel(0).contains("gibt es")) << e.window->StatusPanel(0).toStdString();
    // Elsewhere the same keys reach the menu.
    e.window->View().setFocus();
    QApplication::processEvents();
    QTest::keySequence(e.window->View().viewport(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // With focus on the view, Ctrl+Z reaches the menu and undoes the inversion.
    EXPECT_EQ(e.frame().UndoCount(), 0);
}

TEST(EditorWindow, ColourPanelSwatchesClicksAndLabels)
{
    Editor e;
    QWidget* box = e.window->ColourPanel().ColourBox();
    // 1 bit: two swatches in a box 17 high; 16 colours: 101.
    e.shell().NewWindow(MakePicture(4, 4, 1, [](int, int) { return 0u; }), "a");
    // The expected heights fit 6 per colour plus 5: 6 × 2 + 5 = 17, 6 × 16 + 5 = 101 and 6 × 256 +
    // 5 = 1541.
    EXPECT_EQ(box->height(), 17);
    EXPECT_EQ(box->width(), 29);
    e.shell().NewWindow(MakePicture(4, 4, 4, [](int, int) { return 0u; }), "b");
    EXPECT_EQ(box->height(), 101);
    e.shell().NewWindow(MakePicture(4, 4, 8, [](int, int) { return 0u; }), "c");
    EXPECT_EQ(box->height(), 1541);
    // A right click on swatch 5 makes it the background; Shape2 shows it.
    const Rect five = SwatchRect(5);
    // The click lands 4 pixels inside swatch 5 of the 8-bit picture's palette.
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(five.left + 4, five.top + 4));
    // For a paletted picture, col2 holds the palette index, here 5.
    EXPECT_EQ(e.frame().col2, 5);
    const PALETTEENTRY& entry = e.frame().Dib.LogPal.palPalEntry[5];
    const QImage squares = e.window->ColourPanel().Squares()->grab().toImage();
    // The pixel is sampled 4 pixels in from the bottom-right corner of the Shape2 square and
    // compared with palette entry 5.
    const QRgb shown = squares.pixel(kShape2Offset.x + kSwatchSize.cx - 4, kShape2Offset.y + kSwatchSize.cy - 4);
    EXPECT_EQ(qRed(shown), entry.peRed);
    EXPECT_EQ(qGreen(shown), entry.peGreen);
    EXPECT_EQ(qBlue(shown), entry.peBlue);
    // The swap button.
    e.find<QToolButton>("ColorChangeBtn")->click();
    EXPECT_EQ(e.frame().col1, 5);
    // The swap exchanges col1 and col2, so the old col1 of 0 moves to col2.
    EXPECT_EQ(e.frame().col2, 0);
    // Hovering shows the colour; three seconds later the labels rest.
    QTest::mouseMove(box, QPoint(five.left + 2, five.top + 2));
    EXPECT_EQ(e.label("RedLabel"), QString("R %1").arg(entry.peRed));
    EXPECT_EQ(e.label("IndexLabel"), "I  5");
    EXPECT_TRUE(e.find<QWidget>("AColShape")->isVisible());
    // The labels rest about three seconds after hovering stops; the wait of 4.5 s leaves a margin.
    ASSERT_TRUE(WaitFor([&] { return e.label("RedLabel") == "R --"; }, 4500));
    EXPECT_EQ(e.label("GreenLabel"), "G --");
    EXPECT_EQ(e.label("BlueLabel"), "B --");
    EXPECT_EQ(e.label("IndexLabel"), "I   --");
    EXPECT_FALSE(e.find<QWidget>("AColShape")->isVisible());
}

TEST(EditorWindow, NewEightBitPictureThroughItsDialog)
{
    Editor e;
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Neues Bild");
        auto* depth = dialog->findChild<QComboBox*>("TiefeBox");
        ASSERT_NE(depth, nullptr);
        // The dialog opens on depth index 3 and the current width of 320; index 2 yields an 8-bit
        // picture.
        EXPECT_EQ(depth->currentIndex(), 3);
        EXPECT_EQ(dialog->findChild<QSpinBox*>("BreitEdit")->value(), 320);
        dialog->findChild<QSpinBox*>("BreitEdit")->setValue(100);
        dialog->findChild<QSpinBox*>("HochEdit")->setValue(50);
        depth->setCurrentIndex(2);
        ClickButton(dialog, "OKBtn");
    });
    e.window->SpeedButton("ToolButton1")->click();
    ASSERT_EQ(DibBitCount(e.frame().Dib), 8);
    EXPECT_EQ(DibWidth(e.frame().Dib), 100);
    EXPECT_EQ(DibHeight(e.frame().Dib), 50);
    EXPECT_EQ(e.window->windowTitle(), "Tapetra: Pinselwerk - NONAME [1:1]");
    // The new 8-bit picture shows all 256 swatches, the same height as in the colour-panel test.
    EXPECT_EQ(e.window->ColourPanel().ColourBox()->height(), 1541);
    EXPECT_TRUE(e.messages.shown.empty());
}

TEST(EditorWindow, JpegQualityTypedAsANumberMovesTheSliderAndIsKept)
{
    TempDir dir;
    Editor e;
    // The settings group is cleared after the window is built, so the JPEG dialog starts at its
    // default of 75.
    QSettings().remove("Pinselwerk");
    e.shell().NewWindow(PositionPicture(30, 20), "j");
    // The file dialog is replaced by a fixed choice; with choice 6 the test expects the file
    // bild.JPG.
    e.window->AskSaveFileName = [&](const std::string&) { return SaveChoice{dir / "bild", 6}; };
    WhenModal([](QWidget* dialog) {
        auto* form = qobject_cast<TJPEGQForm*>(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "JPEG-Speicherqualität setzen");
        auto* number = form->findChild<QSpinBox*>("QualEd2");
        auto* slider = form->findChild<QSlider*>("QualED1");
        EXPECT_EQ(slider->value(), 75);
        number->selectAll();
        QTest::keyClicks(number, "40");
        // Typing a number moves the slider, and moving the slider updates the number, so the two
        // stay coupled both ways.
        EXPECT_EQ(slider->value(), 40);
        slider->setValue(42);
        EXPECT_EQ(number->value(), 42);
        number->setValue(40);
        ClickButton(form, "OKBtn");
    });
    e.window->Action("FileSaveAsItem")->trigger();
    EXPECT_TRUE(std::filesystem::exists(dir / "bild.JPG"));
    EXPECT_EQ(GetJPEGQual(), 40);
    // The confirmed quality is kept both in GetJPEGQual() and under the dialog's settings key.
    EXPECT_EQ(QSettings().value("Pinselwerk/TJPEGQForm/QualED1").toInt(), 40);
    // The next JPEG save starts at 40; cancelling it writes nothing.
    std::filesystem::remove(dir / "bild.JPG");
    int start = 0;
    WhenModal([&](QWidget* dialog) {
        start = dialog->findChild<QSlider*>("QualED1")->value();
        ClickButton(dialog, "CancelBtn");
    });
    // The picture now has a JPEG path, so a plain save asks for the quality again, starting at 40;
    // cancel writes no file.
    e.window->Action("FileSaveItem")->trigger();
    EXPECT_EQ(start, 40);
    EXPECT_FALSE(std::filesystem::exists(dir / "bild.JPG"));
}

TEST(EditorWindow, PrintsA400By200PictureAcrossATallPage)
{
    TempDir dir;
    Editor e;
    // A 400 x 200 picture, red in its left half and blue in its right.
    e.shell().NewWindow(MakePicture(400, 200, 24, [](int x, int) { return x < 200 ? RGB(255, 0, 0) : RGB(0, 0, 255); }),
                        "p");
    // The PDF file dialog is replaced by a fixed path in the temporary directory.
    e.window->AskPdfFileName = [&](const QString&) { return QString::fromStdString(dir / "bild.pdf"); };
    Rect previewPicture;
    WhenModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TPrintForm*>(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Bild drucken...");
        previewPicture = form->PreviewPictureRect();
        ClickButton(form, "OkBitBtn1");
    });
    e.window->Action("Drucken1")->trigger();
    // The preview: a portrait page of 126 x 190 in the box, the picture across its middle.
    EXPECT_EQ(previewPicture, (Rect{32, 63, 32 + 126, 63 + 63}));
    ASSERT_TRUE(std::filesystem::exists(dir / "bild.pdf")) << e.window->StatusPanel(0).toStdString();
    // The page at a tenth: white above 200 and below 400, the picture between.
    const RgbImage page = RenderPdfPageSampled(dir, dir / "bild.pdf", 1, 400, 600, 2);
    ASSERT_TRUE(page.valid());
    auto rgb = [&](int x, int y) {
        const std::uint8_t* p = page.at(x, y);
        return RGB(p[0], p[1], p[2]);
    };
    EXPECT_EQ(rgb(100, 100), RGB(255, 255, 255));
    EXPECT_EQ(rgb(100, 205), RGB(255, 0, 0));
    EXPECT_EQ(rgb(300, 300), RGB(0, 0, 255));
    // Samples just inside the lower edge at row 394 still show red on the left and blue on the
    // right.
    EXPECT_EQ(rgb(10, 394), RGB(255, 0, 0));
    EXPECT_EQ(rgb(390, 394), RGB(0, 0, 255));
    EXPECT_EQ(rgb(300, 405), RGB(255, 255, 255));
    EXPECT_EQ(rgb(100, 195), RGB(255, 255, 255));
    EXPECT_TRUE(e.window->StatusPanel(0).contains("bild.pdf"));
    // Cancel prints nothing.
    std::filesystem::remove(dir / "bild.pdf");
    WhenModal([](QWidget* dialog) { ClickButton(dialog, "CancelBitBtn2"); });
    e.window->Action("Drucken1")->trigger();
    EXPECT_FALSE(std::filesystem::exists(dir / "bild.pdf"));
}

TEST(EditorWindow, PrintDialogCouplesThePercentages)
{
    Editor e;
    e.shell().NewWindow(PositionPicture(100, 100), "c");
    WhenModal([](QWidget* dialog) {
        auto* breit = dialog->findChild<QSpinBox*>("BreitEdit");
        auto* hoch = dialog->findChild<QSpinBox*>("HochEdit");
        breit->setValue(60);
        // Sixty percent of 4000 is 2400 printer pixels; the square picture is then 2400 high, and
        // 2400 / 6000 = 40 %.
        EXPECT_EQ(hoch->value(), 40); // 4000 x 6000: 60 % wide is 40 % high
        ClickButton(dialog, "CancelBitBtn2");
    });
    e.window->Action("Drucken1")->trigger();
}

TEST(EditorWindow, ScansIntoTheEditorThroughSanesTestBackend)
{
    Editor e;
    // The stored device "test:0" selects the SANE test backend, so the scan runs without hardware.
    QSettings().setValue(kScannerDeviceKey, "test:0");
    QSettings().setValue(kScannerLabelKey, "Testscanner");
    e.window->Action("FileSaveAsItem"); // the menus are there
    bool seen = false;
    WhenModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TScanForm*>(dialog);
        ASSERT_NE(form, nullptr);
        seen = true;
        ClickButton(form, "ScanStartBtn");
    });
    e.window->Action("Bildscannen1")->trigger();
    EXPECT_TRUE(seen);
    // The scan completes after trigger() returns, so the test waits up to 20 s for the frame to
    // stop showing the 320-wide blank picture.
    ASSERT_TRUE(WaitFor([&] { return DibWidth(e.frame().Dib) != 320; }, 20000));
    EXPECT_EQ(e.frame().FileName, "");
    EXPECT_FALSE(e.frame().HasFilePath);
    // A scanned picture has no name or path and starts unmodified, so the title shows an empty
    // name.
    EXPECT_FALSE(e.frame().Modified);
    EXPECT_EQ(e.window->windowTitle(), "Tapetra: Pinselwerk -  [1:1]");
    EXPECT_EQ(DibBitCount(e.frame().Dib), 24);
    EXPECT_EQ(e.window->ProgressValue(), 0);
    // Removes the "scanner" settings group after the test.
    QSettings().remove("scanner");
}

TEST(EditorWindow, ToolbarsDialogHidesAndShowsTheBars)
{
    Editor e;
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "ConfigBars");
        auto* list = dialog->findChild<QListWidget*>("CheckListBox1");
        // The dialog lists three bars, all shown; entries 0 and 2 are unchecked here.
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text(), "Standart Werkzeugleiste (Öffnen,...)");
        EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
        list->item(2)->setCheckState(Qt::Unchecked);
        list->item(0)->setCheckState(Qt::Unchecked);
        ClickButton(dialog, "OKBtn");
    });
    e.window->Action("Toolbars1")->trigger();
    // Unchecking entries 0 and 2 hides the speed panel and the colour panel, while speed bar 1
    // stays.
    EXPECT_FALSE(e.window->SpeedPanel()->isVisible());
    EXPECT_TRUE(e.window->SpeedBar1()->isVisible());
    EXPECT_FALSE(e.window->ColourPanel().isVisible());
    EXPECT_FALSE(e.window->ColourPanel().Panel2()->isVisibleTo(e.window.get()));
}

TEST(EditorWindow, TheNextWindowOpensWhereTheLastOneWasClosed)
{
    QSettings().remove("Pinselwerk");
    QSize closedSize;
    {
        Editor e;
        e.window->resize(730, 540);
        QApplication::processEvents();
        closedSize = e.window->size();
        // Closing the window stores its placement under "Pinselwerk/TDIBMainForm/Placement", which
        // the next window reads.
        e.window->close();
    }
    EXPECT_TRUE(QSettings().contains("Pinselwerk/TDIBMainForm/Placement"));
    TDIBMainForm next;
    EXPECT_EQ(next.size(), closedSize);
    // The stored size must differ from the first-window size, or the check above would pass
    // without a stored placement.
    EXPECT_NE(closedSize, QSize(1000, 700)); // not the size a first window gets
    // Without a stored placement a window gets its first size.
    QSettings().remove("Pinselwerk");
    TDIBMainForm first;
    EXPECT_EQ(first.size(), QSize(1000, 700));
}

TEST(EditorWindow, TheWizardHandsItsPictureOverAndTakesItBack)
{
    TempDir dir;
    RecordingMessages messages;
    // The wizard reads its program directory, set here to the temporary directory holding a copy
    // of the start picture as poster.stb.
    SetProgramDirectory(dir.path());
    std::filesystem::copy_file(TAPETRA_START_PICTURE, dir / "poster.stb");
    WizardOptions options;
    options.printer = QtPrinter::ForPdf({}, *NamedPaper("A4", 300, 5));
    auto wizard = std::make_unique<TMainForm>(std::move(options));
    TDIBMainForm editor(&wizard->Printer());
    // The wizard hands its picture to the editor through OpenEditor, and EditPicture's result is
    // what it takes back.
    wizard->OpenEditor = [&editor](TDib picture) { return editor.EditPicture(std::move(picture)); };
    wizard->show();
    const TDib start = MakePicture(30, 20, 24, [](int x, int y) { return RGB(x, y, 9); });
    wizard->Layout().TakeOverPicture(start);
    bool shown = false;
    WhenModal([&](QWidget* modal) {
        // The handler runs while the editor is modal. It inverts the picture and exits, and
        // exiting asks nothing even though the picture is modified.
        shown = modal == &editor;
        EXPECT_EQ(editor.windowTitle(), "Tapetra: Pinselwerk - NONAME [1:1]");
        EXPECT_EQ(getpixel(editor.Shell().Frame().Dib, 3, 2), RGB(3, 2, 9));
        editor.Action("Farbenumkehren1")->trigger();
        editor.Action("FileExitItem")->trigger(); // closing asks nothing
    });
    wizard->PinselBtnClick();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(editor.isVisible());
    // The wizard's layout now holds the inverted picture the editor returned.
    EXPECT_EQ(getpixel(wizard->Layout().Picture, 3, 2), RGB(3, 2, 9) ^ 0xFFFFFFu);
    // The editor starts over with a blank picture.
    EXPECT_EQ(DibWidth(editor.Shell().Frame().Dib), 320);
    EXPECT_EQ(editor.Shell().Frame().UndoCount(), 0);
    EXPECT_TRUE(messages.shown.empty());
    // An Ok answer is queued for any message shown while the wizard is destroyed.
    messages.answers.push_back(MsgAnswer::Ok);
    wizard.reset();
}
