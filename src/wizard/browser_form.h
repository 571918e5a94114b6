// TBrowserForm, "Bilder sichten...": thumbnails of every picture of a folder,
// built by the scan's workers while the window stays usable and kept in the
// folder's cache file. A double click or Enter hands the file to the wizard's
// loader and closes the window.
#pragma once

#include "browser/browser_model.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QStatusBar;

namespace tapetra {

class ProgressPanel;
class ThreadPool;
class ThumbnailGrid;

class TBrowserForm : public QDialog {
    Q_OBJECT
public:
    // Shows `folder` (empty: a folder without path, nothing to show);
    // `takeFile` receives the chosen file's name (wizard: openfilenow).
    TBrowserForm(std::string folder, std::function<void(const QString& name)> takeFile, QWidget* parent = nullptr);
    // The same on a pool of one's choice; `hooks` go to the scan (tests).
    TBrowserForm(std::string folder, std::function<void(const QString& name)> takeFile, ThreadPool& pool,
                 FolderScan::Hooks hooks = {}, QWidget* parent = nullptr);
    ~TBrowserForm() override;

    const BrowserModel& Model() const { return model_; }
    // The log's lines, starting with "Statusinformationen:".
    QStringList LogLines() const;

    void ReadyBtnClick();
    // Enter and double click: the selected entry's file goes to the wizard.
    void TakeFile(int selected);
    void SetProStatus(int percent);

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(ThreadPool& pool, FolderScan::Hooks hooks);
    void ScanWake();
    void WakeFromWorker();
    void ScanDone();
    void PaintBox1MouseDown(QPoint at);
    void KeyEditKeyDown(int key);
    void ShowSelected();
    void SizeGrid();
    void ShowStatus();
    void ShowHeaderActive(bool active);
    void Log(const std::string& line);
    void SaveSizes();

    std::function<void(const QString&)> takeFile_;
    std::string folder_;
    BrowserModel model_;
    std::atomic<bool> wakePending_{false};
    bool closing_ = false;

    QLabel* namePanel_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    ThumbnailGrid* paintBox_ = nullptr;
    QLineEdit* keyEdit_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    ProgressPanel* progress_ = nullptr;
    QLabel* statusText_ = nullptr;
};

} // namespace tapetra
