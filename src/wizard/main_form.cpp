#include "main_form.h"

#include "image_button.h"
#include "mini_editor.h"
#include "pdf_out_form.h"
#include "preview_boxes.h"
#include "progress_panel.h"
#include "render_size_form.h"
#include "tab_page.h"

#include "poster/pdf_printer.h"
#include "poster/print_job.h"
#include "poster/sheet_export.h"
#include "raster/dibfile.h"
#include "raster/program_files.h"
#include "raster/rastra.h"
#include "raster/user_messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinterInfo>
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

std::unique_ptr<QtPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull())
        if (auto p = QtPrinter::ForQueue(info.printerName().toStdString()))
            return p;
    // PDF output is the printer that always exists.
    return QtPrinter::ForPdf({}, *NamedPaper("A4", 600, 5));
}

} // namespace

TMainForm::TMainForm(WizardOptions options)
    : printer_(options.printer ? std::move(options.printer) : defaultPrinter()),
      layout_(std::make_unique<PosterLayout>(*printer_)),
      // Taken as the program found it, relative to the folder it was started in.
      commandLineFile_(options.commandLineFile.isEmpty() ? QString()
                                                         : QFileInfo(options.commandLineFile).absoluteFilePath())
{
    tapetraInitWizardResources();
    setWindowTitle(kProductTitle);
    AskPdfFileName = [this] {
        return QFileDialog::getSaveFileName(this, QString::fromUtf8("Poster als PDF speichern"), "poster.pdf",
                                            "PDF-Dateien (*.pdf)");
    };
    AskSheetFileName = [this] {
        return QFileDialog::getSaveFileName(this, QString::fromUtf8("Bild Speichern"), {}, "BMP-Dateien (*.bmp)");
    };
    // The dialogs are windows of their own, as the application creates them
    // after the main window; they are not children of it.
    renderSizeForm_ = std::make_unique<TRenderSizeForm>();
    pdfOutForm_ = std::make_unique<TPDFOutForm>();
    buildTabs();
    buildBottomBar();
    buildFileMenu();
    statusText_ = new QLabel("Bereit");
    statusText_->setFixedWidth(250);
    progress_ = new ProgressPanel;
    statusBar()->setObjectName("StatusBar1");
    statusBar()->addWidget(statusText_);
    statusBar()->addWidget(progress_, 1);
    resize(1100, 760);
    const QByteArray geometry = QSettings().value("wizard/geometry").toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    FormCreate();
}

TMainForm::~TMainForm()
{
    // The views hold hooks into the layout; they go before it does.
    layout_->OnPreviewChanged = nullptr;
    layout_->OnPageViewChanged = nullptr;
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
    l.OnPreviewChanged = [this] { posterChanged(); };
    l.OnPageViewChanged = [this] {
        if (pageBox_)
            pageBox_->Refresh();
    };
    // White 320 x 200 start picture, paper texts, options and geometry.
    l.StartUp();
    crop_ = {0, 0, 319, 199};
    FormSizeChanged();
    SelectFolder(QString::fromStdString(ProgramDirectory()));
    // The start picture, the favourites, then the stored settings over the factory defaults.
    startPictureMode_ = true;
    openfilenow("poster.stb");
    startPictureMode_ = false;
    readPrefFolders();
    factoryDefaults_ = ApplyStoredSettingsAtStart(l, ProgramFileForReading(kOptionsFile));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        l.QualiED.SetValue(screen->logicalDotsPerInchX());
    PictureChanged();
}

std::string TMainForm::OptionsPath() const { return ProgramFileForWriting(kOptionsFile); }

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (started_)
        return;
    started_ = true;
    if (!commandLineFile_.isEmpty()) {
        // The file's folder goes into the tree; the loader takes it from there.
        const QFileInfo file(commandLineFile_);
        SelectFolder(file.absolutePath());
        openfilenow(file.fileName());
    }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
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
    if (previewScroll_ && watched == previewScroll_->viewport() && event->type() == QEvent::Resize)
        FormSizeChanged();
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormSizeChanged()
{
    if (previewScroll_) {
        const QSize client = previewScroll_->viewport()->size();
        layout_->FormSizeChanged(client.width(), client.height());
    }
}

void TMainForm::posterChanged()
{
    if (preview_)
        preview_->SyncSize();
    refreshPrintViews();
}

void TMainForm::refreshPrintViews()
{
    if (printBox_ && wertungMemo_)
        wertungMemo_->setText(QString::fromStdString(printBox_->Refresh()));
    if (overPaint_ && overScroll_)
        overPaint_->Fit(overScroll_->size());
    if (pageBox_)
        pageBox_->Refresh();
}

void TMainForm::SetProSatus(int percent) { progress_->SetProSatus(percent); }
int TMainForm::Progress() const { return progress_->Percent(); }

void TMainForm::PictureChanged()
{
    const TDib& pic = layout_->Picture;
    if (breit_) {
        breit_->setText(QString("%1 Pixels").arg(DibWidth(pic)));
        hoch_->setText(QString("%1 Pixels").arg(DibHeight(pic)));
        tief_->setText(QString::number(zweihoch(DibBitCount(pic))));
    }
    for (const char* name : {"DibPrevPaint", "ScanPaintBox"})
        for (QWidget* w : findChildren<QWidget*>(name))
            w->update();
    posterChanged();
}

void TMainForm::PrintBtnClick()
{
    PrintTarget* target = printer_.get();
    std::unique_ptr<PdfPrinter> pdf;
    if (printer_->Printer().outputFormat() == QPrinter::PdfFormat) {
        // The built-in printer writes a PDF file of its own: ask where. Its
        // paper is the page as set up, already turned.
        const QString file = AskPdfFileName ? AskPdfFileName() : QString();
        if (file.isEmpty())
            return;
        pdf = std::make_unique<PdfPrinter>(file.toStdString(), printer_->Quantities());
        target = pdf.get();
    }
    SetProSatus(0);
    const PrintResult r = PrintPoster(*layout_, *target, [this](int p) { SetProSatus(p); });
    if (!r.ok)
        ShowMessage(r.error, "Fehler", MsgIcon::Error);
}

void TMainForm::PicSaveBtnClick()
{
    const QString file = AskSheetFileName ? AskSheetFileName() : QString();
    if (file.isEmpty())
        return;
    SaveSheetImage(*layout_, file.toStdString());
}

void TMainForm::SpeedButton1Click() { SaveSettings(*layout_, OptionsPath()); }
void TMainForm::SpeedButton2Click() { LoadSettings(*layout_, ProgramFileForReading(kOptionsFile)); }
void TMainForm::SpeedButton3Click() { ResetSettings(*layout_, factoryDefaults_); }

void TMainForm::SetupBtnClick()
{
    QPageSetupDialog dialog(&printer_->Printer(), this);
    if (dialog.exec() == QDialog::Accepted)
        layout_->PrinterChanged();
}

void TMainForm::HochQuerBtnClick() { layout_->HochQuerBtnClick(); }

void TMainForm::PinselBtnClick()
{
    // The editor takes the picture; the wizard holds a white placeholder meanwhile.
    TDib picture = layout_->Picture;
    TDib placeholder;
    newdib(placeholder, 320, 200, 24, nullptr, 0);
    if (placeholder.Bits)
        std::memset(placeholder.Bits, 255, DibImageSize(placeholder));
    layout_->Picture = placeholder;
    PictureChanged();
    MiniEditor editor(picture, this);
    editor.exec();
    layout_->Picture = editor.TakePicture();
    crop_ = {0, 0, layout_->ImgW(), layout_->ImgH()};
    // The editor may have changed the picture's size: keep the poster's aspect right.
    layout_->by_anpassen();
    PictureChanged();
}

void TMainForm::HelpBtnClick()
{
    const QString help = QString::fromStdString(ProgramDirectory()) + "poster.html";
    QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

void TMainForm::AboutBitBtnClick()
{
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
    connect(quit, &ImageButton::clicked, this, [this] { close(); });
    row->addWidget(help);
    row->addWidget(about);
    row->addWidget(quit);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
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
    tabs_->addTab(MakeComingTab("Breite, Abstand, Rand festlegen - Und Paßbilder drucken", "Passbilder drucken...",
                                ":/wizard/images/drucken.svg",
                                QString::fromUtf8("Hier drucken Sie bald viele Paßbilder auf ein Blatt."), tabs_),
                  QString::fromUtf8("Paßbilder"));
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        FormSizeChanged();
        refreshPrintViews();
    });
}

} // namespace tapetra
