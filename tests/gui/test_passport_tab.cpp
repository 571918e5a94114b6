// The tab "Paßbilder" driven as a user would, on Qt's offscreen platform:
// its controls, the preview, the print button and the saved page.
#include "poster/passport_preview.h"
#include "poster/passport_sheet.h"
#include "raster/device/bitmap_device.h"
#include "raster/files/dibfile.h"
#include "raster/files/program_files.h"
#include "support/files.h"
#include "support/pdf_tools.h"
#include "support/pictures.h"
#include "support/recording_messages.h"
#include "wizard/image_button.h"
#include "wizard/main_form.h"
#include "wizard/pass_paint_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

namespace {

constexpr int kPassportTab = 6;

// A wizard on an A4 PDF printer at 300 dpi with a red 300 x 400 picture,
// showing the passport tab.
struct Wizard {
    // The program directory is set and the start picture copied into it before TMainForm is built,
    // so the window finds them when it starts; the printer is an A4 PDF printer at 300 dpi with 5
    // mm it cannot print on, which is what the page sizes in the tests below rest on.
    Wizard()
    {
        SetProgramDirectory(dir.path());
        std::filesystem::copy_file(TAPETRA_START_PICTURE, dir / "poster.stb");
        WizardOptions options;
        options.printer = QtPrinter::ForPdf({}, *NamedPaper("A4", 300, 5));
        window = std::make_unique<TMainForm>(std::move(options));
        window->resize(1100, 760);
        const TDib red = MakePicture(300, 400, 24, [](int, int) { return RGB(220, 0, 0); });
        // SaveDib reports success with 1; the picture has to be on disk before the folder is
        // selected and the file opened by name.
        EXPECT_EQ(SaveDib(red, dir / "rot.png", kFileTypePng), 1);
        window->SelectFolder(QString::fromStdString(dir.path()));
        EXPECT_TRUE(window->openfilenow("rot.png"));
        window->show();
        // processEvents lets the shown window lay out, so the preview box has its final size
        // before any test grabs it.
        window->PageControl2()->setCurrentIndex(kPassportTab);
        QApplication::processEvents();
    }
    // The answer is queued before the window goes, so a question asked while it closes is answered
    // with Ok instead of waiting for input.
    ~Wizard()
    {
        messages.answers.push_back(MsgAnswer::Ok); // let it close without asking again
        window.reset();
    }
    // A missing child is reported as a test failure that names it, and nullptr is returned; EXPECT
    // keeps the test running instead of stopping it.
    template <typename T>
    T* find(const char* name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // What the preview shows now.
    QImage preview() const
    {
        // Pending repaints from the last control change are flushed first; the grab is converted
        // to RGB32 so it compares pixel for pixel with engineDrawn, which builds its image in that
        // format.
        QApplication::processEvents();
        return find<PassPaintBox>("PassPaintBox")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The preview as the engine draws it on a picture of the box's size and background.
    QImage engineDrawn() const
    {
        // The page is filled with the box's Dark palette colour, the part of the box outside the
        // drawn page, so a widget that paints exactly what PaintPassPreview draws gives an equal
        // image.
        const auto* box = find<PassPaintBox>("PassPaintBox");
        const QColor back = box->palette().color(QPalette::Dark);
        TDib page = MakePicture(box->width(), box->height(), 24,
                                [&](int, int) { return RGB(back.red(), back.green(), back.blue()); });
        BitmapDevice dc(page);
        PaintPassPreview(dc, MakePassportPlan(window->Passport(), false), window->Printer().Quantities(),
                         PassPreviewBoxOf(window->Passport()));
        // Each COLORREF is copied through its red, green and blue parts into a QImage of the box's
        // size, so it can be compared with preview() with ==.
        QImage img(box->width(), box->height(), QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                img.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        return img;
    }

    // dir is declared before window, so the folder the window works in outlives it; messages
    // records each message shown and hands out the queued answers.
    TempDir dir;
    RecordingMessages messages;
    std::unique_ptr<TMainForm> window;
};

// Counts pixels of exactly the test picture's red (220, 0, 0); all cells are the same size, so the
// count grows in step with the number of cells drawn.
int RedPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == qRgb(220, 0, 0);
    return n;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a paint event and 0 for any other event.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

TEST(PassportTab, ControlsWithTheirTextsHintsAndDefaults)
{
    Wizard w;
    EXPECT_EQ(w.window->PageControl2()->tabText(kPassportTab), QString::fromUtf8("Paßbilder"));
    EXPECT_EQ(w.find<QGroupBox>("PassBox")->title(), "Passbilder drucken...");
    struct Spin {
        const char* name;
        double value, min, max;
        const char* hint;
    };
    // Each row holds the control's name, its default, its range and its tool tip, checked in the
    // loop below.
    const Spin reals[] = {
        {"Breit3ED", 35, 1, 1000, "Legt die Breite der Bilder in Blättern fest"},
        {"Hoch3Ed", 45, 1, 1000, "Legt die Breite der Bilder in Blättern fest"},
        {"SpaceED", 0.005, 0.005, 0.1, "Legt den Abstand zwischen den Bildern in Blättern fest"},
        {"Rand3ED", 0.05, 0.01, 0.2, "Legt die Breite des Randes in Blättern fest"},
        {"Zoom3ED", 1, 0.1, 10, "Dient der Vergrößerung und Verkleinerung der Vorschau"},
    };
    for (const Spin& s : reals) {
        auto* box = w.find<QDoubleSpinBox>(s.name);
        EXPECT_DOUBLE_EQ(box->value(), s.value) << s.name;
        EXPECT_DOUBLE_EQ(box->minimum(), s.min) << s.name;
        EXPECT_DOUBLE_EQ(box->maximum(), s.max) << s.name;
        EXPECT_EQ(box->toolTip(), QString::fromUtf8(s.hint)) << s.name;
    }
    // Both cell counts for the "Folgende Anzahl" choice start at 2 and go up to 100.
    for (const char* name : {"HorzPassEd", "VertPassEd"}) {
        EXPECT_EQ(w.find<QSpinBox>(name)->value(), 2);
        EXPECT_EQ(w.find<QSpinBox>(name)->maximum(), 100);
    }
    // The quality of the saved page, in dots per inch, goes from 10 to 2880 in steps of 10, with
    // 96 as the default.
    auto* quality = w.find<QSpinBox>("PassQualEd");
    EXPECT_EQ(quality->value(), 96);
    EXPECT_EQ(quality->minimum(), 10);
    EXPECT_EQ(quality->maximum(), 2880);
    EXPECT_EQ(quality->singleStep(), 10);
    EXPECT_TRUE(w.find<QCheckBox>("PassSVherCheck")->isChecked());
    EXPECT_EQ(w.find<QCheckBox>("PassSVherCheck")->toolTip(), "Passbild wird nicht verzerrt");
    EXPECT_EQ(w.find<QLabel>("RxLabel40")->text(), QString::fromUtf8("Seitenverhältnis beibehalten"));
    EXPECT_TRUE(w.find<QRadioButton>("CompletePageCheck")->isChecked());
    EXPECT_EQ(w.find<QRadioButton>("CompletePageCheck")->text(), "Komplette Seite");
    EXPECT_FALSE(w.find<QRadioButton>("PassCountCheck")->isChecked());
    EXPECT_EQ(w.find<QRadioButton>("PassCountCheck")->text(), "Folgende Anzahl:");
    EXPECT_EQ(w.find<ImageButton>("GoBtn2")->toolTip(), "Startet den Druckvorgang!");
    EXPECT_EQ(w.find<QPushButton>("PassPicSaveBtn")->text(), "Bild Speichern...");
    EXPECT_EQ(w.find<QPushButton>("PassPicSaveBtn")->toolTip(), "Speichert die aktuelle Seite als Bilddatei ab");
    EXPECT_EQ(w.find<PassPaintBox>("PassPaintBox")->toolTip(), "Zeigt eine Vorschau auf das Resultat");
    auto* views = w.find<QTabWidget>("PassViews");
    EXPECT_EQ(views->tabText(0), "Vorschau");
    EXPECT_EQ(views->tabText(1), "Als Bild speichern");
    // The printer of the poster, told here too.
    EXPECT_EQ(w.find<QLabel>("PassPrinterLabel")->text(), "Drucker: PDF-Datei, A4, Hochformat");
}

// A4 with 5 mm unprintable and the defaults: five by five cells fit.
TEST(PassportTab, PreviewShowsTheLaidOutPageAndTheCountLimit)
{
    Wizard w;
    const QImage whole = w.preview();
    // PassCount counts every position on the page: 5 columns by 5 rows.
    EXPECT_EQ(w.window->Passport().PassCount, 25);
    EXPECT_EQ(whole, w.engineDrawn());
    const int cells25 = RedPixels(whole);
    EXPECT_GT(cells25, 0);
    // Inside the page but before the first cell is white page; the corner at (5, 5) lies outside
    // the page and shows the box's Dark background.
    EXPECT_EQ(whole.pixel(12, 12), qRgb(255, 255, 255)); // the page's margin
    EXPECT_EQ(whole.pixel(5, 5), w.find<PassPaintBox>("PassPaintBox")->palette().color(QPalette::Dark).rgb());

    // With the count chosen, only HorzPassEd x VertPassEd = 2 x 2 = 4 of the 25 cells are drawn,
    // so the red count is 4/25 of the full page's; both sides are multiplied to keep the check in
    // whole numbers.
    w.find<QRadioButton>("PassCountCheck")->click();
    const QImage four = w.preview();
    EXPECT_EQ(four, w.engineDrawn());
    EXPECT_EQ(RedPixels(four) * 25, cells25 * 4);
    EXPECT_EQ(w.window->Passport().PassCount, 25); // every position still counts
    // 3 x 2 = 6 cells are drawn now, 6/25 of the full page's red pixels.
    w.find<QSpinBox>("HorzPassEd")->setValue(3);
    EXPECT_EQ(RedPixels(w.preview()) * 25, cells25 * 6);
    // Going back to the complete page draws all 25 cells again, whatever the counts hold.
    w.find<QRadioButton>("CompletePageCheck")->click();
    EXPECT_EQ(RedPixels(w.preview()), cells25);

    // The zoom sizes the preview from its scroll box (which then shows scroll bars).
    w.find<QDoubleSpinBox>("Zoom3ED")->setValue(2);
    // The zoom change resizes the box through the event loop, so the size is read only after
    // processEvents.
    QApplication::processEvents();
    // The viewport is read after the zoom, since the scroll bars that appear make it smaller; the
    // box is twice this client size, not twice the scroll area.
    const QSize client = w.find<QScrollArea>("PassScrollBox")->viewport()->size();
    EXPECT_EQ(w.find<PassPaintBox>("PassPaintBox")->size(), client * 2);
    EXPECT_EQ(w.preview(), w.engineDrawn());
}

TEST(PassportTab, TypedWidthSetsTheHeightByTheAspectUnlessUnticked)
{
    Wizard w;
    auto* width = w.find<QDoubleSpinBox>("Breit3ED");
    auto* height = w.find<QDoubleSpinBox>("Hoch3Ed");
    // selectAll makes the typed digits replace the default 35 instead of adding to it.
    width->selectAll();
    QTest::keyClicks(width, "31");
    // The coupled value is cut to a whole number: 41.33 gives 41, and 37.5 below gives 37, not 38.
    EXPECT_EQ(height->value(), 41); // 400 * 31 / 300 = 41.33
    EXPECT_EQ(width->value(), 31);
    height->selectAll();
    QTest::keyClicks(height, "50");
    EXPECT_EQ(width->value(), 37); // 300 * 50 / 400 = 37.5

    // Unticking the box changes the model's PassSVherCheck too, so typing no longer couples the
    // sides.
    w.find<QCheckBox>("PassSVherCheck")->click();
    EXPECT_FALSE(w.window->Passport().PassSVherCheck.Checked());
    width->selectAll();
    QTest::keyClicks(width, "20");
    // The height stays at 50 in the widget and in the model.
    EXPECT_EQ(height->value(), 50);
    EXPECT_EQ(w.window->Passport().Hoch3Ed.Value(), 50);

    // The label ticks the box and couples at once.
    QTest::mouseClick(w.find<QLabel>("RxLabel40"), Qt::LeftButton);
    EXPECT_TRUE(w.find<QCheckBox>("PassSVherCheck")->isChecked());
    // Ticking couples at once from the width now shown, 20, without a new keystroke.
    EXPECT_EQ(height->value(), 26); // 400 * 20 / 300 = 26.67
}

TEST(PassportTab, TheQualityOfTheSavedPageRepaintsThePrintTabsPageView)
{
    Wizard w;
    // Tab 5 is the print tab, and view 1 of PrintViews holds PagePaintBox; processEvents lets it
    // be shown and painted before the counter is installed, so those first paints are not counted.
    w.window->PageControl2()->setCurrentIndex(5);
    w.find<QTabWidget>("PrintViews")->setCurrentIndex(1);
    QApplication::processEvents();
    PaintCounter pageView(w.find<QWidget>("PagePaintBox"));
    // Another passport control leaves the page view alone.
    w.find<QDoubleSpinBox>("Zoom3ED")->setValue(1.5);
    QApplication::processEvents();
    // A zoom change on the passport tab has not repainted the page view.
    EXPECT_EQ(pageView.paints, 0);
    w.find<QSpinBox>("PassQualEd")->setValue(300);
    QApplication::processEvents();
    // At least one repaint, since the event loop may merge several paints into one or send more
    // than one.
    EXPECT_GE(pageView.paints, 1);
}

TEST(PassportTab, PrintButtonWritesOnePdfPageOnThePrintersPaper)
{
    // pdfinfo reads the written PDF's page count and size.
    REQUIRE_TOOL("pdfinfo");
    Wizard w;
    std::vector<QString> suggested;
    QString answer;
    // The file dialog is replaced by a lambda that records each suggested name and returns answer;
    // while answer is empty, printing is cancelled.
    w.window->AskPassPdfFileName = [&](const QString& s) {
        suggested.push_back(s);
        return answer;
    };
    auto* go = w.find<ImageButton>("GoBtn2");
    const QString status = w.window->StatusText();
    // The click goes to (5, 5), a point inside the image button.
    QTest::mouseClick(go, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(suggested.size(), 1u);
    // The suggestion is the picture's name with "-passbilder.pdf", in the picture's folder.
    EXPECT_EQ(suggested[0].toStdString(), w.dir / "rot-passbilder.pdf");
    // The folder holds only what was there before the click.
    EXPECT_EQ(w.dir.Entries(), (std::vector<std::string>{"folders.dat", "poster.stb", "rot.png"})); // cancelled: no PDF
    EXPECT_EQ(w.window->StatusText(), status);

    // Printing runs once through RenderPrinterCheck and once through RenderOwnCheck, each into its
    // own file, so both ways of rendering are checked.
    for (const bool own : {false, true}) {
        w.find<QRadioButton>(own ? "RenderOwnCheck" : "RenderPrinterCheck")->click();
        answer = QString::fromStdString(w.dir / (own ? "eigen.pdf" : "treiber.pdf"));
        QTest::mouseClick(go, Qt::LeftButton, {}, QPoint(5, 5));
        // The button shows its normal image again once printing is done.
        EXPECT_FALSE(go->ShowsPressedImage());
        TempDir tmp;
        const std::string info = ToolOutput(tmp, "pdfinfo " + Q(answer.toStdString()));
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        // One page on the printer's A4 paper, in points as pdfinfo reports it.
        EXPECT_NE(info.find("Page size:       595.2 x 841.92 pts"), std::string::npos) << info;
        EXPECT_EQ(w.window->StatusText(), "Passbilder gespeichert in " + answer);
        // The progress is back at 0 after the job.
        EXPECT_EQ(w.window->Progress(), 0);
    }
    // Neither cancelling nor printing showed a message box.
    EXPECT_TRUE(w.messages.shown.empty());
}

// 2362 x 3390 printable pixels at 300 dpi: at 96 DPI the page is 755 x 1084.
TEST(PassportTab, SavedPageHasThePrintablePageAtTheChosenQuality)
{
    Wizard w;
    QString answer;
    // The save dialog is replaced by a lambda returning answer; the first click, with an empty
    // answer, cancels and shows nothing.
    w.window->AskSheetFileName = [&] { return answer; };
    auto* save = w.find<QPushButton>("PassPicSaveBtn");
    save->click();
    EXPECT_TRUE(w.messages.shown.empty()); // cancelled
    answer = QString::fromStdString(w.dir / "seite.bmp");
    save->click();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Bild wurde erfolgreich gespeichert!");
    EXPECT_EQ(w.messages.shown[0].caption, "Ok");
    TDib page;
    // The saved file is read back to check its size and pixels.
    OpenDib(page, w.dir / "seite.bmp", kFileTypeAuto);
    ASSERT_NE(page.Bits, nullptr);
    EXPECT_EQ(DibWidth(page), 755);
    EXPECT_EQ(DibHeight(page), 1084);
    // The first cell from (37, 54): 5 % of 755 and 1084; 35 x 45 mm are 132 x 170 pixels.
    EXPECT_EQ(getpixel(page, 36, 60), RGB(255, 255, 255));
    EXPECT_EQ(getpixel(page, 37, 54), RGB(220, 0, 0));
    EXPECT_EQ(getpixel(page, 168, 223), RGB(220, 0, 0));
    EXPECT_EQ(getpixel(page, 169, 223), RGB(255, 255, 255));
    // The progress is back at 0 after saving.
    EXPECT_EQ(w.window->Progress(), 0);

    w.find<QSpinBox>("PassQualEd")->setValue(150);
    save->click();
    OpenDib(page, w.dir / "seite.bmp", kFileTypeAuto);
    // At 150 DPI the printable page is 2362 x 150 / 300 = 1181 by 3390 x 150 / 300 = 1695 pixels.
    EXPECT_EQ(DibWidth(page), 1181); // 1181.0
    EXPECT_EQ(DibHeight(page), 1695);
}
