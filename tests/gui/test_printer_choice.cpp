// The printer choice of the wizard window: the dialog behind the setup
// buttons, printing to the chosen printer (the PDF printer, or a CUPS queue
// when the test runs beside a private spooler, see cups/with_test_queue.sh),
// the choice kept over a restart, and a remembered queue that is gone.
#include "platform/printer_store.h"
#include "platform/runtime_dir.h"
#include "raster/files/dibfile.h"
#include "raster/files/program_files.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/pdf_tools.h"
#include "support/pictures.h"
#include "support/recording_messages.h"
#include "wizard/image_button.h"
#include "wizard/main_form.h"
#include "platform/printer_setup_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include <unistd.h>

using namespace tapetra;
using namespace tapetra::test;

namespace {

// A wizard window on the printer the user chose last time (or the one given).
struct Wizard {
    // Without a given printer, the window picks its printer itself; the last choice is in
    // QSettings, which forgetPrinter and RememberPrinterChoice set up before the window is built.
    explicit Wizard(std::unique_ptr<QtPrinter> printer = nullptr)
    {
        SetProgramDirectory(dir.path());
        std::filesystem::copy_file(TAPETRA_START_PICTURE, dir / "poster.stb");
        WizardOptions options;
        options.printer = std::move(printer);
        window = std::make_unique<TMainForm>(std::move(options));
        window->resize(1100, 760);
        window->show();
        QApplication::processEvents();
    }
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
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
    QString edit(const char* name) const { return find<QLineEdit>(name)->text(); }

    TempDir dir;
    RecordingMessages messages;
    std::unique_ptr<TMainForm> window;
};

// Tells chooseThrough what to change in the printer dialog; an empty string or -1 leaves that
// setting as the dialog shows it.
struct DialogAction {
    std::string printer; // empty: leave as it is
    std::string paper;   // key; empty: leave
    int landscape = -1;  // -1: leave
    // true clicks OK, false Cancel.
    bool ok = true;
};

// What the dialog offered when it was shown.
struct DialogSeen {
    QStringList printers, papers;
    QString printer, paper, details;
    bool landscape = false;
};

// Clicks a setup button and drives the printer dialog that it opens.
DialogSeen chooseThrough(Wizard& w, const char* button, const DialogAction& action)
{
    // shown is set inside the dialog action, so the test can tell that the button really opened a
    // dialog.
    DialogSeen seen;
    bool shown = false;
    WhenModal([&](QWidget* dialog) {
        shown = true;
        auto* form = qobject_cast<TPrinterSetupForm*>(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Drucker einrichten");
        auto* printers = form->findChild<QComboBox*>("PrinterBox");
        auto* papers = form->findChild<QComboBox*>("PaperBox");
        ASSERT_TRUE(printers && papers);
        for (int i = 0; i < printers->count(); ++i)
            seen.printers << printers->itemText(i);
        // The current printer, paper and orientation are read before any change, so they show what
        // the dialog offered.
        seen.printer = printers->currentText();
        seen.paper = papers->currentData().toString();
        seen.landscape = form->findChild<QRadioButton*>("LandscapeRadio")->isChecked();
        // The printer is switched before the papers and details are read, so those describe the
        // printer being chosen.
        if (!action.printer.empty()) {
            const int at = printers->findText(QString::fromStdString(action.printer));
            ASSERT_GE(at, 0) << action.printer;
            printers->setCurrentIndex(at);
        }
        for (int i = 0; i < papers->count(); ++i)
            seen.papers << papers->itemData(i).toString();
        seen.details = form->findChild<QLabel*>("PrinterDetails")->text();
        if (!action.paper.empty()) {
            // Papers are found by their key in the item data, such as "A3", not by their shown
            // text.
            const int at = papers->findData(QString::fromStdString(action.paper));
            ASSERT_GE(at, 0) << action.paper;
            papers->setCurrentIndex(at);
        }
        if (action.landscape >= 0)
            form->findChild<QRadioButton*>(action.landscape ? "LandscapeRadio" : "PortraitRadio")->click();
        ClickButton(form, action.ok ? "OKBtn" : "CancelBtn");
    });
    // The action is already registered; the click blocks until the dialog is closed.
    QTest::mouseClick(w.find<ImageButton>(button), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(shown);
    return seen;
}

std::string info(const std::string& pdf)
{
    // pdfinfo runs in a TempDir of its own, and its output is returned whole for the tests to
    // search.
    TempDir tmp;
    return ToolOutput(tmp, "pdfinfo " + Q(pdf));
}

// Removes the remembered choice from the QSettings store set up in main, so the next window starts
// without one.
void forgetPrinter() { QSettings().remove("printer"); }

// TAPETRA_TEST_QUEUE is set only when the tests run beside the private spooler; each test below
// runs in one of the two setups and skips in the other.
bool besideTestQueue() { return !qEnvironmentVariableIsEmpty("TAPETRA_TEST_QUEUE"); }

} // namespace

TEST(PrinterChoice, PdfPrinterWithAnotherPaperPrintsIntoTheChosenFile)
{
    // A queue would be listed in the dialog and taken as the printer, so this test needs none.
    if (besideTestQueue())
        GTEST_SKIP() << "needs a computer without printer queues";
    REQUIRE_TOOL("pdfinfo");
    forgetPrinter();
    Wizard w;
    // Without queues the PDF printer is the printer, on A4.
    EXPECT_EQ(w.window->Printer().Choice(), (PrinterChoice{kPdfPrinterName, "A4", false}));
    EXPECT_EQ(w.text("PrinterLabel"), "Drucker: PDF-Datei, A4, Hochformat");
    EXPECT_EQ(w.window->StatusText(), "Bereit");
    PosterLayout& l = w.window->Layout();
    ASSERT_EQ(l.PagesX, 1);
    ASSERT_EQ(l.PagesY, 1); // the square start picture on an upright page

    // Switches to A3, landscape, on the same PDF printer through the first setup button.
    const DialogSeen seen = chooseThrough(w, "SetupBtn", {kPdfPrinterName, "A3", 1});
    EXPECT_EQ(seen.printers, QStringList{"PDF-Datei"});
    EXPECT_EQ(seen.printer, "PDF-Datei");
    EXPECT_EQ(seen.paper, "A4");
    EXPECT_EQ(seen.papers, (QStringList{"A5", "A4", "A3", "Letter", "Legal"}));
    EXPECT_FALSE(seen.landscape);
    EXPECT_TRUE(w.messages.shown.empty());

    // The paper texts and the size follow: A3 across at 600 dpi is 9921 x 7016 pixels.
    EXPECT_EQ(w.edit("Edit6"), "419.73 x 296.83 mm");
    // The poster width stays at 1 page; a page wider than high makes the height of a square
    // picture grow, to 2 pages down.
    EXPECT_EQ(l.BreitEd.Value(), 1.0);
    EXPECT_GT(l.HochEd.Value(), 1.0); // a square picture on a page wider than high
    EXPECT_EQ(l.PagesY, 2);
    EXPECT_EQ(w.text("PrinterLabel"), "Drucker: PDF-Datei, A3, Querformat");
    // The label on the other tab shows the same printer text.
    EXPECT_EQ(w.text("PrinterLabel_"), w.text("PrinterLabel"));

    // Printing asks for the file; cancelling prints nothing.
    std::vector<QString> suggestions;
    QString answer;
    // While answer is empty, printing asks for the file and is cancelled.
    w.window->AskPdfFileName = [&](const QString& suggested) {
        suggestions.push_back(suggested);
        return answer;
    };
    w.window->PrintBtnClick();
    ASSERT_EQ(suggestions.size(), 1u);
    // A picture without a file name makes the suggestion poster.pdf in the home folder.
    EXPECT_EQ(suggestions[0], QDir::home().filePath("poster.pdf")); // the start picture has no file name
    // Nothing was written into the program folder.
    EXPECT_TRUE(w.dir.Entries() == (std::vector<std::string>{"poster.stb"}));
    EXPECT_EQ(w.window->StatusText(), "Bereit");

    // The name with a space checks that the PDF is written under exactly the chosen name.
    answer = QString::fromStdString(w.dir / "mein poster.pdf");
    w.window->PrintBtnClick();
    const std::string pdf = info(w.dir / "mein poster.pdf");
    // Two pages, one for each of the 1 x 2 sheets.
    EXPECT_NE(pdf.find("Pages:           2\n"), std::string::npos) << pdf;
    // The pages are A3 landscape, in points as pdfinfo reports them.
    EXPECT_NE(pdf.find("Page size:       1190.52 x 841.92 pts"), std::string::npos) << pdf;
    EXPECT_EQ(w.window->StatusText(), "Poster gespeichert in " + answer);
    EXPECT_EQ(w.window->Progress(), 0);
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST(PrinterChoice, SuggestedPdfNameFollowsThePicture)
{
    if (besideTestQueue())
        GTEST_SKIP() << "needs a computer without printer queues";
    forgetPrinter();
    Wizard w;
    TempDir pics;
    ASSERT_EQ(SaveDib(MakePicture(30, 20, 24, [](int x, int) { return RGB(x, 0, 0); }), pics / "Urlaub 2024.png",
                      kFileTypePng),
              1);
    // The picture opened from a folder of its own decides the suggested PDF name.
    w.window->SelectFolder(QString::fromStdString(pics.path()));
    ASSERT_TRUE(w.window->openfilenow("Urlaub 2024.png"));
    // The suggestion is the picture's name with "-poster.pdf", in the picture's folder.
    EXPECT_EQ(w.window->SuggestedPdfPath().toStdString(), pics / "Urlaub 2024-poster.pdf");
    // A folder that cannot take the file: the home folder instead.
    std::filesystem::permissions(pics.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The check runs only if the folder really is not writable for this process.
    if (access(pics.path().c_str(), W_OK) != 0) { // root writes anywhere
        EXPECT_EQ(w.window->SuggestedPdfPath(), QDir::home().filePath("Urlaub 2024-poster.pdf"));
    }
    // Write permission is given back, so the TempDir can be removed.
    std::filesystem::permissions(pics.path(), std::filesystem::perms::owner_all);
}

TEST(PrinterChoice, CancelledDialogChangesNothing)
{
    if (besideTestQueue())
        GTEST_SKIP() << "needs a computer without printer queues";
    forgetPrinter();
    Wizard w;
    const std::string paper = w.edit("Edit6").toStdString();
    // The dialog is opened through the second setup button, changed to A5 landscape, and then
    // cancelled.
    chooseThrough(w, "SetupBtn_", {kPdfPrinterName, "A5", 1, false});
    EXPECT_EQ(w.window->Printer().Choice(), (PrinterChoice{kPdfPrinterName, "A4", false}));
    EXPECT_EQ(w.edit("Edit6").toStdString(), paper);
    // A cancelled dialog stores no choice.
    EXPECT_FALSE(RememberedPrinterChoice().has_value());
}

TEST(PrinterChoice, ChoiceAndOrientationSurviveARestart)
{
    if (besideTestQueue())
        GTEST_SKIP() << "needs a computer without printer queues";
    forgetPrinter();
    QString paperText;
    {
        Wizard w;
        // Letter upright first; the turn button then makes it landscape, so the remembered choice
        // shows that the button's turn is stored too.
        chooseThrough(w, "SetupBtn_", {kPdfPrinterName, "Letter", 0});
        w.window->HochQuerBtnClick(); // turned by the button: remembered too
        paperText = w.edit("Edit6");
        EXPECT_EQ(w.window->Printer().Choice(), (PrinterChoice{kPdfPrinterName, "Letter", true}));
    }
    // The new window reads the choice that the first one stored.
    Wizard again;
    EXPECT_EQ(again.window->Printer().Choice(), (PrinterChoice{kPdfPrinterName, "Letter", true}));
    EXPECT_EQ(again.edit("Edit6"), paperText);
    EXPECT_EQ(again.text("PrinterLabel"),
              "Drucker: PDF-Datei, " + QPageSize(QPageSize::Letter).name() + ", Querformat");
    EXPECT_EQ(again.window->StatusText(), "Bereit");
    // The window's settings file stays the poster's own 32 bytes; the printer is not in it.
    again.window->SpeedButton1Click();
    EXPECT_EQ(ReadBytes(again.dir / "options.dat").size(), 32u);
}

TEST(PrinterChoice, VanishedQueueFallsBackToThePdfPrinterWithANote)
{
    if (besideTestQueue())
        GTEST_SKIP() << "needs a computer without printer queues";
    // The remembered queue does not exist; with no queues at all, the window falls back to the PDF
    // printer but keeps the paper and the orientation.
    RememberPrinterChoice({"abgebauter-drucker", "A5", true});
    Wizard w;
    EXPECT_EQ(w.window->Printer().Choice(), (PrinterChoice{kPdfPrinterName, "A5", true}));
    EXPECT_EQ(w.window->StatusText().toStdString(),
              "Der Drucker \"abgebauter-drucker\" ist nicht mehr vorhanden; es wird in eine PDF-Datei gedruckt.");
    EXPECT_TRUE(w.messages.shown.empty());
    // The remembered queue stays remembered, in case it comes back.
    EXPECT_EQ(RememberedPrinterChoice()->printer, "abgebauter-drucker");
    // The choice is removed so it does not carry over into later tests, since all tests share one
    // settings store.
    forgetPrinter();
}

TEST(PrinterChoice, GivenPrinterIsUsedAsItIs)
{
    RememberPrinterChoice({kPdfPrinterName, "A3", true});
    // A printer given to the window overrides the remembered A3 landscape choice: it stays A5
    // upright.
    Wizard w(QtPrinter::ForPdf({}, *NamedPaper("A5", 300, 5)));
    EXPECT_EQ(w.window->Printer().Choice(), (PrinterChoice{kPdfPrinterName, "A5", false}));
    forgetPrinter();
}

// --- beside a private CUPS spooler (cups/with_test_queue.sh) --------------------------------------

namespace {

// What the spooler wrote into the queue's file once the job is out: its
// pages and whether its pages are A5 upright. The filters make PostScript
// or PDF of it.
struct Spooled {
    // -1 means the job did not come out within the wait or its page count was not found.
    int pages = -1;
    bool a5 = false;
};

Spooled spooled(const std::string& out)
{
    Spooled s;
    // Waits up to 30 seconds until lpstat -o lists no job on the queue and the output file exists
    // and is not empty.
    const bool done = QTest::qWaitFor(
        [&] {
            TempDir tmp;
            return ToolOutput(tmp, "lpstat -o " + qEnvironmentVariable("TAPETRA_TEST_QUEUE").toStdString())
                       .empty() &&
                   std::filesystem::exists(out) && std::filesystem::file_size(out) > 0;
        },
        30000);
    if (!done)
        return s;
    const std::vector<std::uint8_t> bytes = ReadBytes(out);
    const std::string text(bytes.begin(), bytes.end());
    // A file starting with "%PDF" is read through pdfinfo; any other file is read as PostScript.
    if (text.rfind("%PDF", 0) == 0) {
        const std::string i = info(out);
        if (const auto at = i.find("Pages:"); at != std::string::npos)
            s.pages = std::stoi(i.substr(at + 6));
        s.a5 = i.find("pts (A5)") != std::string::npos;
        return s;
    }
    // PostScript: "%%Pages: (atend)" first, the number at the end.
    for (auto at = text.find("\n%%Pages: "); at != std::string::npos; at = text.find("\n%%Pages: ", at + 1))
        if (std::isdigit(static_cast<unsigned char>(text[at + 10])))
            s.pages = std::stoi(text.substr(at + 10));
    s.a5 = text.find("%%HiResBoundingBox: 0 0 421.00 595.00") != std::string::npos;
    return s;
}

} // namespace

TEST(PrinterChoiceCups, PosterGoesThroughTheChosenQueue)
{
    if (!besideTestQueue())
        GTEST_SKIP() << "runs beside a private CUPS spooler (ctest printer_choice_through_cups)";
    const std::string queue = qEnvironmentVariable("TAPETRA_TEST_QUEUE").toStdString();
    const std::string out = qEnvironmentVariable("TAPETRA_TEST_QUEUE_OUT").toStdString();
    // The old output is removed first, so spooled waits for this job's file and not for an earlier
    // one.
    std::filesystem::remove(out);
    // The PDF printer is remembered, so the window starts on it even though a queue exists.
    RememberPrinterChoice({kPdfPrinterName, "A4", false});
    Wizard w;
    ASSERT_TRUE(w.window->Printer().IsPdfPrinter());
    const QString a4 = w.edit("Edit6");
    const DialogSeen seen = chooseThrough(w, "SetupBtn", {queue, "A5", 0});
    // The dialog lists the queue before the PDF printer.
    EXPECT_EQ(seen.printers, (QStringList{QString::fromStdString(queue), "PDF-Datei"}));
    EXPECT_TRUE(seen.papers.contains("A5") && seen.papers.contains("Letter")) << seen.papers.join(",").toStdString();
    EXPECT_FALSE(seen.details.isEmpty());
    EXPECT_FALSE(w.window->Printer().IsPdfPrinter());
    EXPECT_EQ(w.window->Printer().Printer().printerName().toStdString(), queue);
    EXPECT_EQ(w.text("PrinterLabel"), QString::fromStdString("Drucker: " + queue + ", A5, Hochformat"));
    EXPECT_NE(w.edit("Edit6"), a4); // the paper texts follow

    PosterLayout& l = w.window->Layout();
    // A poster 2 pages wide needs at least 2 x 2 sheets; the sheet count is what the queue's job
    // has to hold.
    l.BreitEd.SetValue(2);
    const int sheets = l.PagesX * l.PagesY;
    ASSERT_GE(sheets, 4);
    bool asked = false;
    // The file question is recorded, so the test can tell that printing to a queue does not ask
    // it.
    w.window->AskPdfFileName = [&](const QString&) {
        asked = true;
        return QString();
    };
    w.window->PrintBtnClick();
    EXPECT_FALSE(asked); // a queue needs no file name
    EXPECT_TRUE(w.messages.shown.empty());
    EXPECT_EQ(w.window->StatusText(),
              QString("Poster an den Drucker \"%1\" gesendet (%2 Seiten)").arg(QString::fromStdString(queue)).arg(sheets));
    const Spooled job = spooled(out);
    EXPECT_EQ(job.pages, sheets);
    EXPECT_TRUE(job.a5);
}

TEST(PrinterChoiceCups, QueueSurvivesARestartAndFallsBackToTheDefaultQueueWhenGone)
{
    if (!besideTestQueue())
        GTEST_SKIP() << "runs beside a private CUPS spooler (ctest printer_choice_through_cups)";
    const std::string queue = qEnvironmentVariable("TAPETRA_TEST_QUEUE").toStdString();
    forgetPrinter();
    {
        // With nothing remembered, the window takes the default queue, which is the test queue in
        // this setup.
        Wizard w; // the first start takes the default queue
        EXPECT_EQ(w.window->Printer().Choice().printer, queue);
        chooseThrough(w, "SetupBtn_", {queue, "Letter", 1});
    }
    {
        Wizard again;
        EXPECT_EQ(again.window->Printer().Choice(), (PrinterChoice{queue, "Letter", true}));
        EXPECT_EQ(again.window->StatusText(), "Bereit");
    }
    // A queue that is gone falls back to the default queue and keeps A5 upright.
    RememberPrinterChoice({"abgebauter-drucker", "A5", false});
    Wizard fallback;
    EXPECT_EQ(fallback.window->Printer().Choice(), (PrinterChoice{queue, "A5", false}));
    EXPECT_EQ(fallback.window->StatusText().toStdString(),
              "Der Drucker \"abgebauter-drucker\" ist nicht mehr vorhanden; es wird der Standarddrucker \"" + queue +
                  "\" verwendet.");
    // The choice is removed so it does not carry over into later tests.
    forgetPrinter();
}

TEST(PrinterChoiceCups, QueueRemovedWhileTheDialogIsOpenLeavesThePrinterAsItWas)
{
    if (!besideTestQueue())
        GTEST_SKIP() << "runs beside a private CUPS spooler (ctest printer_choice_through_cups)";
    const std::string queue = qEnvironmentVariable("TAPETRA_TEST_QUEUE").toStdString();
    const std::string out = qEnvironmentVariable("TAPETRA_TEST_QUEUE_OUT").toStdString();
    RememberPrinterChoice({kPdfPrinterName, "A4", false});
    Wizard w;
    const QString paper = w.edit("Edit6");
    bool removed = false;
    // The queue is chosen in the dialog and then deleted with lpadmin before OK, so OK applies a
    // printer that no longer exists.
    WhenModal([&](QWidget* dialog) {
        auto* printers = dialog->findChild<QComboBox*>("PrinterBox");
        printers->setCurrentIndex(printers->findText(QString::fromStdString(queue)));
        removed = Shell("lpadmin -x " + Q(queue)) == 0;
        ClickButton(dialog, "OKBtn");
    });
    // SetupBtnClick is called directly and does not return until the dialog is closed.
    w.window->SetupBtnClick();
    ASSERT_TRUE(removed);
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Der Drucker \"" + queue + "\" ist nicht mehr vorhanden.");
    // The printer, paper texts and stored choice stay as they were before the dialog.
    EXPECT_EQ(w.window->Printer().Choice(), (PrinterChoice{kPdfPrinterName, "A4", false}));
    EXPECT_EQ(w.edit("Edit6"), paper);
    EXPECT_EQ(RememberedPrinterChoice()->printer, kPdfPrinterName);
    // The queue back for whatever runs next beside this spooler.
    EXPECT_EQ(Shell("lpadmin -p " + Q(queue) + " -E -v " + Q("file://" + out) +
                    " -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd && lpadmin -d " + Q(queue)),
              0);
    forgetPrinter();
}

int main(int argc, char** argv)
{
    // Unless a platform is already set, Qt draws offscreen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Alone, the tests see no printer queue at all, whatever this computer has.
    if (qEnvironmentVariableIsEmpty("TAPETRA_TEST_QUEUE"))
        qputenv("CUPS_SERVER", "/nonexistent/tapetra-test-cups.sock");
    // static keeps the config folder for the whole run, so QSettings writes under this TempDir and
    // not into the user's settings.
    static TempDir config;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config / "xdg"));
    EnsureRuntimeDir();
    QApplication app(argc, argv);
    // QSettings() with no arguments, as in forgetPrinter, uses the organisation name set here, so
    // the tests and the window share one store.
    QApplication::setOrganizationName("TapetraPrinterTest");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
