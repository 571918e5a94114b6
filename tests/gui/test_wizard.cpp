// The wizard window driven as a user would, on Qt's offscreen platform.
#include "platform/runtime_dir.h"
#include "poster/preview.h"
#include "raster/files/dibfile.h"
#include "raster/files/program_files.h"
#include "support/files.h"
#include "support/pictures.h"
#include "support/recording_messages.h"
#include "wizard/image_button.h"
#include "wizard/main_form.h"
#include "wizard/preview_boxes.h"
#include "wizard/progress_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// A wizard whose program folder is a fresh temporary folder (with the start
// picture copied in when asked), printing to PDF.
struct Wizard {
    // dir is built before the body runs, so it already exists when it becomes the program folder.
    // Printing goes to PDF, and AskPdfFileName always answers with dir/out.pdf, so printing never
    // waits for a file name.
    explicit Wizard(bool withStartPicture = true, QString commandLine = {})
    {
        SetProgramDirectory(dir.path());
        if (withStartPicture)
            std::filesystem::copy_file(TAPETRA_START_PICTURE, dir / "poster.stb");
        WizardOptions options;
        options.printer = QtPrinter::ForPdf({}, *NamedPaper("A4", 300, 5));
        options.commandLineFile = std::move(commandLine);
        window = std::make_unique<TMainForm>(std::move(options));
        window->AskPdfFileName = [this](const QString&) { return QString::fromStdString(dir / "out.pdf"); };
        window->resize(1100, 760);
    }
    // The Ok answer is queued before the window is destroyed, so the quit question asked while it
    // closes is answered. The reset also destroys the window while messages and dir still exist.
    ~Wizard()
    {
        messages.answers.push_back(MsgAnswer::Ok); // let it close without asking again
        window.reset();
    }
    template <typename T>
    T* find(const char* name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    TempDir dir;
    RecordingMessages messages;
    std::unique_ptr<TMainForm> window;
};

std::string FileText(const std::string& path)
{
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Runs pdfinfo and reads the number after "Pages:". It returns −1 when that line is absent, for
// instance when pdfinfo is missing or the file is no PDF.
int PdfPages(const std::string& pdf)
{
    TempDir tmp;
    Shell("pdfinfo " + Q(pdf) + " > " + Q(tmp / "info.txt") + " 2>/dev/null");
    const auto bytes = ReadBytes(tmp / "info.txt");
    const std::string info(bytes.begin(), bytes.end());
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

} // namespace

TEST(Wizard, StartsWithItsTabsThePictureAndTheDefaults)
{
    Wizard w;
    EXPECT_EQ(w.window->windowTitle(), "Tapetra 5.0");
    // The caption order fixes the tab indices the other tests use: 4 is the size tab and 5 is
    // printing.
    QTabWidget* tabs = w.window->PageControl2();
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    EXPECT_EQ(captions, (QStringList{"Motiv laden", "Scannen", "Retuschieren", "Einstellungen", QString::fromUtf8("Größe"),
                                     "Drucken", QString::fromUtf8("Paßbilder")}));
    // The start picture is 2000 x 2000 pixels at 24 bits, so the colour count is 2^24.
    EXPECT_EQ(w.find<QLabel>("Breit")->text(), "2000 Pixels");
    EXPECT_EQ(w.find<QLabel>("Hoch")->text(), "2000 Pixels");
    EXPECT_EQ(w.find<QLabel>("Tief")->text(), "16777216");
    EXPECT_TRUE(w.find<QCheckBox>("KlrandCheck")->isChecked());
    EXPECT_FALSE(w.find<QCheckBox>("DoppeltCheck")->isChecked());
    EXPECT_TRUE(w.find<QRadioButton>("ZeilenWeiseCheck")->isChecked());
    EXPECT_TRUE(w.find<QRadioButton>("RenderPrinterCheck")->isChecked());
    EXPECT_EQ(w.find<QDoubleSpinBox>("BreitEd")->value(), 1.0);
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST(Wizard, MissingStartPictureLeavesTheWhitePictureWithTheLoadersMessage)
{
    // Without poster.stb the window keeps a 320-pixel white picture and shows exactly one loader
    // error.
    Wizard w(false);
    EXPECT_EQ(w.find<QLabel>("Breit")->text(), "320 Pixels");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Datei nicht gefunden");
    EXPECT_EQ(w.messages.shown[0].caption, "Fehler: Die Datei poster.stb konnte nicht geladen werden!");
}

TEST(Wizard, TypingASizeUpdatesTheOtherFields)
{
    Wizard w;
    w.window->show();
    w.window->PageControl2()->setCurrentIndex(4);
    auto* width = w.find<QDoubleSpinBox>("BreitEd");
    width->selectAll();
    // Typing 3 over the selected text sets the width to 3 sheets. Every other field is then
    // checked against Layout(), so the widgets and the model agree.
    QTest::keyClicks(width, "3");
    EXPECT_EQ(w.window->Layout().BreitEd.Value(), 3);
    EXPECT_EQ(w.window->Layout().PagesX, 3);
    const double height = w.find<QDoubleSpinBox>("HochEd")->value();
    EXPECT_DOUBLE_EQ(height, w.window->Layout().SheetsH);
    EXPECT_GT(height, 1.5);
    const QString bar = w.find<QLabel>("MMBar")->text();
    EXPECT_TRUE(bar.startsWith(QString::fromUtf8("Größe ca: "))) << bar.toStdString();
    EXPECT_EQ(bar, QString::fromStdString(w.window->Layout().MMBar.Text()));
    // The bar must have changed from the start-up value.
    EXPECT_NE(bar, QString::fromUtf8("Größe ca: 200 mm x 200 mm"));
    EXPECT_EQ(w.find<QDoubleSpinBox>("BreitmmED")->value(), w.window->Layout().BreitmmED.Value());
    // Whole sheets: the step becomes 1 and IncEd is disabled.
    w.find<QCheckBox>("UseAllCheck")->click();
    EXPECT_FALSE(w.find<QDoubleSpinBox>("IncEd")->isEnabled());
    EXPECT_EQ(width->singleStep(), 1.0);
}

TEST(Wizard, ClickedOffSheetIsLeftOutOfThePrintJob)
{
    Wizard w;
    w.window->show();
    w.window->PageControl2()->setCurrentIndex(4);
    QApplication::processEvents();
    PosterLayout& l = w.window->Layout();
    // The start picture is square, so 2 sheets across also gives 2 down.
    l.BreitEd.SetValue(2); // 2 x 2 sheets of the square start picture
    ASSERT_EQ(l.PagesX * l.PagesY, 4);
    auto* preview = w.find<VorschauBox>("VorschauBox");
    const auto cells = ComputePreviewCells(MakePosterPlan(l), PreviewBoxOf(l));
    ASSERT_TRUE(cells);
    const Rect cell = PreviewCellFrame(MakePosterPlan(l), *cells, 1, 0);
    // Clicks 5 pixels inside the frame of sheet (1, 0) in the preview, which marks that sheet as
    // skipped.
    QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(cell.left + 5, cell.top + 5));
    EXPECT_TRUE(l.IsSkipped(1, 0));
    w.find<QRadioButton>("RadioButton4")->click();
    EXPECT_TRUE(l.LeaveOutSkipped());
    w.window->PrintBtnClick();
    // Four sheets minus the skipped one leave 3 PDF pages. Progress is back at 0 once printing is
    // done.
    EXPECT_EQ(PdfPages(w.dir / "out.pdf"), 3);
    EXPECT_EQ(w.window->Progress(), 0);
}

TEST(Wizard, SettingsButtonsSaveLoadAndResetWithTheirMessages)
{
    Wizard w;
    w.find<QCheckBox>("DoppeltCheck")->click();
    w.find<QPushButton>("SpeedButton1")->click();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown.back().text, "Einstellungen wurden gespeichert!");
    // The saved options file is 32 bytes long.
    EXPECT_EQ(ReadBytes(w.dir / "options.dat").size(), 32u);
    // SpeedButton3 resets to defaults and SpeedButton2 loads, so the saved DoppeltCheck comes back
    // only on load.
    w.find<QPushButton>("SpeedButton3")->click();
    EXPECT_EQ(w.messages.shown.back().text, "Einstellungen wurden auf die Voreinstellungen zurückgesetzt!");
    EXPECT_FALSE(w.find<QCheckBox>("DoppeltCheck")->isChecked());
    w.find<QPushButton>("SpeedButton2")->click();
    EXPECT_EQ(w.messages.shown.back().text, "Einstellungen wurden geladen!");
    EXPECT_TRUE(w.find<QCheckBox>("DoppeltCheck")->isChecked());
}

TEST(Wizard, StoredSettingsApplySilentlyAtStart)
{
    // keep outlives the first wizard, so the saved options.dat survives that wizard's temporary
    // folder.
    TempDir keep;
    {
        Wizard w;
        w.find<QCheckBox>("ZentrCheck")->click();
        w.find<QPushButton>("SpeedButton1")->click();
        std::filesystem::copy_file(w.dir / "options.dat", keep / "options.dat");
    }
    SetProgramDirectory(keep.path());
    RecordingMessages messages;
    WizardOptions options;
    options.printer = QtPrinter::ForPdf({}, *NamedPaper("A4", 300, 5));
    std::filesystem::copy_file(TAPETRA_START_PICTURE, keep / "poster.stb");
    // messages is declared before window, so it is still there when window is destroyed at the end
    // of the test.
    TMainForm window(std::move(options));
    EXPECT_TRUE(window.Layout().ZentrCheck.Checked());
    EXPECT_TRUE(messages.shown.empty());
    window.SpeedButton3Click();
    EXPECT_FALSE(window.Layout().ZentrCheck.Checked());
    // Answers the quit question asked when window is destroyed at the end of scope.
    messages.answers.push_back(MsgAnswer::Ok);
}

TEST(Wizard, QuitAsksAndCancelKeepsTheWindow)
{
    Wizard w;
    w.window->show();
    w.messages.answers.push_back(MsgAnswer::Cancel);
    // Cancel refuses the close event, so close() returns false and the window stays visible.
    EXPECT_FALSE(w.window->close());
    EXPECT_TRUE(w.window->isVisible());
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Hiermit beenden Sie Tapetra");
    EXPECT_EQ(w.messages.shown[0].caption, "Programm beenden");
    EXPECT_EQ(w.messages.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(w.messages.shown[0].icon, MsgIcon::Information);
    w.messages.answers.push_back(MsgAnswer::Ok);
    EXPECT_TRUE(w.window->close());
}

TEST(Wizard, ImageButtonPressedThenDraggedOffDoesNotClick)
{
    Wizard w;
    w.window->show();
    auto* quit = w.find<ImageButton>("EndeBtn");
    QTest::mousePress(quit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(quit->Pressed());
    EXPECT_TRUE(quit->ShowsPressedImage());
    // A move with the left button held, 20 pixels left of the button, so outside it.
    QMouseEvent away(QEvent::MouseMove, QPointF(-20, 5), quit->mapToGlobal(QPointF(-20, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(quit, &away);
    EXPECT_FALSE(quit->ShowsPressedImage());
    // Released outside the button, so there is no click.
    QTest::mouseRelease(quit, Qt::LeftButton, {}, QPoint(-20, 5));
    EXPECT_FALSE(quit->Pressed());
    EXPECT_TRUE(w.messages.shown.empty()); // no click, so no quit question
    EXPECT_TRUE(w.window->isVisible());
    // A real click asks.
    w.messages.answers.push_back(MsgAnswer::Cancel);
    // A press and release inside the button clicks it, which asks the quit question once; the
    // Cancel answer keeps the window.
    QTest::mouseClick(quit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.messages.shown.size(), 1u);
}

TEST(Wizard, CommandLinePictureOpensOnceOnFirstShowing)
{
    TempDir pics;
    const std::string file = pics / "picture.png";
    ASSERT_EQ(SaveDib(MakePicture(64, 48, 24, [](int x, int y) { return RGB(x, y, 0); }), file, kFileTypePng), 1);
    Wizard w(true, QString::fromStdString(file));
    // The command-line file is opened only when the window is first shown, not when it is built.
    EXPECT_EQ(w.find<QLabel>("Breit")->text(), "2000 Pixels"); // not before the window shows
    w.window->show();
    EXPECT_EQ(w.find<QLabel>("Breit")->text(), "64 Pixels");
    std::filesystem::remove(file);
    w.window->hide();
    // The file is gone, so a second attempt to open it would show an error; no messages means no
    // second attempt.
    w.window->show(); // a second showing does not open it again (it would fail now)
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(w.find<QLabel>("Hoch")->text(), "48 Pixels");
}

TEST(Wizard, DragScrollingAddsTheWholeDistanceFromThePressPointAgain)
{
    Wizard w;
    w.window->show();
    w.window->PageControl2()->setCurrentIndex(5);
    w.window->Layout().BreitEd.SetValue(4); // a poster much larger than the view
    QApplication::processEvents();
    auto* box = w.find<PrintPaintBox>("PrintPaintBox");
    auto* scroll = w.find<QScrollArea>("PrintScrollBox");
    scroll->horizontalScrollBar()->setValue(100);
    // Pressed at x = 300 with the scroll bar already at 100.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(300, 300));
    auto move = [&](QPoint to) {
        QMouseEvent e(QEvent::MouseMove, QPointF(to), box->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    };
    // Each move adds its whole distance from the press point to the current value, so the offsets
    // add up. 300 − 290 = 10 takes 100 to 110, then 20 takes 110 to 130, then −100 takes 130 to
    // 30, and −700 is clamped at 0.
    move({290, 300});
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 110);
    move({280, 300}); // 20 from the press point, added to 110
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 130);
    move({400, 300}); // back past the start: not below 0
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 30);
    move({1000, 300});
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(1000, 300));
    move({0, 300}); // released: no more scrolling
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
    // The rating text shown must match the layout's own.
    EXPECT_EQ(w.find<QLabel>("WertungMemo")->text().toStdString(), w.window->Layout().WertungMemo());
}

TEST(Wizard, HelpButtonSaysWhereTheHelpPageIsWhenNoViewerOpensIt)
{
    // Stand-ins for xdg-open in a folder of their own on the search path.
    TempDir bin;
    const std::string marker = bin / "opened.txt";
    // Each case sets up a fake xdg-open, or none, and a help page, or none, then checks what was
    // opened and what the user was told.
    const struct {
        const char* what;
        const char* opener; // script body; nullptr: there is no xdg-open at all
        bool page;          // the help page is there
        bool told;          // the user is told where the page is
    } cases[] = {
        {"a viewer opens it", "echo \"$1\" > " "OPENED" "\nexit 0", true, false},
        {"no program for HTML pages", "echo \"$1\" > " "OPENED" "\nexit 3", true, true},
        {"no xdg-open", nullptr, true, true},
        {"no help page", "echo \"$1\" > " "OPENED" "\nexit 0", false, true},
    };
    const QByteArray path = qgetenv("PATH");
    for (const auto& c : cases) {
        Wizard w;
        const std::string page = w.dir / "poster.html";
        if (c.page)
            WriteText(page, "<html></html>");
        std::filesystem::remove(bin / "xdg-open");
        std::filesystem::remove(marker);
        if (c.opener) {
            std::string script = std::string("#!/bin/sh\n") + c.opener + "\n";
            // Puts the quoted marker path into the script. Each fake viewer writes its first
            // argument, the page path, into the marker file and exits with the given code.
            script.replace(script.find("OPENED"), 6, Q(marker));
            WriteText(bin / "xdg-open", script);
            std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        }
        // PATH is narrowed to the fake's folder and the system folders for the click only, then
        // restored.
        qputenv("PATH", QByteArray::fromStdString(bin.path() + ":/usr/bin:/bin"));
        QTest::mouseClick(w.find<ImageButton>("HilfeBtn"), Qt::LeftButton, {}, QPoint(5, 5));
        // Done when the opener has run, or the user was told.
        (void)QTest::qWaitFor([&] { return !w.messages.shown.empty() || std::filesystem::exists(marker); }, 10000);
        QTest::qWait(100); // an exit code still on its way
        qputenv("PATH", path);
        if (!c.page) {
            EXPECT_FALSE(std::filesystem::exists(marker)) << c.what; // nothing to open
        } else if (c.opener) {
            // The opener got the full path of the help page.
            EXPECT_EQ(FileText(marker), page + "\n") << c.what;
        }
        if (!c.told) {
            EXPECT_TRUE(w.messages.shown.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(w.messages.shown.size(), 1u) << c.what;
        EXPECT_EQ(w.messages.shown[0].caption, "Hilfe") << c.what;
        // The message names the page path on a line of its own.
        EXPECT_NE(w.messages.shown[0].text.find("\n" + page), std::string::npos)
            << c.what << ": " << w.messages.shown[0].text;
    }
}

TEST(Wizard, ProgressPanelRepaintsWhenTheValueFalls)
{
    ProgressPanel panel;
    panel.resize(200, 20);
    // At 50 % of 200 pixels the navy bar ends at 100, so x = 90 is filled and x = 110 is not.
    panel.SetProSatus(50);
    EXPECT_EQ(panel.Percent(), 50);
    const QImage half = panel.grab().toImage();
    EXPECT_EQ(half.pixelColor(90, 10), QColor(0, 0, 128));
    EXPECT_NE(half.pixelColor(110, 10), QColor(0, 0, 128));
    panel.SetProSatus(10);
    const QImage low = panel.grab().toImage();
    // After falling to 10 % (20 pixels), x = 90 must be repainted unfilled, while x = 10 stays
    // filled.
    EXPECT_NE(low.pixelColor(90, 10), QColor(0, 0, 128));
    EXPECT_EQ(low.pixelColor(10, 10), QColor(0, 0, 128));
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Points the configuration folder at a fixed folder under /tmp, so the tests do not write into
    // the user's own configuration.
    qputenv("XDG_CONFIG_HOME", QByteArray("/tmp/tapetra-gui-test-config"));
    tapetra::EnsureRuntimeDir();
    QApplication app(argc, argv);
    // Qt uses the organisation name to locate its default settings, so this name keeps them
    // separate as well.
    QApplication::setOrganizationName("TapetraTest");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
