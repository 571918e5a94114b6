/*
 * This is the editor's main window, acting as the Qt side of EditorShell. The constructor creates
 * the shell first, then the view, option pages and colour panel over the shell's frame, then the
 * menus, tool bars and status bar. Only after that does it set ready_ and push the shell's state
 * into the widgets once. Later the shell calls back through the EditorWindow overrides. The Ask
 * methods run modal dialogs and turn a cancel into an empty optional. Most Changed methods copy
 * shell state into widgets and do nothing while ready_ is false. EditPicture blocks in a nested
 * event loop until closeEvent emits closed.
 */
#include "main_form.h"

#include "config_bars_form.h"
#include "dialogs/value_form.h"
#include "editor_glyphs.h"
#include "add_text_form.h"
#include "jpeg_quality_form.h"
#include "new_form.h"

#include "dialogs/resize_form.h"
#include "platform/printer_store.h"
#include "platform/scan_device_search.h"
#include "platform/qt_printer.h"
#include "raster/files/dibfile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace tapetra {

namespace {

// This is the fixed pixel width of the column that holds the option pages and the colour panel.
constexpr int kRightColumnWidth = 210;

// Only the three channels are copied, so the QColor is always opaque.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The program folder, with a trailing "/".
std::string ProgramFolder()
{
    // A slash is appended so file names can be concatenated directly: "/opt/app" becomes
    // "/opt/app/", and an empty path becomes "/".
    std::string folder = QCoreApplication::applicationDirPath().toStdString();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

TDIBMainForm::TDIBMainForm(QtPrinter* printer, QWidget* parent) : QMainWindow(parent), printer_(printer)
{
    setObjectName("DIBMainForm");
    setWindowTitle("Tapetra: Pinselwerk");
    // With no shared printer, the window restores its own printer and owns it through ownPrinter_.
    // From then on, printer_ points into that object.
    if (!printer_) {
        ownPrinter_ = RestorePrinter().printer;
        printer_ = ownPrinter_.get();
    }
    // The 18 cursors of the cursor table.
    for (int i = 0; i < static_cast<int>(cursors_.size()); ++i)
        cursors_[static_cast<std::size_t>(i)] = EditorCursor(i);
    // The lambdas read shell_ when a timer fires, not when it is connected. Connecting before
    // shell_ exists is therefore fine, as long as the timers start only later through StartTimer.
    connect(&timer1_, &QTimer::timeout, this, [this] { shell_->TimerFired(EditorTimer::Timer1); });
    connect(&acolTimer_, &QTimer::timeout, this, [this] { shell_->TimerFired(EditorTimer::AColTimer1); });

    shell_ = std::make_unique<EditorShell>(*this, settings_, ProgramFolder());
    // The probe answers true only when the system clipboard holds an image, either as a Qt image
    // or as BMP data.
    shell_->SetClipboardProbe([] {
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        return clip && (clip->hasImage() || clip->hasFormat("image/bmp"));
    });
    shell_->SetClipboard(&clipboard_);

    // The document frame fills the client area; the option pages and the
    // colour panel stand at the right edge.
    auto* central = new QWidget;
    central->setObjectName("MDIChild1");
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    view_ = new DocumentView(shell_->Frame());
    // Stretch factor 1 gives the view all the width that the fixed right column does not take.
    row->addWidget(view_, 1);
    rightColumn_ = new QWidget;
    rightColumn_->setObjectName("RightColumn");
    rightColumn_->setFixedWidth(kRightColumnWidth);
    auto* column = new QVBoxLayout(rightColumn_);
    column->setContentsMargins(2, 2, 2, 2);
    options_ = new OptionPages(*shell_);
    column->addWidget(options_);
    colours_ = new ColourPanelWidget(*shell_);
    // The colour box uses entry 9 of the cursor table, so cursors_ must be filled before this
    // line.
    colours_->SetColourBoxCursor(cursors_[9]);
    column->addWidget(colours_, 1);
    row->addWidget(rightColumn_);
    setCentralWidget(central);
    connect(options_, &OptionPages::loadPatternClicked, this, [this] { shell_->LoadPattBtnClick(); });

    buildMenus();
    buildSpeedPanel();
    buildSpeedBar();
    buildStatusBar();

    // The mouse over the window outside the document frame.
    for (QWidget* w : {central, rightColumn_, static_cast<QWidget*>(colours_)}) {
        // Mouse tracking delivers moves even with no button held. The filter passes each move to
        // the shell's FormMouseMove in eventFilter.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // Menu item states are recomputed when the focus window or the clipboard content changes, so
    // items that depend on the clipboard keep up.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { shell_->UpdateMenuItems(); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { shell_->UpdateMenuItems(); });

    // ready_ is set before the calls below because the Changed methods that check it would
    // otherwise return at once. These calls push the shell's current state into the new widgets.
    ready_ = true;
    CaptionChanged(shell_->CaptionText());
    ViewGeometryChanged();
    ControlsChanged();
    PaletteChanged();
    LabelsChanged();
    MenusChanged();
    ToolbarsChanged();
    // This default size applies only when the settings hold no placement. The placement is stored
    // as base64 of saveGeometry by closeEvent.
    resize(1000, 700);
    if (const auto placement = settings_.Read(settings_keys::kEditorPlacement))
        restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(*placement)));
}

TDIBMainForm::~TDIBMainForm()
{
    // Clearing ready_ first makes any Changed callback that arrives during destruction return
    // early. Stopping the timers keeps them from firing into the shell.
    ready_ = false;
    timer1_.stop();
    acolTimer_.stop();
}

TDib TDIBMainForm::EditPicture(TDib picture)
{
    shell_->NewWindow(std::move(picture), "NONAME");
    // Application modality blocks the program's other windows while the picture is being edited.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    // The loop ends when closeEvent emits closed. It is entered only if the window is visible,
    // since otherwise no close would come to end it.
    connect(this, &TDIBMainForm::closed, &loop, &QEventLoop::quit);
    if (isVisible())
        loop.exec();
    // Whatever the document holds when the editor closes is taken from the shell and returned.
    return shell_->TakePicture();
}

QAction* TDIBMainForm::Action(std::string_view item) const
{
    const auto it = actions_.find(item);
    // An unknown name gives nullptr. The transparent comparator std::less<> lets a string_view be
    // looked up without building a std::string.
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* TDIBMainForm::Menu(std::string_view name) const
{
    const auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

QAbstractButton* TDIBMainForm::ToolButtonOf(ToolButton button) const
{
    // The enum value is used directly as an index with no range check, so it must be below
    // kToolCount. A slot with no button stays nullptr because the array is value-initialised.
    return toolButtons_[static_cast<std::size_t>(button)];
}

QAbstractButton* TDIBMainForm::SpeedButton(std::string_view name) const
{
    const auto it = speedButtons_.find(name);
    return it == speedButtons_.end() ? nullptr : it->second;
}

// Panel 0 reads the first label; any other number reads the second.
QString TDIBMainForm::StatusPanel(int panel) const { return (panel == 0 ? panel0_ : panel1_)->text(); }

int TDIBMainForm::ProgressValue() const { return progress_->value(); }

void TDIBMainForm::buildStatusBar()
{
    panel0_ = new QLabel;
    panel0_->setObjectName("StatusPanel0");
    panel0_->setFixedWidth(250);
    panel1_ = new QLabel;
    panel1_->setObjectName("StatusPanel1");
    panel1_->setFixedWidth(320);
    progress_ = new QProgressBar;
    progress_->setObjectName("ShowProzent");
    // The range 0 to 100 matches the percent that ProgressChanged passes in.
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(14);
    statusBar()->addWidget(panel0_);
    statusBar()->addWidget(panel1_);
    // Stretch factor 1 lets the progress bar take whatever width the two fixed-width panels leave.
    statusBar()->addWidget(progress_, 1);
}

bool TDIBMainForm::event(QEvent* e)
{
    // Hints of menu items and buttons go to status panel 0.
    if (e->type() == QEvent::StatusTip) {
        // Empty tips, which arrive when the pointer leaves an item, are dropped. The event is
        // always consumed so QMainWindow's default handling does not put a temporary message over
        // the status panels.
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        if (!tip.isEmpty() && shell_)
            shell_->ShowHint(tip.toStdString());
        return true;
    }
    return QMainWindow::event(e);
}

bool TDIBMainForm::eventFilter(QObject* watched, QEvent* e)
{
    // Every mouse move over a filtered widget notifies the shell. The event itself is passed on
    // unchanged.
    if (e->type() == QEvent::MouseMove && shell_)
        shell_->FormMouseMove();
    return QMainWindow::eventFilter(watched, e);
}

void TDIBMainForm::closeEvent(QCloseEvent* e)
{
    // Closing never asks: the picture goes back to the wizard.
    settings_.Write(settings_keys::kEditorPlacement, saveGeometry().toBase64().toStdString());
    QMainWindow::closeEvent(e);
    emit closed();
}

// --- dialogs -------------------------------------------------------------------

std::optional<NewPictureChoice> TDIBMainForm::AskNewPicture()
{
    TNewForm form(this);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Choice();
}

std::optional<std::string> TDIBMainForm::AskOpenFile(const std::string& folder)
{
    // A test hook, when set, replaces the file dialog entirely.
    if (AskOpenFileName)
        return AskOpenFileName(folder);
    const QString file = QFileDialog::getOpenFileName(this, "Öffnen", QString::fromStdString(folder),
                                                      QString::fromStdString(GetDIBOpenFilter()));
    if (file.isEmpty())
        return std::nullopt;
    // encodeName converts the chosen name into the local 8-bit file name encoding.
    return QFile::encodeName(file).toStdString();
}

std::optional<SaveChoice> TDIBMainForm::AskSaveFile(const std::string& folder)
{
    if (AskSaveFileName)
        return AskSaveFileName(folder);
    QFileDialog dialog(this, "Speichern unter", QString::fromStdString(folder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters = QString::fromStdString(GetDIBSaveFilter()).split(";;");
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // indexOf gives a 0-based index, or -1 when nothing matches. Adding 1 makes it 1-based, so the
    // second filter gives 2, and the unmatched case (0) falls back to 1.
    const int entry = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return SaveChoice{QFile::encodeName(dialog.selectedFiles().front()).toStdString(), entry > 0 ? entry : 1};
}

std::optional<int> TDIBMainForm::AskJpegQuality(int quality)
{
    TJPEGQForm form(quality, this);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Quality();
}

std::optional<COLORREF> TDIBMainForm::AskColour(COLORREF colour)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(colour), this, "Farbe");
    // The colour dialog returns an invalid colour when cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return RGB(chosen.red(), chosen.green(), chosen.blue());
}

std::optional<ToolbarChoice> TDIBMainForm::AskToolbars(const ToolbarChoice& current)
{
    TConfigBars form(current, this);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Chosen();
}

std::optional<TextChoice> TDIBMainForm::AskText(const TextChoice& start, TextColour& colours)
{
    TAddTextForm form(start, colours, this);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Chosen();
}

std::optional<DialogValues> TDIBMainForm::AskValues(const ValueDialog& dialog, const DialogValues& start,
                                                    const PreviewFn& preview)
{
    TValueForm form(dialog, start, preview, this);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Values();
}

std::optional<OpCall> TDIBMainForm::AskOperation(const OperationDialog& dialog)
{
    // Items are checked in order: geometry dialogs, then effect dialogs, then the resize item. Any
    // other item yields no operation.
    if (IsGeometryDialog(dialog.item))
        return AskGeometryDialog(this, dialog, geometryDialogs_);
    if (IsEffectDialog(dialog.item))
        return AskEffectDialog(this, dialog, settings_);
    if (dialog.item == "Grendern1") {
        TResizeForm form(dialog.width, dialog.height, dialog.bitCount, settings_, this);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        const ResizeChoice c = form.Choice();
        std::string error;
        // The resize choice is encoded as text and parsed like a typed answer. For example, 800 by
        // 600 with interpolation becomes "800,600,1". Any parse error text is discarded here.
        return ParseDialogAnswer(dialog.item,
                                 std::to_string(c.width) + "," + std::to_string(c.height) + "," +
                                     (c.interpolate ? "1" : "0"),
                                 error);
    }
    return std::nullopt;
}

bool TDIBMainForm::Print()
{
    // This and the next four wrappers run the window's command and report true regardless of its
    // outcome.
    Drucken1Click();
    return true;
}

bool TDIBMainForm::PrinterSetup()
{
    Druckereinrichten1Click();
    return true;
}

bool TDIBMainForm::Scan()
{
    Bildscannen1Click();
    return true;
}

bool TDIBMainForm::SelectScanner()
{
    Scannerauswhlne1Click();
    return true;
}

bool TDIBMainForm::CloseEditor()
{
    close();
    return true;
}

// --- what the shell reports ----------------------------------------------------------

void TDIBMainForm::StartTimer(EditorTimer t, int ms) { timer(t).start(ms); }

void TDIBMainForm::StopTimer(EditorTimer t) { timer(t).stop(); }

void TDIBMainForm::CaptionChanged(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void TDIBMainForm::StatusChanged(int panel, const std::string& text)
{
    // Panel 0 is written for 0 and the second panel for any other number. Nothing is shown before
    // the widgets are ready.
    if (ready_)
        (panel == 0 ? panel0_ : panel1_)->setText(QString::fromStdString(text));
}

void TDIBMainForm::ControlsChanged()
{
    if (!ready_)
        return;
    options_->Sync();
    // The shell's down button is checked in the tool bar, and a missing button is skipped.
    if (QAbstractButton* b = ToolButtonOf(shell_->DownButton()))
        b->setChecked(true);
}

void TDIBMainForm::SwatchesChanged()
{
    if (ready_)
        colours_->SyncSwatches();
}

void TDIBMainForm::PaletteChanged()
{
    if (ready_)
        colours_->SyncColourBox();
}

void TDIBMainForm::LabelsChanged()
{
    if (ready_)
        colours_->SyncLabels();
}

void TDIBMainForm::ToolbarsChanged()
{
    if (!ready_)
        return;
    const ToolbarChoice& t = shell_->Toolbars();
    // The colour panel and its Panel2 share the single colourPanel flag.
    speedPanel_->setVisible(t.speedPanel);
    speedBar_->setVisible(t.speedBar);
    colours_->setVisible(t.colourPanel);
    colours_->Panel2()->setVisible(t.colourPanel);
}

void TDIBMainForm::ProgressChanged(int percent)
{
    if (ready_)
        progress_->setValue(percent);
}

void TDIBMainForm::ViewRepaint(const std::optional<Rect>& r)
{
    if (ready_)
        view_->RepaintPaintBox(r);
}

void TDIBMainForm::ViewGeometryChanged()
{
    if (ready_)
        view_->SyncFromFrame();
}

void TDIBMainForm::OverlayChanged()
{
    if (ready_)
        view_->RepaintPaintBox(std::nullopt);
}

void TDIBMainForm::CursorChanged(int cursor)
{
    // A cursor number outside the table is ignored.
    if (ready_ && cursor >= 0 && cursor < static_cast<int>(cursors_.size()))
        view_->SetPaintBoxCursor(cursors_[static_cast<std::size_t>(cursor)]);
}

bool TDIBMainForm::CaptureMouse()
{
    // The grab is refused before the widgets are ready or while another widget holds the mouse.
    // True is still returned when no grab was made because a button is held.
    if (!ready_ || QWidget::mouseGrabber())
        return false;
    // While a button is held the paint box has the mouse anyway.
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        view_->viewport()->grabMouse();
    return true;
}

void TDIBMainForm::ReleaseMouse()
{
    // The grab is released only when the viewport holds it, so a grab held by another widget is
    // left alone.
    if (ready_ && QWidget::mouseGrabber() == view_->viewport())
        view_->viewport()->releaseMouse();
}

} // namespace tapetra
