// TMainForm: the wizard window. Seven tabs lead from loading a picture to
// printing the poster; it owns the current picture and the poster state.
#pragma once

#include "intake/pref_folders.h"
#include "platform/printer_store.h"
#include "platform/qt_printer.h"
#include "platform/sane_scanner.h"
#include "poster/poster_layout.h"
#include "poster/poster_settings.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QListWidget;
class QScrollArea;
class QTabWidget;
class QTreeView;

namespace tapetra {

class ImageButton;
class KeepInView;
class OverPaint;
class PagePaintBox;
class PassPaintBox;
class PassportSheet;
class PrintPaintBox;
class ProgressPanel;
class ScanDeviceSearch;
class TPDFOutForm;
class TRenderSizeForm;
class VorschauBox;

struct WizardOptions {
    std::unique_ptr<QtPrinter> printer; // the printer to use; the one the user chose last time when empty
    QString commandLineFile;            // picture named on the command line
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(WizardOptions options);
    ~TMainForm() override;

    PosterLayout& Layout() { return *layout_; }
    PassportSheet& Passport() { return *passport_; }
    QtPrinter& Printer() { return *printer_; }
    const SettingsRecord& FactoryDefaults() const { return factoryDefaults_; }
    QTabWidget* PageControl2() const { return tabs_; }

    // Progress of long work in the status bar (0 ... 100).
    void SetProSatus(int percent);
    int Progress() const;
    // A line in the status bar's text panel, shortened in the middle to fit
    // (the whole line is its tooltip).
    void ShowStatus(const QString& text);
    const QString& StatusText() const { return statusLine_; }

    // --- picture intake (load tab, loaders, favourites, saving, scanning) ---
    // Loads the file `name` from the folder selected in the folder tree and
    // makes it current: a raster picture, a vector drawing at a size the user
    // picks, or a PDF split into one JPEG file per page. Error boxes on
    // failure; the old picture stays. Returns whether a picture was taken over.
    bool openfilenow(const QString& name);
    // Moves `folder` to the top of the favourites and rewrites folders.dat.
    void AddToPrefFolders(const std::string& folder);
    const PrefFolders& Favourites() const { return prefFolders_; }
    // The folder tree selects `folder`; the file list follows.
    void SelectFolder(const QString& folder);
    // The folder selected in the tree, with a trailing "/" (Algorithm of the loader).
    std::string SelectedFolder() const;
    void JamShellList1DblClick();
    void FilterComboBox1Change();
    void PrefListBoxDblClick();
    void BrowseBtnClick();
    // "Größe..." and "Farben...": the picture's size and colour depth.
    void SizeBtnClick();
    void FTiefeBtnClick();
    // "Speichern unter...": asks for a name and a filter entry (1-based) unless set.
    void SaveBtnClick();
    std::function<std::pair<QString, int>()> AskSaveFileName;
    // Scanning: device choice, the scan dialog, and the scanned picture's
    // arrival. Both buttons look for scanners on a worker thread first when
    // they need the list; the window keeps working meanwhile.
    void SelectButtonClick();
    void ScanButtonClick();
    void WMUser2(int pictureId);
    bool SearchingScanners() const;
    // How the scanner search lists devices (SANE unless replaced).
    std::function<std::vector<ScanDeviceInfo>(std::string*)> ListScanners = ListScanDevices;
    TRenderSizeForm& RenderSizeForm() { return *renderSizeForm_; }
    TPDFOutForm& PDFOutForm() { return *pdfOutForm_; }
    // Shows the current picture's facts and repaints every view of it.
    void PictureChanged();

    // The print job on the wizard's printer, with the progress bar; the
    // status bar then names the PDF file or the printer queue.
    void PrintBtnClick();
    // Where the built-in PDF printer writes, asked with the suggested path
    // (the picture's name + "-poster.pdf"); empty cancels the print.
    std::function<QString(const QString& suggested)> AskPdfFileName;
    QString SuggestedPdfPath() const;
    // Sheet export of the print tab; asks for the name unless a name is given.
    std::function<QString()> AskSheetFileName;
    void PicSaveBtnClick();
    // The passport tab: one page of passport photos on the wizard's printer
    // (into a PDF file asked for with the suggested path), and the page
    // saved as a BMP picture (its name asked for like a sheet's).
    void PassDruckClick();
    std::function<QString(const QString& suggested)> AskPassPdfFileName;
    void PassPicSaveBtnClick();
    // The settings buttons.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    // Editor hand-off ("Pinselwerk..."): the editor shows the picture modally
    // and gives back the document's picture when it closes. The application
    // sets it; without an editor the button does nothing.
    std::function<TDib(TDib picture)> OpenEditor;
    void PinselBtnClick();
    // Printer choice and orientation; both are remembered for the next start.
    void SetupBtnClick();
    void HochQuerBtnClick();
    // Opens the help page, or says where it is when no viewer can.
    void HelpBtnClick();

    std::string OptionsPath() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainForm(const QString& commandLineFile, RestoredPrinter printer);
    void FormCreate();
    void buildTabs();
    QWidget* buildSizeTab();
    QWidget* buildSettingsTab();
    QWidget* buildPrintTab();
    QWidget* buildRetouchTab();
    QWidget* buildLoadTab();
    QWidget* buildScanTab();
    QWidget* buildPassportTab();
    void passportSizeChanged();
    QString suggestedPdfPath(const std::string& fileName) const;
    void buildFileMenu();
    void showFolderInList(const QString& folder);
    void readPrefFolders();
    void takeOverPicture(TDib picture);
    bool openRasterFile(const QString& name, const std::string& path);
    bool openVectorFile(const QString& name, const std::string& path);
    void openPdfFile(const QString& name, const std::string& path);
    void buildBottomBar();
    void FormSizeChanged();
    void posterChanged();
    void refreshPrintViews();
    void AboutBitBtnClick();
    void showPrinter();
    void searchScanners(std::function<void(const std::vector<ScanDeviceInfo>&)> then);
    void selectFileInList(const QString& path);

    std::unique_ptr<QtPrinter> printer_;
    std::unique_ptr<PosterLayout> layout_;
    std::unique_ptr<PassportSheet> passport_; // reads the layout's picture
    SettingsRecord factoryDefaults_{};
    QString commandLineFile_;
    QString pictureFile_; // the file the current picture came from; empty for the start picture and scans
    bool started_ = false;
    bool startPictureMode_ = false;
    struct {
        int left = 0, top = 0, right = 0, bottom = 0;
    } crop_;

    QTabWidget* tabs_ = nullptr;
    QLabel* statusText_ = nullptr;
    QString statusLine_;
    std::vector<QLabel*> printerLabels_;
    ProgressPanel* progress_ = nullptr;
    VorschauBox* preview_ = nullptr;
    QScrollArea* previewScroll_ = nullptr;
    QScrollArea* printScroll_ = nullptr;
    PrintPaintBox* printBox_ = nullptr;
    QScrollArea* overScroll_ = nullptr;
    OverPaint* overPaint_ = nullptr;
    QScrollArea* pageScroll_ = nullptr;
    PagePaintBox* pageBox_ = nullptr;
    QLabel* wertungMemo_ = nullptr;
    QScrollArea* passScroll_ = nullptr;
    PassPaintBox* passBox_ = nullptr;
    QLabel* loadPreview_ = nullptr;
    QLabel *breit_ = nullptr, *hoch_ = nullptr, *tief_ = nullptr;

    // Picture intake.
    PrefFolders prefFolders_;
    QString folder_; // the folder selected in the tree
    bool treeReshuffling_ = false; // the tree's model is moving rows about
    QFileSystemModel* treeModel_ = nullptr;
    QFileSystemModel* listModel_ = nullptr;
    QTreeView* shellTree_ = nullptr;
    QListView* shellList_ = nullptr;
    KeepInView* keepTree_ = nullptr;
    KeepInView* keepList_ = nullptr;
    QComboBox* filterCombo_ = nullptr;
    QListWidget* prefList_ = nullptr;
    QLabel* scanDevice_ = nullptr;
    std::unique_ptr<ScanDeviceSearch> scannerSearch_;
    std::unique_ptr<TRenderSizeForm> renderSizeForm_;
    std::unique_ptr<TPDFOutForm> pdfOutForm_;
};

inline constexpr const char* kProductTitle = "Tapetra 5.0";

} // namespace tapetra
