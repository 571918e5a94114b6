// The thumbnail browser window "Bilder sichten...": opened from the load tab,
// the thumbnails and texts it shows, keys and mouse, taking a file into the
// wizard, closing during a scan, and the sizes it keeps.
#include "intake_wizard.h"

#include "browser/cache_file.h"
#include "browser/grid_geometry.h"
#include "raster/files/dibfile.h"
#include "raster/base/thread_pool.h"
#include "support/codec_pictures.h"
#include "support/modal.h"
#include "support/pictures.h"
#include "wizard/browser_form.h"
#include "wizard/thumbnail_grid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Writes the picture to path, counting a return of 1 from SaveDib as success; on failure the path
// is added to the assertion message so the missing file can be found.
void Save(const std::string& path, const TDib& dib, int type = kFileTypeAuto)
{
    ASSERT_EQ(SaveDib(dib, path, type), 1) << path;
}

// "p" followed by the number and ".bmp".
std::string Numbered(int i)
{
    std::string name = "p";
    name += std::to_string(i);
    name += ".bmp";
    return name;
}

// Polls the model until it is no longer busy, for up to 10000 ms, while Qt events keep running so
// queued thumbnails arrive; it returns false on timeout, so callers wrap it in ASSERT_TRUE and
// stop instead of checking a half-finished scan.
bool WaitForScan(const TBrowserForm& form)
{
    return QTest::qWaitFor([&] { return !form.Model().Busy(); }, 10000);
}

// These three helpers look the widgets up by object name, so renaming a child in the form breaks
// every test that goes through them.
QString Status(const QWidget* form) { return form->findChild<QLabel*>("StatusText")->text(); }

ThumbnailGrid* Grid(const QWidget* form) { return form->findChild<ThumbnailGrid*>("PaintBox1"); }

QLineEdit* KeyEdit(const QWidget* form) { return form->findChild<QLineEdit*>("KeyEdit"); }

// A click in the middle of entry k's cell.
QPoint CellCentre(const ThumbnailGrid* grid, int k)
{
    // CellFrame takes the zero-based entry index, while Model().Selected() counts from 1, so
    // CellCentre(grid, 3) selects entry 4; the centre uses integer halves of the frame's edges.
    const Rect r = CellFrame(k, grid->Columns());
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Five pictures of different widths, named p1 ... p5.
void FivePictures(const TempDir& dir)
{
    // Widths are 100, 200, 300, 400 and 500 pixels, all 60 high; the 500-wide p5 is what the
    // arrow-key test's status line reports.
    for (int i = 1; i <= 5; ++i)
        Save(dir / Numbered(i), Photo(100 * i, 60));
}

} // namespace

TEST(BrowserWindow, OpensFromTheLoadTabForTheSelectedFolder)
{
    IntakeWizard w;
    TempDir pics;
    Save(pics / "wide.bmp", MakePicture(1000, 500, 24, [](int, int) { return RGB(200, 30, 40); }));
    Save(pics / "notes.pdf", Photo(4, 4), kFileTypeBmp); // not shown, whatever it holds
    w.window->SelectFolder(QString::fromStdString(pics.path()));
    bool seen = false;
    WhenModal([&](QWidget* dialog) {
        seen = true;
        auto* form = qobject_cast<TBrowserForm*>(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Bilder sichten...");
        ASSERT_TRUE(WaitForScan(*form));
        // The expected sizes fit width × height × 3 bytes over 1024, rounded down: 1000 × 500 × 3
        // = 1 500 000, / 1024 ≈ 1464.8, shown as 1464; 16777216 is the colour count of 24 bits.
        EXPECT_EQ(Status(form), "Thumbnail: 1000 x 500 x 16777216 - 1464 KByte  (1 von 1)");
        // The first scan of a folder finds no cache, so the log is header, folder line, the cache
        // write, then the completion line; no "geladen" line appears.
        EXPECT_EQ(form->LogLines(),
                  (QStringList{"Statusinformationen:", QString::fromStdString("Bearbeite Verzeichnis: " + pics.path()),
                               "Browser-Informationen geschrieben.",
                               QString::fromStdString("Bearbeitung von Verzeichnis " + pics.path() + " abgeschloßen.")}));
        EXPECT_EQ(form->findChild<QLabel*>("NamePanel")->text(), "Thumbnails");
        // The thumbnail on screen: 80 x 40, centred in the first cell.
        const QImage shot = Grid(form)->grab().toImage();
        EXPECT_EQ(shot.pixelColor(45, 45), QColor(200, 30, 40));
        // Row 20 is above the thumbnail, which is only 40 high in the cell, so the pixel there
        // belongs to the selection frame.
        EXPECT_EQ(shot.pixelColor(45, 20), QColor(0, 0, 255)); // selected: blue around it
        ClickButton(form, "ReadyBtn");
    });
    // The click runs the browser modally, so the WhenModal handler above must be armed before it;
    // the checks below run after the browser has closed.
    w.find<QPushButton>("BrowseBtn")->click();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(std::filesystem::exists(pics / "kolbrwse.tcf"));
    EXPECT_EQ(w.text("Breit"), "2000 Pixels"); // nothing taken: the start picture stays
}

TEST(BrowserWindow, SecondVisitLoadsTheCacheBeforeAndWritesItAfter)
{
    TempDir pics;
    Save(pics / "a.bmp", Photo(300, 200));
    {
        // The first form lives only in this block, so its scan has finished and written the cache
        // before the second form reads the same folder.
        TBrowserForm first(pics.path(), {});
        ASSERT_TRUE(WaitForScan(first));
    }
    TBrowserForm second(pics.path(), {});
    ASSERT_TRUE(WaitForScan(second));
    const QStringList log = second.LogLines();
    // The log of a revisit has five lines: header, folder line, the cache load at index 2, the
    // cache write at index 3, and the completion line.
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log[2], "Browser-Informationen geladen.");
    EXPECT_EQ(log[3], "Browser-Informationen geschrieben.");
    ASSERT_EQ(second.Model().Count(), 1);
    // An entry taken from the cache carries the cached flag, so a change in how the scan reuses
    // cache entries shows up here.
    EXPECT_TRUE(second.Model().Entries()[0].cached);
}

TEST(BrowserWindow, EnterTakesTheSelectedFileIntoTheWizard)
{
    IntakeWizard w;
    TempDir pics;
    Save(pics / "a.bmp", Photo(300, 200));
    Save(pics / "b.png", Photo(640, 480), kFileTypePng);
    w.window->SelectFolder(QString::fromStdString(pics.path()));
    bool closed = false;
    WhenModal([&](QWidget* dialog) {
        auto* form = qobject_cast<TBrowserForm*>(dialog);
        ASSERT_TRUE(WaitForScan(*form));
        QLineEdit* keys = KeyEdit(form);
        ASSERT_NE(keys, nullptr);
        keys->setFocus();
        // The entries are ordered a.bmp then b.png, so one press of Right moves from 1 to 2 and
        // the status shows the PNG's 640 × 480 (640 × 480 × 3 / 1024 = 900 KByte).
        QTest::keyClick(keys, Qt::Key_Right);
        EXPECT_EQ(form->Model().Selected(), 2);
        EXPECT_EQ(Status(form), "Thumbnail: 640 x 480 x 16777216 - 900 KByte  (2 von 2)");
        QTest::keyClick(keys, Qt::Key_Return);
        // Return takes the file and closes the browser inside the modal handler, so visibility has
        // to be read here, before control goes back to the wizard.
        closed = !form->isVisible();
    });
    w.find<QPushButton>("BrowseBtn")->click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(w.text("Breit"), "640 Pixels");
    EXPECT_EQ(w.text("Hoch"), "480 Pixels");
    ASSERT_FALSE(w.window->Favourites().Entries().empty());
    // Taking a file stores its folder, with a trailing slash, at the front of the wizard's
    // favourites.
    EXPECT_EQ(w.window->Favourites().Entries().front(), pics.path() + "/");
}

TEST(BrowserWindow, DoubleClickTakesTheClickedFile)
{
    TempDir pics;
    FivePictures(pics);
    QStringList taken;
    // The callback receives only the file name, without the folder, as the expected "p4.bmp"
    // shows.
    TBrowserForm form(pics.path(), [&](const QString& name) { taken << name; });
    form.show();
    ASSERT_TRUE(WaitForScan(form));
    ThumbnailGrid* grid = Grid(&form);
    const QPoint at = CellCentre(grid, 3);
    QTest::mouseClick(grid, Qt::LeftButton, {}, at);
    EXPECT_EQ(form.Model().Selected(), 4);
    // The single click before the double click selects the entry; the double click then hands that
    // file to the callback and accepts the dialog, hiding it.
    QTest::mouseDClick(grid, Qt::LeftButton, {}, at);
    EXPECT_EQ(taken, QStringList{"p4.bmp"});
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(BrowserWindow, ArrowKeysOnFiveThumbnailsInTwoColumns)
{
    TempDir pics;
    FivePictures(pics);
    TBrowserForm form(pics.path(), {});
    // 260 pixels of width leave room for exactly two thumbnail columns; the assertion below prints
    // the grid width if the layout gives another count.
    form.resize(260, 500);
    form.show();
    ASSERT_TRUE(WaitForScan(form));
    QApplication::processEvents();
    ThumbnailGrid* grid = Grid(&form);
    ASSERT_EQ(grid->Columns(), 2) << "grid width " << grid->width();
    // The grid is sized to hold all five entries in two columns, i.e. three rows, so the scroll
    // area can reach the last one.
    EXPECT_EQ(grid->height(), GridHeight(5, 2));
    QLineEdit* keys = KeyEdit(&form);
    QTest::mouseClick(grid, Qt::LeftButton, {}, CellCentre(grid, 4)); // the 5th
    // A click in the grid hands keyboard focus to the key edit, which is where all the arrow keys
    // below are sent.
    EXPECT_TRUE(keys->hasFocus());
    ASSERT_EQ(form.Model().Selected(), 5);
    // With rows {1,2}, {3,4}, {5}: Down from 5 finds no row below and stays; Up goes to 3, then 1;
    // Left at the first entry stays 1; Right goes to 2; Down to 4; Down from 4 would be 6, which
    // is absent, so it stays 4; Right from the row end moves on to 5.
    const struct {
        Qt::Key key;
        int selected;
    } steps[] = {{Qt::Key_Down, 5}, {Qt::Key_Up, 3}, {Qt::Key_Up, 1}, {Qt::Key_Left, 1},
                 {Qt::Key_Right, 2}, {Qt::Key_Down, 4}, {Qt::Key_Down, 4}, {Qt::Key_Right, 5}};
    for (const auto& s : steps) {
        QTest::keyClick(keys, s.key);
        EXPECT_EQ(form.Model().Selected(), s.selected) << "after key " << s.key;
    }
    EXPECT_EQ(Status(&form), "Thumbnail: 500 x 60 x 16777216 - 87 KByte  (5 von 5)");
    // A click beside every cell keeps the selection.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(form.Model().Selected(), 5);
}

TEST(BrowserWindow, TheSelectedThumbnailIsScrolledIntoView)
{
    TempDir pics;
    // Twelve entries, p10 to p21; eleven Right presses step from entry 1 to entry 12, the last.
    for (int i = 0; i < 12; ++i)
        Save(pics / Numbered(10 + i), Photo(50, 40));
    TBrowserForm form(pics.path(), {});
    form.resize(200, 400); // one or two columns, about two rows visible
    form.show();
    ASSERT_TRUE(WaitForScan(form));
    QApplication::processEvents();
    auto* scroll = form.findChild<QScrollArea*>("ScrollBox1");
    QLineEdit* keys = KeyEdit(&form);
    keys->setFocus();
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(keys, Qt::Key_Right);
    ASSERT_EQ(form.Model().Selected(), 12);
    const Rect frame = CellFrame(11, Grid(&form)->Columns());
    // After selecting the last entry the scroll position must lie so that the whole of its cell
    // frame, top to bottom, is inside the viewport, and it cannot still be at 0.
    const int top = scroll->verticalScrollBar()->value();
    EXPECT_GT(top, 0);
    EXPECT_LE(top, frame.top);
    EXPECT_GE(top + scroll->viewport()->height(), frame.bottom);
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(keys, Qt::Key_Left);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 2); // the first frame's top at the top
}

// Closing while the worker is on the third file: the close waits until that
// file is done, and the cache holds exactly the two thumbnails shown.
TEST(BrowserWindow, ClosingDuringAScanStopsItAndCachesWhatIsShown)
{
    TempDir pics;
    for (int i = 0; i < 6; ++i)
        Save(pics / Numbered(i), Photo(60 + i, 40));
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    FolderScan::Hooks hooks;
    // The worker calls this hook before each file with a zero-based index; index 2 is the third
    // file, p2.bmp, and the worker sleeps here until the releaser sets release.
    hooks.fileStarting = [&](std::size_t index) {
        if (index != 2)
            return;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
    };
    // One worker thread makes the files go strictly in order, so exactly two thumbnails are shown
    // when the worker blocks on the third.
    ThreadPool pool(1);
    TBrowserForm form(pics.path(), {}, pool, hooks);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Model().Count() == 2; }, 10000));
    // The 100 ms delay lets the Ready click start first, so the close has to wait for the blocked
    // file to finish instead of finding the worker idle.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::lock_guard lock(m);
        release = true;
        cv.notify_all();
    });
    ClickButton(&form, "ReadyBtn");
    releaser.join();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Model().Busy());
    EXPECT_EQ(form.Model().Count(), 2);
    const QStringList log = form.LogLines();
    EXPECT_TRUE(log.contains("Benutzerwunsch: Breche Bearbeitung ab..."));
    EXPECT_TRUE(log.contains("Browser-Informationen geschrieben."));
    // The abort message must come directly before the cache write, so the cache is written only
    // after the scan has stopped.
    EXPECT_EQ(log.indexOf("Benutzerwunsch: Breche Bearbeitung ab..."), log.indexOf("Browser-Informationen geschrieben.") - 1);
    const auto index = CacheIndex::Load(pics.path());
    // The third file, finished after the abort, is not in the cache; only p0.bmp and p1.bmp, the
    // two shown, are.
    ASSERT_EQ(index->Entries().size(), 2u);
    EXPECT_EQ(index->Entries()[0].name, "p0.bmp");
    EXPECT_EQ(index->Entries()[1].name, "p1.bmp");
}

TEST(BrowserWindow, WithoutFolderNothingIsScanned)
{
    // An empty folder path starts no scan: the model is idle at once, the status names no picture,
    // and the log holds only its header.
    TBrowserForm form("", {});
    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(form.Model().Busy());
    EXPECT_EQ(Status(&form), "Bild: keins   ");
    EXPECT_EQ(form.LogLines(), QStringList{"Statusinformationen:"});
}

TEST(BrowserWindow, HeaderShowsWhetherTheGridHasTheKeyboard)
{
    TempDir pics;
    TBrowserForm form(pics.path(), {});
    form.show();
    // Focus changes are only reported for the active window, so the form is made active before the
    // header colour is checked.
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    auto* header = form.findChild<QLabel*>("NamePanel");
    KeyEdit(&form)->setFocus();
    QApplication::processEvents();
    // With the key edit focused the header takes the palette's Highlight colour; focus on the log
    // memo turns it to Mid.
    EXPECT_EQ(header->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Highlight));
    form.findChild<QPlainTextEdit*>("Memo1")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(header->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Mid));
    EXPECT_EQ(header->font().pixelSize(), 16);
    EXPECT_TRUE(header->font().bold());
}

TEST(BrowserWindow, KeepsTheSizesOfGridAndLogAreas)
{
    TempDir pics;
    QList<int> sizes;
    {
        TBrowserForm form(pics.path(), {});
        form.resize(700, 600);
        form.show();
        QApplication::processEvents();
        auto* splitter = form.findChild<QSplitter*>("Splitter1");
        splitter->setSizes({300, 200});
        QApplication::processEvents();
        sizes = splitter->sizes();
        // The first form is rejected and then destroyed at the end of the block; the second form,
        // built for the same folder, must come back with the same window size and splitter sizes.
        form.reject();
    }
    TBrowserForm again(pics.path(), {});
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.size(), QSize(700, 600));
    EXPECT_EQ(again.findChild<QSplitter*>("Splitter1")->sizes(), sizes);
}

namespace {

// Records the areas of the paint events a widget gets.
class PaintRecorder : public QObject {
public:
    // Records the rectangle of every paint event on the watched widget; the base filter returns
    // false, so the event still reaches the grid and is painted.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            areas.push_back(static_cast<QPaintEvent*>(event)->rect());
        return QObject::eventFilter(watched, event);
    }
    std::vector<QRect> areas;
};

} // namespace

TEST(BrowserWindow, NewThumbnailsPaintOnlyTheirOwnCells)
{
    TempDir pics;
    for (int i = 0; i < 9; ++i)
        Save(pics / Numbered(10 + i), Photo(80 + i, 60));
    std::mutex m;
    std::condition_variable cv;
    bool go = false;
    FolderScan::Hooks hooks;
    // Every file waits here, so no thumbnail arrives before the grid has been laid out and the
    // recorder installed.
    hooks.fileStarting = [&](std::size_t) { // the scan waits until the window is up
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return go; });
    };
    ThreadPool pool(1);
    TBrowserForm form(pics.path(), {}, pool, hooks);
    // 330 pixels of width give three columns, so nine entries fill three rows and a whole-grid
    // repaint would exceed one cell's height.
    form.resize(330, 560); // three columns
    form.show();
    QApplication::processEvents();
    ThumbnailGrid* grid = Grid(&form);
    ASSERT_EQ(grid->Columns(), 3);
    PaintRecorder recorder;
    grid->installEventFilter(&recorder);
    {
        std::lock_guard lock(m);
        go = true;
    }
    cv.notify_all();
    ASSERT_TRUE(WaitForScan(form));
    QApplication::processEvents();
    ASSERT_EQ(form.Model().Count(), 9);
    ASSERT_FALSE(recorder.areas.empty());
    // Each recorded paint is at most one cell high, which shows new thumbnails repaint only their
    // own cells rather than the whole grid.
    for (const QRect& area : recorder.areas)
        EXPECT_LE(area.height(), kCellHeight) << "a paint of " << area.width() << " x " << area.height();
}
