/*
 * A dialog that shows a folder's pictures as thumbnails and lets the user pick one. The
 * constructor builds the widgets, restores saved geometry and splitter state and starts a scan of
 * the folder in a BrowserModel on a thread pool. Worker threads only call WakeFromWorker, which
 * queues ScanWake onto the window's thread; ScanWake takes one result at a time from the model and
 * grows and repaints the grid. Keys reach the grid through a hidden line edit and the event
 * filter; a chosen file goes to the takeFile callback before the dialog is accepted. Closing stops
 * a running scan and saves the sizes.
 */
#include "browser_form.h"

#include "progress_panel.h"
#include "thumbnail_grid.h"

#include "raster/base/thread_pool.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tapetra {

// Delegates to the full constructor with the shared thread pool and default hooks.
TBrowserForm::TBrowserForm(std::string folder, std::function<void(const QString&)> takeFile, QWidget* parent)
    : TBrowserForm(std::move(folder), std::move(takeFile), SharedThreadPool(), {}, parent)
{
}

TBrowserForm::TBrowserForm(std::string folder, std::function<void(const QString&)> takeFile, ThreadPool& pool,
                           FolderScan::Hooks hooks, QWidget* parent)
    : QDialog(parent), takeFile_(std::move(takeFile)), folder_(std::move(folder)),
      model_([this](const std::string& line) { Log(line); })
{
    setObjectName("BrowserForm");
    setWindowTitle("Bilder sichten...");
    setSizeGripEnabled(true);

    auto* ready = new QPushButton(QString::fromUtf8("Zurück..."));
    ready->setObjectName("ReadyBtn");
    ready->setAutoDefault(false);
    // The button rejects the dialog, so it closes without taking a file.
    connect(ready, &QPushButton::clicked, this, [this] { ReadyBtnClick(); });

    namePanel_ = new QLabel("Thumbnails");
    namePanel_->setObjectName("NamePanel");
    QFont header("Arial");
    header.setPixelSize(16);
    header.setBold(true);
    namePanel_->setFont(header);
    namePanel_->setAutoFillBackground(true);
    namePanel_->setContentsMargins(6, 3, 6, 3);

    // The grid in the scroll box, with KeyEdit underneath it: the edit takes
    // the keyboard focus for the arrow keys and is never seen.
    auto* gridArea = new QWidget;
    auto* gridLayout = new QGridLayout(gridArea);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    keyEdit_ = new QLineEdit;
    keyEdit_->setObjectName("KeyEdit");
    keyEdit_->setReadOnly(true);
    keyEdit_->setFixedSize(8, 8);
    // The filter sends the edit's key presses to KeyEditKeyDown and its focus changes to the
    // header colour.
    keyEdit_->installEventFilter(this);
    scrollBox_ = new QScrollArea;
    scrollBox_->setObjectName("ScrollBox1");
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollBox_->setFocusPolicy(Qt::NoFocus);
    scrollBox_->setBackgroundRole(QPalette::Dark);
    // Resizes, clicks and mouse moves on the viewport reach eventFilter; mouse tracking delivers
    // moves without a pressed button.
    scrollBox_->viewport()->installEventFilter(this);
    scrollBox_->viewport()->setMouseTracking(true);
    paintBox_ = new ThumbnailGrid(model_);
    paintBox_->OnMouseDown = [this](QPoint at) { PaintBox1MouseDown(at); };
    // A double click takes a file only when the model has a selected entry.
    paintBox_->OnDoubleClick = [this] {
        if (model_.SelectedEntry())
            TakeFile(model_.Selected());
    };
    paintBox_->OnMouseMove = [this] { ShowStatus(); };
    scrollBox_->setWidget(paintBox_);
    // Edit and scroll box share cell 0, 0; lower() keeps the edit beneath the scroll box, hidden
    // but still able to hold focus.
    gridLayout->addWidget(keyEdit_, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    gridLayout->addWidget(scrollBox_, 0, 0);
    keyEdit_->lower();

    memo_ = new QPlainTextEdit;
    memo_->setObjectName("Memo1");
    memo_->setReadOnly(true);
    memo_->setFocusPolicy(Qt::ClickFocus);
    memo_->appendPlainText("Statusinformationen:");

    splitter_ = new QSplitter(Qt::Vertical);
    splitter_->setObjectName("Splitter1");
    splitter_->addWidget(gridArea);
    splitter_->addWidget(memo_);
    // Extra height goes to the grid, not the memo.
    splitter_->setStretchFactor(0, 1);
    splitter_->setChildrenCollapsible(false);

    statusBar_ = new QStatusBar;
    statusBar_->setObjectName("StatusBar");
    statusBar_->setSizeGripEnabled(false);
    progress_ = new ProgressPanel;
    progress_->setFixedWidth(200);
    statusText_ = new QLabel;
    statusText_->setObjectName("StatusText");
    // A long text is cut at the window's edge rather than widening the window.
    statusText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar_->addWidget(progress_);
    statusBar_->addWidget(statusText_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(ready, 0, Qt::AlignLeft);
    layout->addWidget(namePanel_);
    layout->addWidget(splitter_, 1);
    layout->addWidget(statusBar_);

    resize(640, 560);
    // Default proportions, replaced by restoreGeometry and restoreState when saved settings exist.
    splitter_->setSizes({400, 110});
    QSettings settings;
    restoreGeometry(settings.value("browser/geometry").toByteArray());
    splitter_->restoreState(settings.value("browser/splitter").toByteArray());
    ShowHeaderActive(false);
    // Runs last, once every widget exists, because it sizes the grid, moves focus and starts the
    // scan whose wake-ups use them.
    FormCreate(pool, std::move(hooks));
}

TBrowserForm::~TBrowserForm()
{
    // Closed without done(): the scan still ends with its cache written.
    if (model_.Busy()) {
        // Stops and finishes a scan that is still running when the dialog is destroyed without
        // done() having run.
        model_.RequestStop();
        ScanDone();
    }
}

void TBrowserForm::FormCreate(ThreadPool& pool, FolderScan::Hooks hooks)
{
    // Selection is 1-based: 1 is the first entry, and TakeFile and ShowSelected subtract 1.
    model_.Select(1);
    SizeGrid();
    ShowStatus();
    keyEdit_->setFocus();
    // Each worker wake-up goes through WakeFromWorker, which is safe to call from any thread
    // because it only posts a queued call.
    model_.StartScan(folder_, pool, [this] { WakeFromWorker(); }, std::move(hooks));
}

void TBrowserForm::Log(const std::string& line) { memo_->appendPlainText(QString::fromStdString(line)); }

QStringList TBrowserForm::LogLines() const { return memo_->toPlainText().split('\n'); }

// Called by the workers: one queued call at a time reaches the window's thread.
void TBrowserForm::WakeFromWorker()
{
    // exchange returns the previous flag, so only the first wake-up after ScanWake cleared it
    // posts a call; later ones merge into it.
    if (!wakePending_.exchange(true))
        QMetaObject::invokeMethod(this, &TBrowserForm::ScanWake, Qt::QueuedConnection);
}

// One result per turn of the event loop, so that the window paints and takes
// input between them; only the new cell is painted.
void TBrowserForm::ScanWake()
{
    // Cleared before taking a result, so a worker that finishes meanwhile can post a new call.
    wakePending_ = false;
    // Calls still queued after the scan stopped do nothing.
    if (!model_.Busy())
        return;
    const BrowserModel::Step step = model_.TakeNext();
    switch (step) {
    case BrowserModel::Step::Appended:
        // The grid grows first so the new cell has room before it is painted.
        SizeGrid();
        paintBox_->RepaintEntry(model_.Count() - 1);
        ShowStatus();
        break;
    case BrowserModel::Step::Skipped:
        break;
    case BrowserModel::Step::Finished:
        // Finished ends the scan without asking for another call.
        ScanDone();
        return;
    case BrowserModel::Step::Nothing:
        // Nothing ready yet: the next worker wake-up brings ScanWake back, so no further call is
        // posted here.
        SetProStatus(model_.Progress());
        return;
    }
    SetProStatus(model_.Progress());
    // After a Skipped or Appended result another result may already be waiting, so the loop
    // continues without a worker's help.
    WakeFromWorker(); // the next one may be ready already
}

void TBrowserForm::ScanDone()
{
    model_.ScanDone();
    SetProStatus(0);
}

void TBrowserForm::SetProStatus(int percent) { progress_->SetProSatus(percent); }

void TBrowserForm::SizeGrid()
{
    const int width = scrollBox_->viewport()->width();
    const int height = GridHeight(model_.Count(), GridColumns(width));
    // Compared before the resize: when the column count changes every cell moves, so the whole
    // grid is repainted.
    const bool newColumns = GridColumns(paintBox_->width()) != GridColumns(width);
    if (paintBox_->width() != width || paintBox_->height() != height)
        paintBox_->resize(width, height);
    if (newColumns)
        paintBox_->update();
}

void TBrowserForm::ShowStatus() { statusText_->setText(QString::fromStdString(model_.StatusText())); }

void TBrowserForm::ShowHeaderActive(bool active)
{
    QPalette p = namePanel_->palette();
    const QPalette& app = QApplication::palette();
    p.setColor(QPalette::Window, active ? app.color(QPalette::Highlight) : app.color(QPalette::Mid));
    p.setColor(QPalette::WindowText, active ? app.color(QPalette::HighlightedText) : app.color(QPalette::Light));
    namePanel_->setPalette(p);
}

void TBrowserForm::PaintBox1MouseDown(QPoint at)
{
    keyEdit_->setFocus();
    // A click off any cell keeps the current selection; EntryAt's 0-based index is turned into the
    // model's 1-based one.
    const int k = EntryAt(at.x(), at.y(), paintBox_->Columns(), model_.Count());
    if (k >= 0)
        model_.Select(k + 1);
    ShowSelected();
    paintBox_->update();
    ShowStatus();
}

void TBrowserForm::KeyEditKeyDown(int key)
{
    GridKey move;
    switch (key) {
    case Qt::Key_Up: move = GridKey::Up; break;
    case Qt::Key_Down: move = GridKey::Down; break;
    case Qt::Key_Left: move = GridKey::Left; break;
    case Qt::Key_Right: move = GridKey::Right; break;
    // Return and Enter take the selected file; any other key not listed is ignored.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (model_.SelectedEntry())
            TakeFile(model_.Selected());
        return;
    default:
        return;
    }
    // Arrow keys move the selection, then the view scrolls to it and the grid and status line are
    // redrawn.
    model_.Move(move, paintBox_->Columns());
    ShowSelected();
    paintBox_->update();
    ShowStatus();
}

void TBrowserForm::ShowSelected()
{
    const Rect frame = CellFrame(model_.Selected() - 1, paintBox_->Columns());
    QScrollBar* bar = scrollBox_->verticalScrollBar();
    // Scrolls just enough to show the selected cell. Example: a view of 400 rows at value 0 and a
    // cell with rows 380..459 give value 459 - 400 + 1 = 60.
    const int visibleTop = bar->value(), visibleHeight = scrollBox_->viewport()->height();
    const int top = frame.top, bottom = frame.bottom - 1; // the frame's last row
    if (top < visibleTop)
        bar->setValue(top);
    else if (bottom >= visibleTop + visibleHeight)
        bar->setValue(bottom - visibleHeight + 1);
}

void TBrowserForm::TakeFile(int selected)
{
    const std::vector<BrowserEntry>& entries = model_.Entries();
    // The number is checked against the entries, so 0 or an out-of-range selection takes nothing
    // and leaves the dialog open.
    if (selected < 1 || selected > static_cast<int>(entries.size()))
        return;
    // decodeName turns the stored file-system name bytes into a QString.
    const QString name = QFile::decodeName(QByteArray::fromStdString(entries[static_cast<std::size_t>(selected - 1)].name));
    if (takeFile_)
        takeFile_(name);
    // The callback runs before accept(), while the dialog is still open.
    accept();
}

void TBrowserForm::ReadyBtnClick() { reject(); }

// FormCloseQuery: closing is always allowed; a running scan is asked to stop,
// and its workers finish their current files before the cache is written.
void TBrowserForm::done(int result)
{
    // done() may be reached more than once; the flag limits stopping the scan and saving the sizes
    // to the first time.
    if (!closing_) {
        closing_ = true;
        if (model_.Busy()) {
            model_.RequestStop();
            ScanDone();
        }
        SaveSizes();
    }
    QDialog::done(result);
}

void TBrowserForm::SaveSizes()
{
    QSettings settings;
    settings.setValue("browser/geometry", saveGeometry());
    settings.setValue("browser/splitter", splitter_->saveState());
}

bool TBrowserForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == keyEdit_) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Escape is not handled here, so it goes on to the dialog as usual.
            if (key == Qt::Key_Escape)
                break;
            KeyEditKeyDown(key);
            // Every other key is consumed, so the read-only edit never sees it.
            return true;
        }
        case QEvent::FocusIn:
            ShowHeaderActive(true);
            break;
        case QEvent::FocusOut:
            ShowHeaderActive(false);
            break;
        default:
            break;
        }
    } else if (watched == scrollBox_->viewport()) {
        switch (event->type()) {
        case QEvent::Resize:
            SizeGrid();
            break;
        // A press on the viewport's empty part takes focus back to the key edit, as a click on a
        // cell does.
        case QEvent::MouseButtonPress: // the empty part of the scroll box
            keyEdit_->setFocus();
            break;
        case QEvent::MouseMove:
            ShowStatus();
            break;
        default:
            break;
        }
    }
    // The base filter still sees every event, including the ones handled above.
    return QDialog::eventFilter(watched, event);
}

} // namespace tapetra
