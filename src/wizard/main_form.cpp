/*
 * Builds and drives the wizard's main window. The constructor creates the printer, the poster
 * layout built on it and the passport sheet built on the layout's picture, then the tabs, bottom
 * bar, menu and status bar. FormCreate then wires the layout's and the sheet's change hooks to the
 * views and loads the start picture and the stored settings. Later changes come back through those
 * hooks: a poster change reaches posterChanged, which resizes the preview and refreshes the print
 * views. Resizes of the window, of a watched scroll viewport or a tab switch make the layout
 * recompute its client size. The file dialogs sit behind replaceable function members, and the
 * destructor clears every hook before the layout and sheet are destroyed.
 */
#include "main_form.h"

#include "image_button.h"
#include "keep_in_view.h"
#include "pass_paint_box.h"
#include "pdf_out_form.h"
#include "preview_boxes.h"
#include "progress_panel.h"
#include "render_size_form.h"
#include "tab_page.h"

#include "platform/printer_setup_form.h"
#include "platform/scan_device_search.h"
#include "platform/viewer.h"
#include "poster/passport_sheet.h"
#include "poster/pdf_printer.h"
#include "poster/print_job.h"
#include "poster/printer_choice.h"
#include "poster/sheet_export.h"
#include "raster/files/dibfile.h"
#include "raster/files/program_files.h"
#include "raster/picture/rastra.h"
#include "raster/base/user_messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <cstring>

void tapetraInitWizardResources();

namespace tapetra {

namespace {

constexpr int kStatusTextWidth = 250;

// The printer given, or the one the user chose last time.
RestoredPrinter startPrinter(std::unique_ptr<QtPrinter> given)
{
    if (given)
        return {std::move(given), {}};
    return RestorePrinter();
}

} // namespace

// Delegates so that the printer is settled once, before the members that are built on it.
TMainForm::TMainForm(WizardOptions options)
    : TMainForm(std::move(options.commandLineFile), startPrinter(std::move(options.printer)))
{
}

// Members are initialised in their header order, printer_, layout_, passport_: the layout is built
// on the printer and the passport sheet on the layout's picture, so that order must hold. An empty
// name stays empty, and showEvent reads that as no file to open.
TMainForm::TMainForm(const QString& commandLineFile, RestoredPrinter printer)
    : printer_(std::move(printer.printer)),
      layout_(std::make_unique<PosterLayout>(*printer_)),
      passport_(std::make_unique<PassportSheet>(layout_->Picture)),
      // Taken as the program found it, relative to the folder it was started in.
      commandLineFile_(commandLineFile.isEmpty() ? QString() : QFileInfo(commandLineFile).absoluteFilePath())
{
    // Runs before any ImageButton or message box loads one of the :/wizard images.
    tapetraInitWizardResources();
    setWindowTitle(kProductTitle);
    // The three dialogs are function members so they can be replaced; an empty string from any of
    // them means cancelled, and the callers then stop.
    AskPdfFileName = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, QString::fromUtf8("Poster als PDF speichern"), suggested,
                                            "PDF-Dateien (*.pdf)");
    };
    AskPassPdfFileName = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, QString::fromUtf8("Passbilder als PDF speichern"), suggested,
                                            "PDF-Dateien (*.pdf)");
    };
    AskSheetFileName = [this] {
        return QFileDialog::getSaveFileName(this, QString::fromUtf8("Bild Speichern"), {}, "BMP-Dateien (*.bmp)");
    };
    // The dialogs are windows of their own, as the application creates them
    // after the main window; they are not children of it.
    renderSizeForm_ = std::make_unique<TRenderSizeForm>();
    pdfOutForm_ = std::make_unique<TPDFOutForm>();
    // The tabs come first because buildBottomBar places tabs_ into the central column above the
    // bar.
    buildTabs();
    buildBottomBar();
    buildFileMenu();
    // statusText_ must exist before the first ShowStatus, which measures the text with this
    // label's font and margin.
    statusText_ = new QLabel;
    statusText_->setObjectName("StatusText");
    statusText_->setFixedWidth(kStatusTextWidth);
    ShowStatus("Bereit");
    progress_ = new ProgressPanel;
    statusBar()->setObjectName("StatusBar1");
    statusBar()->addWidget(statusText_);
    // Stretch 1 gives the progress panel all the width left over; the text panel keeps its fixed
    // width.
    statusBar()->addWidget(progress_, 1);
    // This default size only lasts when closeEvent has never stored a geometry.
    resize(1100, 760);
    const QByteArray geometry = QSettings().value("wizard/geometry").toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    // FormCreate runs after every tab exists, so its hooks and PictureChanged find the views;
    // showPrinter then fills every label in printerLabels_.
    FormCreate();
    showPrinter();
    // A non-empty note from restoring the printer replaces the "Bereit" text.
    if (!printer.note.empty())
        ShowStatus(QString::fromStdString(printer.note));
}

TMainForm::~TMainForm()
{
    // The views hold hooks into the layout; they go before it does.
    layout_->OnPreviewChanged = nullptr;
    layout_->OnPageViewChanged = nullptr;
    passport_->OnPreviewChanged = nullptr;
    passport_->OnQualityChanged = nullptr;
    // The folder models and the tree's selection outlive this part of the
    // window while its children go; their signals must not reach it then.
    if (treeModel_)
        treeModel_->disconnect(this);
    if (shellTree_ && shellTree_->selectionModel())
        shellTree_->selectionModel()->disconnect(this);
}

void TMainForm::FormCreate()
{
    PosterLayout& l = *layout_;
    (void)ProgramDirectory();
    (void)QRandomGenerator::global()->generate();
    SetJPEG2000Qual(1000);
    // From here on, each poster change runs posterChanged, and each page-view change repaints
    // pageBox_ once it exists.
    l.OnPreviewChanged = [this] { posterChanged(); };
    l.OnPageViewChanged = [this] {
        if (pageBox_)
            pageBox_->Refresh();
    };
    passport_->OnPreviewChanged = [this] {
        if (passBox_)
            passBox_->SyncSize();
    };
    // The print tab's page view follows the passport quality as well.
    passport_->OnQualityChanged = [this] { layout_->thepageedChange(); };
    // White 320 x 200 start picture, paper texts, options and geometry.
    l.StartUp();
    // Inclusive corners: 0..319 by 0..199 covers the whole 320 x 200 start picture.
    crop_ = {0, 0, 319, 199};
    // The layout learns its client size before any picture is loaded.
    FormSizeChanged();
    SelectFolder(QString::fromStdString(ProgramDirectory()));
    // The start picture, the favourites, then the stored settings over the factory defaults.
    startPictureMode_ = true;
    openfilenow("poster.stb");
    startPictureMode_ = false;
    readPrefFolders();
    // The returned record is kept as the factory defaults that SpeedButton3Click restores; the
    // stored settings are applied over them.
    factoryDefaults_ = ApplyStoredSettingsAtStart(l, ProgramFileForReading(kOptionsFile));
    // The quality field starts at the primary screen's logical horizontal DPI; without a screen it
    // keeps the value the settings gave it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        l.QualiED.SetValue(screen->logicalDotsPerInchX());
    // Runs last, so the size labels and every view show whatever picture the loads above left.
    PictureChanged();
}

std::string TMainForm::OptionsPath() const { return ProgramFileForWriting(kOptionsFile); }

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // started_ makes the command-line file open only on the first show, not on any later show
    // event.
    if (started_)
        return;
    started_ = true;
    if (!commandLineFile_.isEmpty()) {
        // The file's folder goes into the tree; the loader takes it from there.
        const QFileInfo file(commandLineFile_);
        // The folder is selected first because openfilenow loads its name from the folder selected
        // in the tree.
        SelectFolder(file.absolutePath());
        openfilenow(file.fileName());
        selectFileInList(file.absoluteFilePath());
    }
}

void TMainForm::selectFileInList(const QString& path)
{
    // The list reads its folder in the background and sorts it then; the
    // file stays marked and in view meanwhile.
    const QModelIndex index = listModel_->index(path);
    // The index is invalid when the list model does not know the path yet; nothing is marked then.
    if (!index.isValid())
        return;
    shellList_->setCurrentIndex(index);
    keepList_->Follow(index);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Only an OK closes the window; the geometry is stored only then, so a cancelled close leaves
    // the stored geometry as it was.
    if (ShowMessage("Hiermit beenden Sie Tapetra", "Programm beenden", MsgIcon::Information, MsgButtons::OkCancel) !=
        MsgAnswer::Ok) {
        event->ignore();
        return;
    }
    QSettings().setValue("wizard/geometry", saveGeometry());
    event->accept();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormSizeChanged();
    refreshPrintViews();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The scroll viewports can change size while the main window does not, for instance when a
    // scroll bar appears, so their resizes are watched too.
    if (event->type() == QEvent::Resize &&
        ((previewScroll_ && watched == previewScroll_->viewport()) || (passScroll_ && watched == passScroll_->viewport())))
        FormSizeChanged();
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormSizeChanged()
{
    // The layout is given the preview viewport's size in pixels; the passport sizing runs whether
    // or not the preview exists yet.
    if (previewScroll_) {
        const QSize client = previewScroll_->viewport()->size();
        layout_->FormSizeChanged(client.width(), client.height());
    }
    passportSizeChanged();
}

void TMainForm::posterChanged()
{
    if (preview_)
        preview_->SyncSize();
    if (passBox_)
        passBox_->update();
    refreshPrintViews();
}

void TMainForm::refreshPrintViews()
{
    // Refreshing the print box also returns the text that wertungMemo_ shows, so both widgets are
    // needed.
    if (printBox_ && wertungMemo_)
        wertungMemo_->setText(QString::fromStdString(printBox_->Refresh()));
    // The overview is fitted to the scroll area's outer size.
    if (overPaint_ && overScroll_)
        overPaint_->Fit(overScroll_->size());
    if (pageBox_)
        pageBox_->Refresh();
}

void TMainForm::SetProSatus(int percent) { progress_->SetProSatus(percent); }
int TMainForm::Progress() const { return progress_->Percent(); }

void TMainForm::ShowStatus(const QString& text)
{
    statusLine_ = text;
    // With a margin of 0, room is 250 - 0 - 6 = 244 pixels; a longer line loses its middle to an
    // ellipsis, while the tooltip and StatusText keep it whole.
    const int room = kStatusTextWidth - 2 * statusText_->margin() - 6;
    statusText_->setText(statusText_->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    statusText_->setToolTip(text);
}

void TMainForm::showPrinter()
{
    const QString summary = PrinterSummary(*printer_);
    for (QLabel* label : printerLabels_)
        label->setText(summary);
}

void TMainForm::PictureChanged()
{
    const TDib& pic = layout_->Picture;
    if (breit_) {
        breit_->setText(QString("%1 Pixels").arg(DibWidth(pic)));
        hoch_->setText(QString("%1 Pixels").arg(DibHeight(pic)));
        tief_->setText(QString::number(zweihoch(DibBitCount(pic))));
    }
    // Repaints go by object name, reaching every widget with those names wherever the tabs placed
    // them.
    for (const char* name : {"DibPrevPaint", "ScanPaintBox"})
        for (QWidget* w : findChildren<QWidget*>(name))
            w->update();
    posterChanged();
}

QString TMainForm::SuggestedPdfPath() const
{
    // Only the picture's file name goes to PosterPdfName; suggestedPdfPath chooses the folder.
    return suggestedPdfPath(PosterPdfName(QFileInfo(pictureFile_).fileName().toStdString()));
}

QString TMainForm::suggestedPdfPath(const std::string& fileName) const
{
    const QString name = QString::fromStdString(fileName);
    // Beside the picture, unless its folder cannot take the file.
    const QFileInfo folder(QFileInfo(pictureFile_).absolutePath());
    // Example: with pictureFile_ "/data/a.jpg" and /data a writable folder, the suggestion is
    // "/data/" plus the name; with no picture file (start picture, scans) or an unwritable folder,
    // it goes to the home folder.
    const QString where = !pictureFile_.isEmpty() && folder.isDir() && folder.isWritable() ? folder.filePath()
                                                                                            : QDir::homePath();
    return QDir(where).filePath(name);
}

void TMainForm::PrintBtnClick()
{
    PrintTarget* target = printer_.get();
    std::unique_ptr<PdfPrinter> pdf;
    QString file;
    // For the built-in PDF printer the target switches to a PdfPrinter owned by pdf, which lives
    // until the function returns and so outlives the print call; a non-null pdf also picks the
    // "gespeichert" message below.
    if (printer_->IsPdfPrinter()) {
        // The built-in printer writes a PDF file of its own: ask where. Its
        // paper is the page as set up, already turned.
        file = AskPdfFileName ? AskPdfFileName(SuggestedPdfPath()) : QString();
        if (file.isEmpty())
            return;
        // encodeName gives the path in the file system's 8-bit encoding for the std::string the
        // writer takes.
        pdf = std::make_unique<PdfPrinter>(QFile::encodeName(file).toStdString(), printer_->Quantities());
        target = pdf.get();
    }
    SetProSatus(0);
    // The progress bar starts at 0, and PrintPoster reports each further step through the
    // callback.
    const PrintResult r = PrintPoster(*layout_, *target, [this](int p) { SetProSatus(p); });
    if (!r.ok) {
        ShowStatus("Das Poster wurde nicht gedruckt.");
        ShowMessage(r.error, "Fehler", MsgIcon::Error);
    } else if (r.pages == 0) {
        ShowStatus("Keine Seite gedruckt: alle Blätter sind weggeklickt.");
    } else if (pdf) {
        ShowStatus(QString("Poster gespeichert in %1").arg(QDir::toNativeSeparators(file)));
    } else {
        ShowStatus(QString("Poster an den Drucker \"%1\" gesendet (%2 %3)")
                       .arg(QString::fromStdString(printer_->Choice().printer))
                       .arg(r.pages)
                       .arg(r.pages == 1 ? "Seite" : "Seiten"));
    }
}

void TMainForm::PicSaveBtnClick()
{
    const QString file = AskSheetFileName ? AskSheetFileName() : QString();
    // A cancelled dialog gives an empty name, and nothing is saved.
    if (file.isEmpty())
        return;
    SaveSheetImage(*layout_, file.toStdString());
}

// Saving writes to the writable options path, loading reads the readable one, and resetting
// restores the record captured at start.
void TMainForm::SpeedButton1Click() { SaveSettings(*layout_, OptionsPath()); }
void TMainForm::SpeedButton2Click() { LoadSettings(*layout_, ProgramFileForReading(kOptionsFile)); }
void TMainForm::SpeedButton3Click() { ResetSettings(*layout_, factoryDefaults_); }

void TMainForm::SetupBtnClick()
{
    // A cancelled choice changes nothing; after a new one the layout recomputes for the printer
    // before the labels are updated.
    if (!ChoosePrinter(*printer_, this))
        return;
    layout_->PrinterChanged();
    showPrinter();
}

void TMainForm::HochQuerBtnClick()
{
    layout_->HochQuerBtnClick();
    // The new orientation is stored with the printer choice at once, so the next start restores
    // it.
    RememberPrinterChoice(printer_->Choice());
    showPrinter();
}

void TMainForm::PinselBtnClick()
{
    if (!OpenEditor)
        return;
    // The editor takes the picture; the wizard holds a white placeholder meanwhile.
    TDib picture = layout_->Picture;
    TDib placeholder;
    newdib(placeholder, 320, 200, 24, nullptr, 0);
    if (placeholder.Bits)
        std::memset(placeholder.Bits, 255, DibImageSize(placeholder));
    layout_->Picture = placeholder;
    PictureChanged();
    TDib back = OpenEditor(picture);
    // An editor that returns no bits leaves the picture as it was.
    layout_->Picture = back.Bits ? back : picture;
    crop_ = {0, 0, layout_->ImgW(), layout_->ImgH()};
    // The editor may have changed the picture's size: keep the poster's aspect right.
    layout_->by_anpassen();
    PictureChanged();
}

void TMainForm::HelpBtnClick()
{
    // The path is formed by appending, so ProgramDirectory's result is taken to end in a
    // separator.
    const QString help = QFile::decodeName(QByteArray::fromStdString(ProgramDirectory())) + "poster.html";
    if (!QFileInfo(help).isFile()) {
        ShowMessage("Die Hilfeseite wurde nicht gefunden. Sie gehört hierher:\n" + help.toStdString(), "Hilfe",
                    MsgIcon::Information);
        return;
    }
    // The callback runs when OpenInViewer cannot show the page.
    OpenInViewer(help, this, [help] {
        ShowMessage("Die Hilfe lässt sich nicht anzeigen: es ist kein Programm für HTML-Seiten eingerichtet.\n"
                    "Öffnen Sie die Hilfeseite in einem Browser:\n" +
                        help.toStdString(),
                    "Hilfe", MsgIcon::Information);
    });
}

void TMainForm::AboutBitBtnClick()
{
    // A modal box on the stack; exec blocks until it is closed.
    QMessageBox box(this);
    box.setWindowTitle("Info");
    box.setIconPixmap(RenderImage(":/wizard/images/info.svg", 64));
    box.setText(QString::fromUtf8("<b>Tapetra 5.0</b><br>Poster über viele Blätter drucken, Paßbilder, "
                                  "Bildbearbeitung Pinselwerk."));
    box.setInformativeText(QString::fromUtf8(
        "Verwendete Bibliotheken: Qt %1, libjpeg-turbo, libpng, giflib, libtiff, OpenJPEG, FreeType, fontconfig.")
                               .arg(qVersion()));
    box.exec();
}

void TMainForm::buildBottomBar()
{
    // The bar holds the link at the left, a stretch, then help, info and quit at the right.
    auto* bar = new QWidget;
    bar->setObjectName("BottomBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    auto* www = new QPushButton(QString::fromUtf8("www.tapetra.example"));
    www->setObjectName("wwwBtn0");
    www->setFlat(true);
    connect(www, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl("https://www.tapetra.example/")); });
    row->addWidget(www);
    row->addStretch(1);
    auto* help = new ImageButton(":/wizard/images/hilfe.svg",
                                 QString::fromUtf8("Klicken Sie hier, falls Sie Hilfe benötigen"), 44);
    help->setObjectName("HilfeBtn");
    auto* about = new ImageButton(":/wizard/images/info.svg", QString::fromUtf8("Informationen über das Programm"), 44);
    about->setObjectName("ueberbtn");
    auto* quit = new ImageButton(":/wizard/images/ende.svg", "Hiermit verlassen Sie das Programm", 44);
    quit->setObjectName("EndeBtn");
    connect(help, &ImageButton::clicked, this, [this] { HelpBtnClick(); });
    connect(about, &ImageButton::clicked, this, [this] { AboutBitBtnClick(); });
    // Quitting goes through close(), so closeEvent's confirmation applies here too.
    connect(quit, &ImageButton::clicked, this, [this] { close(); });
    row->addWidget(help);
    row->addWidget(about);
    row->addWidget(quit);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Stretch 1 gives the tabs all spare height, and the bar keeps its own.
    column->addWidget(tabs_, 1);
    column->addWidget(bar);
    setCentralWidget(central);
}

void TMainForm::buildTabs()
{
    tabs_ = new QTabWidget;
    tabs_->setObjectName("PageControl2");
    tabs_->addTab(buildLoadTab(), "Motiv laden");
    tabs_->addTab(buildScanTab(), "Scannen");
    tabs_->addTab(buildRetouchTab(), "Retuschieren");
    tabs_->addTab(buildSettingsTab(), "Einstellungen");
    tabs_->addTab(buildSizeTab(), QString::fromUtf8("Größe"));
    tabs_->addTab(buildPrintTab(), "Drucken");
    tabs_->addTab(buildPassportTab(), QString::fromUtf8("Paßbilder"));
    // The newly shown tab's viewports report their current size to the layout and its print views
    // are redrawn.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        FormSizeChanged();
        refreshPrintViews();
    });
}

} // namespace tapetra
