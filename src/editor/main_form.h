// TDIBMainForm: the editor window "Tapetra: Pinselwerk". It shows the
// document frame (the view), the main menu and the command tool bar built
// from the editor's tables, the fourteen tool buttons, the option pages, the
// colour panel and the status bar with the progress bar. Its handlers hand
// every event to the editor's shell (document/editor_shell.h) and show what
// the shell reports; printing, scanning and the dialogs are the window's.
#pragma once

#include "colour_panel_widget.h"
#include "dialogs/effect_dialogs.h"
#include "dialogs/geometry_dialogs.h"
#include "document_view.h"
#include "option_pages.h"
#include "qt_clipboard.h"
#include "qt_settings.h"

#include "document/editor_shell.h"
#include "platform/sane_scanner.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;

namespace tapetra {

class QtPrinter;
class ScanDeviceSearch;

class TDIBMainForm : public QMainWindow, public EditorWindow {
    Q_OBJECT
public:
    // `printer`: the printer to print on, shared with the wizard; without
    // one the editor keeps its own on the printer the user chose last.
    explicit TDIBMainForm(QtPrinter* printer = nullptr, QWidget* parent = nullptr);
    ~TDIBMainForm() override;

    EditorShell& Shell() { return *shell_; }
    // The hand-over from the wizard: shows the editor modally with `picture`
    // as its document "NONAME" and, when it closes, gives the document's
    // picture back and starts over with a blank picture.
    TDib EditPicture(TDib picture);

    // Saves pictures of the window with `picture` and of its dialogs into
    // `folder` (the screenshot script), then hides the window.
    void SaveScreenshots(const TDib& picture, const QString& folder);
    // Pictures of selections, floating and pasted (part of SaveScreenshots).
    void SaveSelectionScreenshots(const TDib& picture, const QString& folder);
    // Pictures of strokes of the painting tools (part of SaveScreenshots).
    void SavePaintScreenshots(const TDib& picture, const QString& folder);
    // Pictures of the line, shape, fill and text tools (part of SaveScreenshots).
    void SaveShapeScreenshots(const TDib& picture, const QString& folder);
    void SaveValueDialogScreenshots(const TDib& picture, const QString& folder);
    // The geometry dialogs with their preview (part of SaveScreenshots).
    void SaveGeometryScreenshots(const TDib& picture, const QString& folder);

    DocumentView& View() { return *view_; }
    OptionPages& Options() { return *options_; }
    ColourPanelWidget& ColourPanel() { return *colours_; }
    QAction* Action(std::string_view item) const;
    QMenu* Menu(std::string_view name) const;
    QAbstractButton* ToolButtonOf(ToolButton button) const;
    QAbstractButton* SpeedButton(std::string_view name) const;
    QToolBar* SpeedPanel() const { return speedPanel_; }
    QToolBar* SpeedBar1() const { return speedBar_; }
    QString StatusPanel(int panel) const;
    int ProgressValue() const;
    QtPrinter& Printer() { return *printer_; }
    const QCursor& CursorOf(int number) const { return cursors_.at(static_cast<std::size_t>(number)); }

    // What the file dialogs would ask; tests set them, else the dialogs ask.
    std::function<std::optional<std::string>(const std::string& folder)> AskOpenFileName;
    std::function<std::optional<SaveChoice>(const std::string& folder)> AskSaveFileName;
    // Where the built-in PDF printer writes; empty cancels the print.
    std::function<QString(const QString& suggested)> AskPdfFileName;
    // How scanners are listed (SANE unless replaced).
    std::function<std::vector<ScanDeviceInfo>(std::string*)> ListScanners = ListScanDevices;

    // --- the window's own commands ----------------------------------------
    void Drucken1Click();
    void Druckereinrichten1Click();
    void Bildscannen1Click();
    void Scannerauswhlne1Click();
    // A scanned picture arrived (WM_USER + 1).
    void WMUser2(int pictureId);
    bool SearchingScanners() const { return scannerSearch_ != nullptr; }

    // --- EditorWindow --------------------------------------------------------
    std::optional<NewPictureChoice> AskNewPicture() override;
    std::optional<std::string> AskOpenFile(const std::string& folder) override;
    std::optional<SaveChoice> AskSaveFile(const std::string& folder) override;
    std::optional<int> AskJpegQuality(int quality) override;
    std::optional<COLORREF> AskColour(COLORREF colour) override;
    std::optional<ToolbarChoice> AskToolbars(const ToolbarChoice& current) override;
    std::optional<TextChoice> AskText(const TextChoice& start, TextColour& colours) override;
    std::optional<DialogValues> AskValues(const ValueDialog& dialog, const DialogValues& start,
                                          const PreviewFn& preview) override;
    // --- dialogs of catalogue operations -------------------------------------
    std::optional<OpCall> AskOperation(const OperationDialog& dialog) override;
    bool Print() override;
    bool PrinterSetup() override;
    bool Scan() override;
    bool SelectScanner() override;
    bool CloseEditor() override;
    void StartTimer(EditorTimer timer, int ms) override;
    void StopTimer(EditorTimer timer) override;
    void CaptionChanged(const std::string& caption) override;
    void StatusChanged(int panel, const std::string& text) override;
    void MenusChanged() override;
    void ControlsChanged() override;
    void SwatchesChanged() override;
    void PaletteChanged() override;
    void LabelsChanged() override;
    void ToolbarsChanged() override;
    void ProgressChanged(int percent) override;
    void ViewRepaint(const std::optional<Rect>& paintBoxRect) override;
    void ViewGeometryChanged() override;
    void OverlayChanged() override;
    void CursorChanged(int cursor) override;
    bool CaptureMouse() override;
    void ReleaseMouse() override;

signals:
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildSpeedPanel();
    void buildSpeedBar();
    void buildStatusBar();
    void searchScanners(std::function<void(const std::vector<ScanDeviceInfo>&)> then);
    void scanFrom(const QString& name, const QString& label);
    QTimer& timer(EditorTimer t) { return t == EditorTimer::Timer1 ? timer1_ : acolTimer_; }

    GeometryDialogMemory geometryDialogs_; // what the geometry dialogs remember
    QtSettingsStore settings_;
    QtClipboard clipboard_;
    std::unique_ptr<QtPrinter> ownPrinter_;
    QtPrinter* printer_ = nullptr;
    std::array<QCursor, 19> cursors_;
    QTimer timer1_, acolTimer_;
    std::unique_ptr<EditorShell> shell_;
    // Widgets, owned by the window, made after the shell whose frame they show.
    DocumentView* view_ = nullptr;
    OptionPages* options_ = nullptr;
    ColourPanelWidget* colours_ = nullptr;
    QWidget* rightColumn_ = nullptr;
    QToolBar* speedPanel_ = nullptr;
    QToolBar* speedBar_ = nullptr;
    QLabel* panel0_ = nullptr;
    QLabel* panel1_ = nullptr;
    QProgressBar* progress_ = nullptr;
    std::map<std::string, QAction*, std::less<>> actions_;
    std::map<std::string, QMenu*, std::less<>> menus_;
    std::map<std::string, QAbstractButton*, std::less<>> speedButtons_;
    std::array<QAbstractButton*, kToolCount> toolButtons_{};
    std::unique_ptr<ScanDeviceSearch> scannerSearch_;
    bool ready_ = false; // the widgets exist and show the shell
};

} // namespace tapetra
