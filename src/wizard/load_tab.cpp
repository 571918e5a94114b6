// The tab "Motiv laden": folder tree, file list with its type filter,
// favourite folders, the preview of the current picture with its facts, and
// the buttons that lead to resizing, colours and the thumbnail browser.
#include "browser_form.h"
#include "fit_picture_box.h"
#include "keep_in_view.h"
#include "main_form.h"
#include "intake/picture_intake.h"
#include "tab_page.h"

#include "raster/base/user_messages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace tapetra {

namespace {

bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Enter in a view acts as a double click; the key is consumed. While an
// item's name is being edited the keys go to the editor, not to the view.
class EnterAsDoubleClick : public QObject {
public:
    EnterAsDoubleClick(QAbstractItemView* view, std::function<void()> action)
        : QObject(view), view_(view), action_(std::move(action))
    {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_ && isEnter(event)) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* view_;
    std::function<void()> action_;
};

QLabel* factField(const char* name, const char* hint)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setToolTip(QString::fromUtf8(hint));
    label->setFrameShape(QFrame::StyledPanel);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

QWidget* TMainForm::buildLoadTab()
{
    auto* page = new TabPage(QString::fromUtf8("Motiv laden - Bild auswählen und Vorschau betrachten"),
                             "Motiv laden...", ":/wizard/images/quelle.svg");
    auto* outer = new QHBoxLayout(page->Content());
    auto* split = new QSplitter(Qt::Horizontal);
    outer->addWidget(split);

    // Folder tree and favourites.
    treeModel_ = new QFileSystemModel(this);
    treeModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    treeModel_->setRootPath("/");
    // While a folder is read the model takes rows away and puts them back;
    // the tree's selection then moves to a neighbour by itself. Such moves
    // are not the user's choice: the folder stays, and the tree is put back
    // on it. Connected before the view, so that the flag is set before the
    // view and its selection react.
    const auto reshuffleStarts = [this] { treeReshuffling_ = true; };
    const auto reshuffleEnds = [this] {
        treeReshuffling_ = false;
        const QModelIndex index = treeModel_->index(folder_);
        if (index.isValid() && index != shellTree_->currentIndex())
            shellTree_->setCurrentIndex(index);
    };
    connect(treeModel_, &QAbstractItemModel::rowsAboutToBeRemoved, this, reshuffleStarts);
    connect(treeModel_, &QAbstractItemModel::rowsRemoved, this, reshuffleEnds, Qt::QueuedConnection);
    connect(treeModel_, &QAbstractItemModel::layoutAboutToBeChanged, this, reshuffleStarts);
    connect(treeModel_, &QAbstractItemModel::layoutChanged, this, reshuffleEnds, Qt::QueuedConnection);
    connect(treeModel_, &QAbstractItemModel::modelAboutToBeReset, this, reshuffleStarts);
    connect(treeModel_, &QAbstractItemModel::modelReset, this, reshuffleEnds, Qt::QueuedConnection);
    shellTree_ = new QTreeView;
    shellTree_->setObjectName("JamShellTree1");
    shellTree_->setModel(treeModel_);
    // The folders above the selected one are read one after the other and
    // sorted afterwards; the selected folder stays in view meanwhile.
    keepTree_ = new KeepInView(shellTree_);
    for (int c = 1; c < treeModel_->columnCount(); ++c)
        shellTree_->hideColumn(c);
    shellTree_->header()->hide();
    connect(shellTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid() || treeReshuffling_)
                    return;
                folder_ = treeModel_->filePath(current);
                showFolderInList(folder_);
            });
    prefList_ = new QListWidget;
    prefList_->setObjectName("PrefListBox");
    connect(prefList_, &QListWidget::itemDoubleClicked, this, [this] { PrefListBoxDblClick(); });
    new EnterAsDoubleClick(prefList_, [this] { PrefListBoxDblClick(); });
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(shellTree_, 3);
    leftColumn->addWidget(new QLabel("Lieblings Ordner:"));
    leftColumn->addWidget(prefList_, 1);
    split->addWidget(left);

    // File list with its type filter.
    listModel_ = new QFileSystemModel(this);
    // ".." stays in the list so that the user can go up; folders are always shown.
    listModel_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDot | QDir::Drives);
    listModel_->setNameFilterDisables(false);
    listModel_->setNameFilters({"*"});
    shellList_ = new QListView;
    shellList_->setObjectName("JamShellList1");
    shellList_->setModel(listModel_);
    keepList_ = new KeepInView(shellList_);
    shellList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(shellList_, &QListView::doubleClicked, this, [this] { JamShellList1DblClick(); });
    new EnterAsDoubleClick(shellList_, [this] { JamShellList1DblClick(); });
    filterCombo_ = new QComboBox;
    filterCombo_->setObjectName("FilterComboBox1");
    filterCombo_->setToolTip(QString::fromUtf8("Hier können Sie die angezeigten Dateitypen wählen"));
    for (const FileFilterEntry& e : FileFilterEntries())
        filterCombo_->addItem(QString::fromUtf8(e.text), QString::fromUtf8(e.pattern));
    // The user's choice, also of the entry already shown: until then the list shows every file.
    connect(filterCombo_, &QComboBox::activated, this, [this] { FilterComboBox1Change(); });
    auto* middle = new QWidget;
    auto* middleColumn = new QVBoxLayout(middle);
    middleColumn->setContentsMargins(0, 0, 0, 0);
    middleColumn->addWidget(shellList_, 1);
    middleColumn->addWidget(filterCombo_);
    split->addWidget(middle);

    // Preview, facts and buttons.
    auto* right = new QWidget;
    auto* grid = new QGridLayout(right);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel("Preview:"), 0, 0, 1, 2);
    grid->addWidget(new FitPictureBox(*layout_, "DibPrevPaint", "Zeigt eine Vorschau des geladenen Bildes"), 1, 0,
                    1, 2);
    auto* facts = new QFormLayout;
    breit_ = factField("Breit", "Zeigt die Breite des gewählten Bildes in Pixeln");
    hoch_ = factField("Hoch", "Zeigt die Höhe des gewählten Bildes in Pixeln");
    tief_ = factField("Tief", "Zeigt die Anzahl der Farben des gewählten Bildes");
    breit_->setText("320 Pixels");
    hoch_->setText("200 Pixels");
    tief_->setText("256");
    facts->addRow("Breite:", breit_);
    facts->addRow(QString::fromUtf8("Höhe:"), hoch_);
    facts->addRow("Farben:", tief_);
    grid->addLayout(facts, 2, 0);
    auto* buttons = new QVBoxLayout;
    auto* resize = new QPushButton(QString::fromUtf8("Größe..."));
    resize->setObjectName("GroesseBtn");
    auto* colours = new QPushButton("Farben...");
    colours->setObjectName("FarbenBtn");
    auto* browse = new QPushButton("Alle Bilder sichten...");
    browse->setObjectName("BrowseBtn");
    connect(resize, &QPushButton::clicked, this, [this] { SizeBtnClick(); });
    connect(colours, &QPushButton::clicked, this, [this] { FTiefeBtnClick(); });
    connect(browse, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
    buttons->addWidget(resize);
    buttons->addWidget(colours);
    buttons->addWidget(browse);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 1);
    grid->setRowStretch(1, 1);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 2);
    split->setStretchFactor(2, 3);
    return page;
}

void TMainForm::showFolderInList(const QString& folder)
{
    listModel_->setRootPath(folder);
    shellList_->setRootIndex(listModel_->index(folder));
}

void TMainForm::SelectFolder(const QString& folder)
{
    const QString path = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
    // The loader takes the folder from here even when the tree cannot show
    // it, so that a file is never looked for in the previous folder.
    folder_ = path;
    const QModelIndex index = treeModel_->index(path);
    if (index.isValid()) {
        shellTree_->setCurrentIndex(index);
        keepTree_->Follow(index);
    }
    showFolderInList(path);
}

std::string TMainForm::SelectedFolder() const { return FolderWithSeparator(QFile::encodeName(folder_).toStdString()); }

void TMainForm::JamShellList1DblClick()
{
    const QModelIndex index = shellList_->currentIndex();
    if (!index.isValid())
        return;
    if (listModel_->isDir(index)) {
        SelectFolder(listModel_->filePath(index));
        return;
    }
    openfilenow(listModel_->fileName(index));
}

void TMainForm::FilterComboBox1Change()
{
    const std::string pattern = filterCombo_->currentData().toString().toStdString();
    QStringList patterns;
    for (const std::string& p : SplitPatterns(pattern))
        patterns << QString::fromStdString(p);
    listModel_->setNameFilters(patterns);
}

void TMainForm::PrefListBoxDblClick()
{
    const QListWidgetItem* item = prefList_->currentItem();
    if (item && item->isSelected())
        SelectFolder(item->text());
}

void TMainForm::BrowseBtnClick()
{
    // Created for this one use and gone when it closes; a chosen file comes
    // back through the loader, from the folder the tree still shows.
    TBrowserForm form(SelectedFolder(), [this](const QString& name) { openfilenow(name); }, this);
    form.exec();
}

QWidget* TMainForm::buildRetouchTab()
{
    auto* page = new TabPage("Rand abschneiden und Effekte anwenden - Bildbearbeitung Pinselwerk starten",
                             "Bilder retuschieren...", ":/wizard/images/einrichten.svg");
    auto* layout = new QVBoxLayout(page->Content());
    auto* note = new QLabel(QString::fromUtf8(
        "Die schnelle Retusche (Zuschneiden, Helligkeit, Kontrast, Filter, Effekte) folgt. Mit \"Pinselwerk...\" "
        "öffnen Sie das Bild im Bildbearbeitungsfenster; beim Schließen kommt es hierher zurück."));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* pinsel = new QPushButton("Pinselwerk...");
    pinsel->setObjectName("PinselBtn");
    connect(pinsel, &QPushButton::clicked, this, [this] { PinselBtnClick(); });
    layout->addWidget(pinsel, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

} // namespace tapetra
