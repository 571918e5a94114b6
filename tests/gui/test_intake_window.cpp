// The tab "Motiv laden" and the loader driven through the wizard window.
#include "intake_wizard.h"

#include "raster/files/dibfile.h"
#include "support/emf_writer.h"
#include "support/modal.h"
#include "support/pdf_files.h"
#include "support/pictures.h"
#include "wizard/fit_picture_box.h"
#include "wizard/pdf_out_form.h"
#include "wizard/render_size_form.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// Returns the temporary folder, or a subfolder of it, with exactly one trailing "/". That is the
// form SelectedFolder and the favourites use, so for sub "Urlaub" the result is the path of d /
// "Urlaub" followed by "/".
std::string folderOf(const TempDir& d, const std::string& sub = {})
{
    return (sub.empty() ? d.path() : d / sub) + "/";
}

// SaveDib must report 1 for the given file type, otherwise the assertion fails with the path in
// its message.
void writePicture(const std::string& path, const TDib& dib, int type)
{
    ASSERT_EQ(SaveDib(dib, path, type), 1) << path;
}

// Writes the drawing's bytes to the file unchanged, so the vector loader sees exactly what
// EmfWriter produced.
void writeEmf(const std::string& path, const std::vector<std::uint8_t>& bytes) { WriteBytes(path, bytes); }

// 800 x 600 pixels: a red rectangle over the left half, a blue ellipse in the right half.
std::vector<std::uint8_t> twoShapes()
{
    // Bounds 0..799 by 0..599 inclusive give the 800 x 600 size the import dialog proposes.
    // Colours are in 0x00BBGGRR order, so 0x0000FF is red and 0xFF0000 blue. The rectangle spans x
    // 0..400 and the ellipse x 400..800, so at a 400 x 300 render they cover x 0..200 and
    // 200..400.
    return EmfWriter(0, 0, 799, 599)
        .NullPen(1)
        .Brush(2, 0x0000FF) // red (0x00BBGGRR)
        .Rectangle(0, 0, 400, 600)
        .Brush(3, 0xFF0000) // blue
        .Ellipse(400, 0, 800, 600)
        .Finish();
}

// True when each of the red, green and blue channels lies within the tolerance of the target. For
// example, R 240, G 10, B 5 counts as red at the default 24, since 15, 10 and 5 are all at most
// 24. The tolerance absorbs JPEG and edge deviations.
bool near(std::uint32_t colour, int r, int g, int b, int tolerance = 24)
{
    return std::abs(static_cast<int>(GetRValue(colour)) - r) <= tolerance &&
           std::abs(static_cast<int>(GetGValue(colour)) - g) <= tolerance &&
           std::abs(static_cast<int>(GetBValue(colour)) - b) <= tolerance;
}

} // namespace

// Checks that a fresh window opens in its program folder and already shows a 2000-pixel start
// picture. Yet no favourite exists, the box is empty, no folders.dat was written and no message
// appeared: loading the start picture does not record its folder.
TEST(LoadTab, StartsInTheProgramFolderWithoutRecordingTheStartPicture)
{
    IntakeWizard w;
    EXPECT_EQ(w.window->SelectedFolder(), folderOf(w.dir));
    auto* tree = w.find<QTreeView>("JamShellTree1");
    // The tree's path has no trailing separator, so both sides go through QDir::absolutePath
    // before they are compared.
    EXPECT_EQ(QDir(qobject_cast<QFileSystemModel*>(tree->model())->filePath(tree->currentIndex())).absolutePath(),
              QDir(QString::fromStdString(w.dir.path())).absolutePath());
    EXPECT_TRUE(w.Listed([](const QStringList& n) { return n.contains("poster.stb"); }).contains("poster.stb"));
    EXPECT_EQ(w.text("Breit"), "2000 Pixels");
    EXPECT_TRUE(w.window->Favourites().Entries().empty());
    EXPECT_TRUE(w.find<QListWidget>("PrefListBox")->count() == 0);
    EXPECT_FALSE(std::filesystem::exists(w.dir / "folders.dat"));
    EXPECT_TRUE(w.messages.shown.empty());
}

// The folder mixes letter cases, a file without a dot, a PDF, a drawing and a subfolder, so every
// filter entry has something to include or leave out.
TEST(LoadTab, TypeFilterChoosesWhatTheListShows)
{
    IntakeWizard w;
    TempDir pics;
    const TDib pic = PositionPicture(8, 8);
    writePicture(pics / "a.bmp", pic, kFileTypeBmp);
    writePicture(pics / "B.PNG", pic, kFileTypePng);
    writePicture(pics / "c.Jpg", pic, kFileTypeJpg);
    WriteText(pics / "notes.txt", "text");
    WriteText(pics / "README", "text");
    WriteText(pics / "plan.pdf", "%PDF");
    WriteBytes(pics / "d.EMF", twoShapes());
    std::filesystem::create_directory(pics / "sub");
    w.window->SelectFolder(QString::fromStdString(pics.path()));

    auto* combo = w.find<QComboBox>("FilterComboBox1");
    // Seventeen entries, in the same order as FileFilterEntries, so an index here is an index into
    // that table.
    ASSERT_EQ(combo->count(), 17);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->itemText(0), "Alle Grafiken");
    EXPECT_EQ(combo->itemText(16), "Alle Dateien (*.*)");
    EXPECT_EQ(combo->toolTip(), QString::fromUtf8("Hier können Sie die angezeigten Dateitypen wählen"));

    // Expected order is byte order after "..": capitals sort before lower case ("B.PNG" and
    // "README" before "a.bmp"), and the folder "sub" sorts among the files by name.
    const QStringList everything{"..", "B.PNG", "README", "a.bmp", "c.Jpg", "d.EMF", "notes.txt", "plan.pdf", "sub"};
    // Until the user picks an entry the list shows every file.
    EXPECT_EQ(w.Listed([&](const QStringList& n) { return n == everything; }), everything);

    // The folders ".." and "sub" appear under every entry, so a filter only ever hides files.
    // Entry 12 (TIF) matches no file and leaves just the two folders. Entry 0 matches "c.Jpg" and
    // "d.EMF" regardless of case, but not "notes.txt" or "README".
    const struct {
        int entry;
        QStringList shown;
    } cases[] = {
        {0, {"..", "B.PNG", "a.bmp", "c.Jpg", "d.EMF", "plan.pdf", "sub"}}, // any letter case
        {13, {"..", "B.PNG", "sub"}},
        {6, {"..", "c.Jpg", "sub"}},
        {14, {"..", "d.EMF", "sub"}},
        {15, {"..", "plan.pdf", "sub"}},
        {12, {"..", "sub"}},
        {16, everything}, // "*.*": every file, also one without a dot
    };
    for (const auto& c : cases) {
        // As a click on an entry of the open box does it.
        combo->setCurrentIndex(c.entry);
        // setCurrentIndex does not emit activated, which Qt raises only for a user's choice, so
        // the test emits it by hand to reach the window's filter handler.
        emit combo->activated(c.entry);
        EXPECT_EQ(w.Listed([&](const QStringList& n) { return n == c.shown; }), c.shown) << c.entry;
    }
}

// Each file is opened in turn in the same window, alternating between double click and Enter. Each
// time the size, the colour count and the layout width must match, and the poster width must go
// back to one sheet.
TEST(LoadTab, PicturesOfSeveralFormatsLoadByDoubleClickOrEnter)
{
    IntakeWizard w;
    TempDir pics;
    struct Case {
        std::string file;
        int width, height;
        std::string colours;
        bool enter;
    };
    // The colour text follows the bit depth: 24 bits give 16777216, 8 bits give 256, 4 bits give
    // 16 and 1 bit gives 2. "ohne_endung" is PNG data under a name without an extension, which
    // LoaderForName sends to the raster decoder.
    std::vector<Case> cases = {
        {"foto.JPG", 1024, 768, "16777216", false},
        {"karte.bmp", 33, 17, "256", true},
        {"strich.bmp", 40, 9, "2", false},
        {"vier.bmp", 12, 30, "16", true},
        {"bild.png", 70, 50, "16777216", false},
        {"anim.gif", 21, 13, "256", true},
        {"ohne_endung", 5, 6, "16777216", false}, // no extension: the raster decoder
    };
    writePicture(pics / "foto.JPG", PositionPicture(1024, 768), kFileTypeJpg);
    // The third argument of MakePicture is the bit depth that the case's colour count expects: 8
    // for 256, 1 for 2, 4 for 16. Each lambda yields the pixel value for x and y.
    writePicture(pics / "karte.bmp", MakePicture(33, 17, 8, [](int x, int y) { return (x * 7 + y) % 256; }),
                 kFileTypeBmp);
    writePicture(pics / "strich.bmp", MakePicture(40, 9, 1, [](int x, int) { return x % 2; }), kFileTypeBmp);
    writePicture(pics / "vier.bmp", MakePicture(12, 30, 4, [](int x, int y) { return (x + y) % 16; }), kFileTypeBmp);
    writePicture(pics / "bild.png", PositionPicture(70, 50), kFileTypePng);
    writePicture(pics / "anim.gif", MakePicture(21, 13, 8, [](int x, int) { return x; }), kFileTypeGif);
    writePicture(pics / "ohne_endung", PositionPicture(5, 6), kFileTypePng);
    // One written by another program.
    if (HaveTool("convert")) {
        // The external convert tool writes a 31 x 19 gradient, and its error output is discarded.
        // The case is added only when the tool exists, so the loop covers it only then.
        ASSERT_EQ(Shell("convert -size 31x19 gradient:red-blue " + Q(pics / "fremd.tga") + " 2>/dev/null"), 0);
        cases.push_back({"fremd.tga", 31, 19, "16777216", false});
    }
    w.window->SelectFolder(QString::fromStdString(pics.path()));
    for (const Case& c : cases) {
        const QString name = QString::fromStdString(c.file);
        ASSERT_TRUE(c.enter ? w.PressEnter(name) : w.DoubleClick(name)) << c.file;
        EXPECT_EQ(w.text("Breit"), QString("%1 Pixels").arg(c.width)) << c.file;
        EXPECT_EQ(w.text("Hoch"), QString("%1 Pixels").arg(c.height)) << c.file;
        EXPECT_EQ(w.text("Tief"), QString::fromStdString(c.colours)) << c.file;
        EXPECT_EQ(w.window->Layout().ImgW(), c.width);
        // Poster width back to one sheet for every new picture.
        EXPECT_EQ(w.window->Layout().BreitEd.Value(), 1.0);
    }
    EXPECT_TRUE(w.messages.shown.empty());
    // Seven or eight loads from one folder leave a single favourite, because adding an entry that
    // is already listed moves it to the top instead of doubling it.
    EXPECT_EQ(w.window->Favourites().Entries(), std::vector<std::string>{folderOf(pics)});
}

// Double click and Enter both open a folder, and the tree's current item follows the list. ".."
// leads back to the parent. The tree path lacks the trailing "/", so one is appended before the
// comparison.
TEST(LoadTab, DoubleClickOnAFolderOpensItAndTheTreeFollows)
{
    IntakeWizard w;
    TempDir pics;
    std::filesystem::create_directories(pics / "Urlaub/Strand");
    writePicture(pics / "Urlaub/Strand/meer.png", PositionPicture(9, 4), kFileTypePng);
    w.window->SelectFolder(QString::fromStdString(pics.path()));
    ASSERT_TRUE(w.DoubleClick("Urlaub"));
    EXPECT_EQ(w.window->SelectedFolder(), folderOf(pics, "Urlaub"));
    ASSERT_TRUE(w.PressEnter("Strand"));
    EXPECT_EQ(w.window->SelectedFolder(), folderOf(pics, "Urlaub/Strand"));
    auto* tree = w.find<QTreeView>("JamShellTree1");
    EXPECT_EQ(qobject_cast<QFileSystemModel*>(tree->model())->filePath(tree->currentIndex()).toStdString() + "/",
              folderOf(pics, "Urlaub/Strand"));
    ASSERT_TRUE(w.DoubleClick("meer.png"));
    EXPECT_EQ(w.text("Breit"), "9 Pixels");
    ASSERT_TRUE(w.DoubleClick(".."));
    EXPECT_EQ(w.window->SelectedFolder(), folderOf(pics, "Urlaub"));
}

TEST(LoadTab, FailedLoadKeepsPictureFactsAndFavouritesWithItsBox)
{
    IntakeWizard w;
    TempDir pics;
    writePicture(pics / "gut.png", PositionPicture(64, 32), kFileTypePng);
    WriteText(pics / "kaputt.png", "this is no picture at all");
    WriteBytes(pics / "kaputt.emf", {1, 2, 3, 4, 5, 6, 7, 8});
    w.window->SelectFolder(QString::fromStdString(pics.path()));
    ASSERT_TRUE(w.DoubleClick("gut.png"));
    // The favourites file holds the folder followed by CRLF, the line end PrefFolders writes.
    const std::string favourites = FileText(w.dir / "folders.dat");
    ASSERT_EQ(favourites, folderOf(pics) + "\r\n");

    // The two loaders report differently. The raster one puts the library's error text under a
    // caption naming the file. The vector one shows the caption sentence itself as the text, under
    // the caption "Fehler". Both use no icon and only an OK button.
    const struct {
        const char* file;
        std::string text, caption;
    } cases[] = {
        // The library's own text under the general caption.
        {"kaputt.png", "Unbekanntes Dateiformat", "Fehler: Die Datei kaputt.png konnte nicht geladen werden!"},
        {"kaputt.emf", "Fehler: Die Datei kaputt.emf konnte nicht geladen werden!", "Fehler"},
    };
    for (const auto& c : cases) {
        w.messages.shown.clear();
        ASSERT_TRUE(w.DoubleClick(c.file));
        ASSERT_EQ(w.messages.shown.size(), 1u) << c.file;
        EXPECT_EQ(w.messages.shown[0].text, c.text);
        EXPECT_EQ(w.messages.shown[0].caption, c.caption);
        EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::None);
        EXPECT_EQ(w.messages.shown[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(w.text("Breit"), "64 Pixels");
        EXPECT_EQ(w.text("Hoch"), "32 Pixels");
        EXPECT_EQ(w.window->Layout().ImgW(), 64);
        EXPECT_EQ(FileText(w.dir / "folders.dat"), favourites);
    }
    // A file that went away after the list showed it.
    w.messages.shown.clear();
    // openfilenow is called directly with a name that is not in the folder. It returns false and
    // shows "Datei nicht gefunden" under the usual caption, and it adds no favourite.
    EXPECT_FALSE(w.window->openfilenow("weg.png"));
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Datei nicht gefunden");
    EXPECT_EQ(w.messages.shown[0].caption, "Fehler: Die Datei weg.png konnte nicht geladen werden!");
    EXPECT_EQ(w.window->Favourites().Entries().size(), 1u);
}

// Loads from A, B, then A again give [A, B]: A moves up rather than repeating. "Ferien" and
// "ferien" are compared exactly, so they become two entries, the later one first. The file and the
// list box must show the same order.
TEST(LoadTab, FavouritesMoveToTheTopAndLetterCaseMakesANewOne)
{
    IntakeWizard w;
    TempDir pics;
    for (const char* sub : {"A", "B", "Ferien", "ferien"}) {
        std::filesystem::create_directory(pics / sub);
        writePicture(pics / (std::string(sub) + "/p.png"), PositionPicture(3, 3), kFileTypePng);
    }
    auto load = [&](const char* sub) {
        w.window->SelectFolder(QString::fromStdString(pics / sub));
        ASSERT_TRUE(w.DoubleClick("p.png")) << sub;
    };
    load("A");
    load("B");
    load("A");
    const std::string a = folderOf(pics, "A"), b = folderOf(pics, "B");
    EXPECT_EQ(w.window->Favourites().Entries(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(FileText(w.dir / "folders.dat"), a + "\r\n" + b + "\r\n");
    load("Ferien");
    load("ferien");
    const std::string f1 = folderOf(pics, "Ferien"), f2 = folderOf(pics, "ferien");
    EXPECT_EQ(w.window->Favourites().Entries(), (std::vector<std::string>{f2, f1, a, b}));
    EXPECT_EQ(FileText(w.dir / "folders.dat"), f2 + "\r\n" + f1 + "\r\n" + a + "\r\n" + b + "\r\n");
    auto* box = w.find<QListWidget>("PrefListBox");
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->item(0)->text().toStdString(), f2);
    EXPECT_EQ(box->item(3)->text().toStdString(), b);

    // A double click or Enter on a favourite opens its folder.
    box->setCurrentRow(3);
    const QRect at = box->visualItemRect(box->item(3));
    // A plain click comes first, as a user's double click begins with one. The double click on row
    // 3 must then open folder B and list its p.png.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(w.window->SelectedFolder(), b);
    EXPECT_TRUE(w.Item("p.png").isValid());
    box->setCurrentRow(2);
    box->setFocus();
    // Enter on the current row, with focus on the box, opens that favourite's folder just as a
    // double click does.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(w.window->SelectedFolder(), a);
}

// The first window's program folder receives a favourites file written by hand. A second main
// window created in the same program folder must read it at construction, keeping the file's
// order. A later window, whose folders.dat is a folder, must load a picture without any message.
TEST(LoadTab, FavouritesComeFromTheFileAtStartAndAWriteFailureIsSilent)
{
    TempDir pics;
    writePicture(pics / "p.png", PositionPicture(3, 3), kFileTypePng);
    {
        IntakeWizard first;
        WriteText(first.dir / "folders.dat", "/eins/\r\n/zwei/\r\n");
        // A second window in the same program folder reads them at start.
        WizardOptions options;
        // The second window gets a printer that writes PDF on A4, so no real printer is needed to
        // construct it.
        options.printer = QtPrinter::ForPdf({}, *NamedPaper("A4", 300, 5));
        TMainForm second(std::move(options));
        EXPECT_EQ(second.Favourites().Entries(), (std::vector<std::string>{"/eins/", "/zwei/"}));
        auto* box = second.findChild<QListWidget*>("PrefListBox");
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->count(), 2);
        EXPECT_EQ(box->item(0)->text(), "/eins/");
    }
    IntakeWizard w;
    // A folder in place of the file makes Save fail, as in the rules test. The in-memory list and
    // the box still gain the entry, and no message is shown.
    std::filesystem::create_directory(w.dir / "folders.dat"); // cannot be written
    w.window->SelectFolder(QString::fromStdString(pics.path()));
    ASSERT_TRUE(w.DoubleClick("p.png"));
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(w.window->Favourites().Entries(), std::vector<std::string>{folderOf(pics)});
    EXPECT_EQ(w.find<QListWidget>("PrefListBox")->count(), 1);
}

// The start picture is given as a relative path, so the working folder is switched to the
// temporary one before the window is created.
TEST(LoadTab, CommandLinePictureOpensWithItsFolderSelected)
{
    TempDir cwd;
    std::filesystem::create_directories(cwd / "some");
    writePicture(cwd / "some/picture.jpg", PositionPicture(120, 80), kFileTypeJpg);
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(cwd.path())));
    {
        IntakeWizard w("./some/picture.jpg", false);
        // Restoring the old working folder right after construction shows that the relative path
        // was resolved by then, and that nothing later depends on the working folder.
        QDir::setCurrent(previous); // the path was taken in before; the window needs no working folder
        // Before show the window still holds its 2000-pixel start picture. The command-line
        // picture appears only after show and the event loop has run.
        EXPECT_EQ(w.text("Breit"), "2000 Pixels");
        w.window->show();
        QApplication::processEvents();
        EXPECT_EQ(w.text("Breit"), "120 Pixels");
        EXPECT_EQ(w.text("Hoch"), "80 Pixels");
        // Canonical resolves symbolic links in the temporary path, so it is compared with the
        // absolute folder the window reports.
        const std::string folder = std::filesystem::canonical(cwd / "some").string() + "/";
        EXPECT_EQ(w.window->SelectedFolder(), folder);
        auto* tree = w.find<QTreeView>("JamShellTree1");
        EXPECT_EQ(qobject_cast<QFileSystemModel*>(tree->model())->filePath(tree->currentIndex()).toStdString() + "/",
                  folder);
        EXPECT_TRUE(w.Item("picture.jpg").isValid());
        // Unlike the built-in start picture, a picture named on the command line records its
        // folder as a favourite.
        EXPECT_EQ(w.window->Favourites().Entries(), std::vector<std::string>{folder});
        EXPECT_TRUE(w.messages.shown.empty());
    }
    QDir::setCurrent(previous);
}

// Forty folders "ordner100".."ordner139" sort before "zz", and 120 notes
// "notiz100.txt".."notiz219.txt" sort before "zz-foto.png". That places both targets beyond the
// first screen of their views.
TEST(LoadTab, CommandLinePictureIsShownInTheTreeAndMarkedInTheList)
{
    // The folder sits below many others and the file below many files, so
    // that neither shows unless the views scroll to them.
    TempDir root;
    for (int i = 0; i < 40; ++i)
        std::filesystem::create_directories(root / ("ordner" + std::to_string(100 + i)));
    const std::string folder = root / "zz/bilder";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 120; ++i)
        WriteText(folder + "/notiz" + std::to_string(100 + i) + ".txt", "x");
    writePicture(folder + "/zz-foto.png", PositionPicture(30, 20), kFileTypePng);

    IntakeWizard w(QString::fromStdString(folder + "/zz-foto.png"));
    auto* tree = w.find<QTreeView>("JamShellTree1");
    auto* treeModel = qobject_cast<QFileSystemModel*>(tree->model());
    QListView* list = w.list();
    // QRect::contains with a rectangle requires full containment, so an item counts as in view
    // only if it is wholly inside the viewport.
    const auto inView = [](QAbstractItemView* view, const QModelIndex& index) {
        return index.isValid() && view->viewport()->rect().contains(view->visualRect(index));
    };
    // Both models read their folders in the background; the views follow.
    const bool shown = QTest::qWaitFor(
        [&] {
            const QModelIndex current = tree->currentIndex();
            const QModelIndex file = list->currentIndex();
            return treeModel->filePath(current).toStdString() == folder && inView(tree, current) &&
                   w.listModel()->fileName(file) == "zz-foto.png" && inView(list, file) &&
                   list->selectionModel()->isSelected(file);
        },
        10000);
    EXPECT_TRUE(shown) << "tree at " << treeModel->filePath(tree->currentIndex()).toStdString()
                       << (inView(tree, tree->currentIndex()) ? " (in view)" : " (out of view)") << ", list at "
                       << w.listModel()->fileName(list->currentIndex()).toStdString()
                       << (inView(list, list->currentIndex()) ? " (in view)" : " (out of view)");
    EXPECT_EQ(w.text("Breit"), "30 Pixels");
    // Still so once every folder is read and sorted.
    QTest::qWait(300);
    EXPECT_TRUE(inView(tree, tree->currentIndex()));
    EXPECT_TRUE(inView(list, list->currentIndex()));
    EXPECT_EQ(w.listModel()->fileName(list->currentIndex()), "zz-foto.png");
}

// poster.stb exists in the program folder, as the first test shows. A load that fell back to the
// bare name would therefore succeed wrongly. Exactly one error naming poster.stb and no favourite
// are expected.
TEST(LoadTab, CommandLineFileInAMissingFolderIsNotTakenFromTheProgramFolder)
{
    // The start picture's name in a folder that does not exist: the loader
    // must not find the program folder's file instead.
    IntakeWizard w("/no/such/folder/poster.stb", false);
    w.window->show();
    QApplication::processEvents();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].caption, "Fehler: Die Datei poster.stb konnte nicht geladen werden!");
    EXPECT_TRUE(w.window->Favourites().Entries().empty());
}

// A 400 x 100 red picture is wider than the box's shape. It must fill the full width at width *
// 100 / 400 rows, with at least four free rows below it, so that a pixel under the drawing can be
// checked.
TEST(LoadTab, PreviewShowsThePictureFittedFromTheTopLeftCorner)
{
    IntakeWizard w;
    TempDir pics;
    writePicture(pics / "breit.png", MakePicture(400, 100, 24, [](int, int) { return RGB(255, 0, 0); }),
                 kFileTypePng);
    w.window->SelectFolder(QString::fromStdString(pics.path()));
    ASSERT_TRUE(w.DoubleClick("breit.png"));
    auto* box = w.find<FitPictureBox>("DibPrevPaint");
    QApplication::processEvents();
    const QSize drawn = box->DrawnSize();
    ASSERT_EQ(drawn.width(), box->width()); // wider than the box: full width
    EXPECT_EQ(drawn.height(), box->width() * 100 / 400);
    ASSERT_LT(drawn.height() + 4, box->height());
    const QImage shot = box->grab().toImage();
    // Red at the top-left corner and near the bottom-right of the drawn area, and a different
    // colour two rows below it, show the picture is drawn from the top and not centred.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(box->width() - 3, drawn.height() - 2), QColor(255, 0, 0));
    EXPECT_NE(shot.pixelColor(2, drawn.height() + 2), QColor(255, 0, 0));
}

// What the size and depth buttons do is tested in test_picture_size_buttons.cpp.
TEST(LoadTab, ButtonsCarryTheirTexts)
{
    IntakeWizard w;
    EXPECT_EQ(w.find<QPushButton>("GroesseBtn")->text(), QString::fromUtf8("Größe..."));
    EXPECT_EQ(w.find<QPushButton>("FarbenBtn")->text(), "Farben...");
    EXPECT_EQ(w.find<QPushButton>("BrowseBtn")->text(), "Alle Bilder sichten...");
}

// WhenModal is set up before the double click because the dialog blocks until closed. The callback
// checks and drives it, then presses OK.
TEST(VectorImport, DialogCouplesTheSizeAndOkRendersTheDrawing)
{
    IntakeWizard w;
    TempDir pics;
    writeEmf(pics / "form.EMF", twoShapes());
    w.window->SelectFolder(QString::fromStdString(pics.path()));
    bool seen = false;
    WhenModal([&](QWidget* dialog) {
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), "Import einer Vektorgrafik");
        auto* breit = dialog->findChild<QSpinBox*>("BreitEdit");
        auto* hoch = dialog->findChild<QSpinBox*>("HochEdit");
        ASSERT_TRUE(breit && hoch);
        EXPECT_EQ(breit->value(), 800);
        EXPECT_EQ(hoch->value(), 600);
        EXPECT_EQ(breit->maximum(), 32767);
        EXPECT_EQ(breit->minimum(), 1);
        breit->selectAll();
        // After selectAll, typing replaces the value. Each keystroke (4, 40, 400) couples the
        // height, ending at 400 * 600 / 800 = 300.
        QTest::keyClicks(breit, "400");
        EXPECT_EQ(hoch->value(), 300);
        ClickButton(dialog, "SpeedButton1"); // "Größer": 440 x 330
        EXPECT_EQ(breit->value(), 440);
        EXPECT_EQ(hoch->value(), 330);
        // 440 / 1.1 comes out just under 400, so truncation gives 399. The height follows at
        // trunc(399 * 600 / 800) = 299, which is then overwritten by typing 300.
        ClickButton(dialog, "SpeedButton2"); // "Kleiner": trunc(440 / 1.1) = 399 (a hair below 400)
        EXPECT_EQ(breit->value(), 399);
        hoch->selectAll();
        QTest::keyClicks(hoch, "300");
        // 300 * 800 / 600 = 400, so the width follows the typed height back up.
        EXPECT_EQ(breit->value(), 400);
        ClickButton(dialog, "OKBtn");
    });
    ASSERT_TRUE(w.DoubleClick("form.EMF"));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(w.text("Breit"), "400 Pixels");
    EXPECT_EQ(w.text("Hoch"), "300 Pixels");
    EXPECT_EQ(w.text("Tief"), "16777216");
    const TDib& pic = w.window->Layout().Picture;
    // At 400 x 300 the rectangle covers x 0..200 and the ellipse x 200..400 with centre 300,150.
    // Points 396,3 and 212,296 lie in corners of the ellipse's box, outside the ellipse, where the
    // background is white.
    EXPECT_TRUE(near(getpixel(pic, 50, 150), 255, 0, 0));   // rectangle
    EXPECT_TRUE(near(getpixel(pic, 190, 20), 255, 0, 0));
    EXPECT_TRUE(near(getpixel(pic, 300, 150), 0, 0, 255));  // ellipse centre
    EXPECT_TRUE(near(getpixel(pic, 396, 3), 255, 255, 255)); // outside the ellipse: the white background
    EXPECT_TRUE(near(getpixel(pic, 212, 296), 255, 255, 255));
    EXPECT_EQ(w.window->Favourites().Entries(), std::vector<std::string>{folderOf(pics)});
}

// After Cancel the window keeps the same pixel buffer and its 2000-pixel facts. No favourite is
// added, no favourites file is created and no message is shown.
TEST(VectorImport, CancelChangesNothing)
{
    IntakeWizard w;
    TempDir pics;
    writeEmf(pics / "form.emf", twoShapes());
    w.window->SelectFolder(QString::fromStdString(pics.path()));
    const TDib before = w.window->Layout().Picture;
    WhenModal([](QWidget* dialog) { ClickButton(dialog, "CancelBtn"); });
    ASSERT_TRUE(w.DoubleClick("form.emf"));
    EXPECT_EQ(w.window->Layout().Picture.Bits, before.Bits);
    EXPECT_EQ(w.text("Breit"), "2000 Pixels");
    EXPECT_TRUE(w.window->Favourites().Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(w.dir / "folders.dat"));
    EXPECT_TRUE(w.messages.shown.empty());
}

// Pages are given in points, 72 per inch: 288 x 144 is 4 x 2 inches, which at 150 DPI gives 600 x
// 300. The second page, 216 x 360, gives 450 x 750. Splitting writes one numbered JPEG per page
// next to the document and loads none of them.
TEST(PdfPages, EveryPageBecomesAJpegAtTheChosenResolution)
{
    IntakeWizard w;
    TempDir pics;
    // 4 x 2 and 3 x 5 inches: at 150 DPI 600 x 300 and 450 x 750 pixels.
    ASSERT_TRUE(WritePdf(pics / "Heft.PDF", {{288, 144, QColor(255, 0, 0)}, {216, 360, QColor(0, 0, 255)}}));
    // An existing 1.jpg must be overwritten by the first page rather than block the split.
    WriteText(pics / "1.jpg", "an old file of that name"); // replaced
    w.window->SelectFolder(QString::fromStdString(pics.path()));
    const TDib before = w.window->Layout().Picture;
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "PDF Datei in je ein Bilder pro Seite  zerlegen");
        auto* dpi = dialog->findChild<QSpinBox*>("DPIED");
        ASSERT_NE(dpi, nullptr);
        // The dialog starts at 300 DPI, within a 10..10000 range that steps by 50. The test sets
        // it to 150 before pressing OK.
        EXPECT_EQ(dpi->value(), 300);
        EXPECT_EQ(dpi->minimum(), 10);
        EXPECT_EQ(dpi->maximum(), 10000);
        EXPECT_EQ(dpi->singleStep(), 50);
        dpi->setValue(150);
        ClickButton(dialog, "OKBtn");
    });
    ASSERT_TRUE(w.DoubleClick("Heft.PDF"));
    EXPECT_TRUE(w.messages.shown.empty());
    // Nothing is loaded: the user picks a page.
    EXPECT_EQ(w.window->Layout().Picture.Bits, before.Bits);
    EXPECT_TRUE(w.window->Favourites().Entries().empty());
    const struct {
        const char* file;
        int width, height, r, g, b;
    } pages[] = {{"1.jpg", 600, 300, 255, 0, 0}, {"2.jpg", 450, 750, 0, 0, 255}};
    for (const auto& p : pages) {
        TDib page;
        OpenDib(page, pics / p.file, kFileTypeAuto);
        ASSERT_NE(page.Bits, nullptr) << p.file << ": " << DibErrorText(page);
        EXPECT_EQ(DibWidth(page), p.width) << p.file;
        EXPECT_EQ(DibHeight(page), p.height) << p.file;
        // The centre and the bottom-left pixel both carry the page colour, showing the page is
        // rendered over its full area at the expected size.
        EXPECT_TRUE(near(getpixel(page, p.width / 2, p.height / 2), p.r, p.g, p.b)) << p.file;
        EXPECT_TRUE(near(getpixel(page, 0, p.height - 1), p.r, p.g, p.b)) << p.file;
    }
    EXPECT_FALSE(std::filesystem::exists(pics / "3.jpg"));
    // Only the pages and the document are in the folder: no temporary files stay.
    EXPECT_EQ(pics.Entries(), (std::vector<std::string>{"1.jpg", "2.jpg", "Heft.PDF"}));

    // The user picks page 2 in the list.
    ASSERT_TRUE(w.DoubleClick("2.jpg"));
    EXPECT_EQ(w.text("Breit"), "450 Pixels");
    EXPECT_EQ(w.text("Hoch"), "750 Pixels");

    // The dialog keeps the last value; cancel writes nothing.
    const auto page1 = ReadBytes(pics / "1.jpg");
    int shownDpi = 0;
    // On reopening, the dialog must show the 150 chosen last. Changing it to 72 and cancelling
    // must leave 1.jpg byte for byte unchanged.
    WhenModal([&](QWidget* dialog) {
        shownDpi = dialog->findChild<QSpinBox*>("DPIED")->value();
        dialog->findChild<QSpinBox*>("DPIED")->setValue(72);
        ClickButton(dialog, "CancelBtn");
    });
    ASSERT_TRUE(w.DoubleClick("Heft.PDF"));
    EXPECT_EQ(shownDpi, 150);
    EXPECT_EQ(ReadBytes(pics / "1.jpg"), page1);
}

// Each document gets its own DPI before OK, since the dialog keeps the last value. A locked, a
// broken and a too large document must each give one error message. The message mentions the
// password, the damage or a smaller resolution, and its caption says the file could not be split.
TEST(PdfPages, LockedBrokenOrTooLargeDocumentsGetAMessage)
{
    IntakeWizard w;
    TempDir pics;
    WriteText(pics / "geheim.pdf", HandWrittenPdf(true));
    WriteText(pics / "kaputt.pdf", "%PDF-1.4\nnothing else");
    ASSERT_TRUE(WritePdf(pics / "riesig.pdf", {{288, 144, QColor(0, 255, 0)}}));
    w.window->SelectFolder(QString::fromStdString(pics.path()));
    const struct {
        const char* file;
        int dpi;
        const char* part;
    } cases[] = {
        {"geheim.pdf", 100, "Kennwort"},
        {"kaputt.pdf", 100, "beschädigt"},
        {"riesig.pdf", 10000, "kleinere Auflösung"}, // 4 inches at 10000 DPI: 40000 pixels
    };
    for (const auto& c : cases) {
        w.messages.shown.clear();
        WhenModal([&](QWidget* dialog) {
            dialog->findChild<QSpinBox*>("DPIED")->setValue(c.dpi);
            ClickButton(dialog, "OKBtn");
        });
        ASSERT_TRUE(w.DoubleClick(c.file));
        ASSERT_EQ(w.messages.shown.size(), 1u) << c.file;
        EXPECT_NE(w.messages.shown[0].text.find(c.part), std::string::npos) << w.messages.shown[0].text;
        EXPECT_EQ(w.messages.shown[0].caption,
                  std::string("Fehler: Die Datei ") + c.file + " konnte nicht zerlegt werden!");
        EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Error);
    }
    // None of the failures leaves a page file behind, and the progress display is back at 0.
    EXPECT_FALSE(std::filesystem::exists(pics / "1.jpg"));
    EXPECT_EQ(w.window->Progress(), 0);
}

// AskSaveFileName is replaced so that no file dialog opens. It returns the chosen path and the
// filter entry, and each written file is checked by its leading bytes and read back at the start
// picture's 2000-pixel width.
TEST(SaveAs, NameWithoutExtensionGetsTheFilterEntrysOne)
{
    IntakeWizard w;
    TempDir out;
    auto* menu = w.window->menuBar()->findChild<QMenu*>("DateiMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "&Datei");
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* save = menu->actions()[0];
    EXPECT_EQ(save->text(), "&Speichern unter...");
    EXPECT_EQ(save->statusTip(), "Bild in einer Datei speichern");

    const struct {
        std::string name;
        int entry;
        std::string written;
        std::vector<std::uint8_t> magic;
    } cases[] = {
        {"bild", 6, "bild.jpg", {0xFF, 0xD8}},
        {"bild", 1, "bild.bmp", {'B', 'M'}},
        {"bild", 13, "bild.png", {0x89, 'P', 'N', 'G'}},
        {"eigen.gif", 1, "eigen.gif", {'B', 'M'}}, // own extension kept; the entry's format written
    };
    for (const auto& c : cases) {
        w.window->AskSaveFileName = [&] { return std::pair<QString, int>{QString::fromStdString(out / c.name), c.entry}; };
        save->trigger();
        const auto bytes = ReadBytes(out / c.written);
        ASSERT_GE(bytes.size(), c.magic.size()) << c.written;
        EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), bytes.begin())) << c.written;
        TDib back;
        OpenDib(back, out / c.written, kFileTypeAuto);
        EXPECT_EQ(DibWidth(back), 2000) << c.written;
    }
    EXPECT_TRUE(w.messages.shown.empty());

    // Saving into a folder that does not exist says so.
    w.window->AskSaveFileName = [&] { return std::pair<QString, int>{QString::fromStdString(out / "fehlt/bild"), 13}; };
    save->trigger();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].caption, "Fehler: Die Datei bild.png konnte nicht gespeichert werden!");
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Error);
    EXPECT_FALSE(w.messages.shown[0].text.empty());

    // Cancelling the dialog does nothing.
    w.messages.shown.clear();
    // An empty path with entry 0 is how a cancelled dialog looks, and the save then does nothing
    // and shows nothing.
    w.window->AskSaveFileName = [] { return std::pair<QString, int>{}; };
    save->trigger();
    EXPECT_TRUE(w.messages.shown.empty());
}
