// The picture intake of the wizard window: the loader with its three paths
// (raster file, vector drawing, PDF pages), taking a new picture over, the
// favourite folders and saving the current picture.
#include "main_form.h"
#include "pdf_out_form.h"
#include "render_size_form.h"

#include "intake/picture_intake.h"
#include "platform/emf_drawing.h"
#include "platform/pdf_pages.h"
#include "raster/files/dibfile.h"
#include "raster/files/program_files.h"
#include "raster/base/user_messages.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

namespace tapetra {

namespace {

// The general text names the file as given, without its folder.
std::string loadFailedText(const QString& name)
{
    return "Fehler: Die Datei " + name.toStdString() + " konnte nicht geladen werden!";
}

// The two forms of the load error box: the library's own text under the
// general caption when it has one, else the general text.
void showLoadError(const QString& name, const std::string& detail)
{
    const std::string general = loadFailedText(name);
    // A detail of five characters or fewer counts as no text, and the general message then shows
    // under the caption "Fehler". A longer detail becomes the message, with the general text as
    // its caption.
    if (detail.size() > 5)
        ShowMessage(detail, general, MsgIcon::None, MsgButtons::Ok);
    else
        ShowMessage(general, "Fehler", MsgIcon::None, MsgButtons::Ok);
}

void showFolders(QListWidget& list, const PrefFolders& folders)
{
    list.clear();
    for (const std::string& entry : folders.Entries())
        list.addItem(QFile::decodeName(QByteArray::fromStdString(entry)));
}

} // namespace

bool TMainForm::openfilenow(const QString& name)
{
    // The file is looked for in the folder returned by SelectedFolder, with the name encoded for
    // the file system; the name alone picks the loader.
    const std::string path = SelectedFolder() + QFile::encodeName(name).toStdString();
    bool taken = false;
    switch (LoaderForName(name.toStdString())) {
    case Loader::Pdf:
        openPdfFile(name, path);
        // PDF pages are written out as separate files and no picture is taken over, so the call
        // reports false however the split ended.
        return false;
    case Loader::Vector:
        taken = openVectorFile(name, path);
        break;
    case Loader::Raster:
        taken = openRasterFile(name, path);
        break;
    }
    // The name the poster's PDF file is named after; the start picture has none.
    if (taken)
        pictureFile_ = startPictureMode_ ? QString() : QFile::decodeName(QByteArray::fromStdString(path));
    return taken;
}

bool TMainForm::openRasterFile(const QString& name, const std::string& path)
{
    TDib picture;
    // In start picture mode the file is read as kFileTypeJif; otherwise OpenDib works out the
    // type. The progress callback feeds the status bar, and the bar is reset to 0 afterwards
    // whether or not loading worked.
    OpenDib(picture, path, startPictureMode_ ? kFileTypeJif : kFileTypeAuto, [this](int p) { SetProSatus(p); });
    SetProSatus(0);
    if (!picture.Bits) {
        // A failed load leaves picture.Bits empty, and the current picture stays as it was.
        showLoadError(name, DibErrorText(picture));
        return false;
    }
    takeOverPicture(std::move(picture));
    return true;
}

bool TMainForm::openVectorFile(const QString& name, const std::string& path)
{
    std::string error;
    const std::optional<EmfDrawing> drawing = EmfDrawing::Open(path, &error);
    if (!drawing) {
        ShowMessage(loadFailedText(name), "Fehler", MsgIcon::None, MsgButtons::Ok);
        return false;
    }
    // The render size form is reused for every drawing. It is given the drawing's own size, the
    // user's chosen width and height set the raster size, and cancelling loads nothing.
    TRenderSizeForm& form = *renderSizeForm_;
    form.SetSourceSize(drawing->Width(), drawing->Height());
    if (form.exec() != QDialog::Accepted)
        return false;
    SetProSatus(0);
    TDib picture = drawing->Render(form.ChosenWidth(), form.ChosenHeight(), [this](int p) { SetProSatus(p); });
    SetProSatus(0);
    if (!picture.Bits) {
        ShowMessage(loadFailedText(name), "Fehler", MsgIcon::None, MsgButtons::Ok);
        return false;
    }
    takeOverPicture(std::move(picture));
    return true;
}

void TMainForm::openPdfFile(const QString& name, const std::string& path)
{
    TPDFOutForm& form = *pdfOutForm_;
    if (form.exec() != QDialog::Accepted)
        return;
    const int dpi = form.Dpi();
    // The pages go into the PDF's own folder: everything up to and including the last '/', so
    // "/a/b/doc.pdf" gives "/a/b/". With no '/' at all, npos + 1 wraps to 0 and the folder is
    // empty.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    ShowStatus(QString::fromUtf8("PDF-Seiten werden gespeichert..."));
    SetProSatus(0);
    const PdfSplitResult result = PDF2JPG(path, dpi, folder, [this](int p) { SetProSatus(p); });
    SetProSatus(0);
    if (!result.error.empty()) {
        ShowStatus("Bereit");
        ShowMessage(result.error, "Fehler: Die Datei " + name.toStdString() + " konnte nicht zerlegt werden!",
                    MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    ShowStatus(QString::fromUtf8("%1 Seiten als JPEG gespeichert").arg(result.pages));
}

void TMainForm::takeOverPicture(TDib picture)
{
    layout_->TakeOverPicture(std::move(picture));
    // The crop is reset to the whole new picture, because the old crop was set for the previous
    // picture's size.
    crop_ = {0, 0, layout_->ImgW(), layout_->ImgH()};
    PictureChanged();
    // Favourite folders collect only folders a picture was actually loaded from, never the start
    // picture's folder.
    if (!startPictureMode_)
        AddToPrefFolders(SelectedFolder());
}

void TMainForm::AddToPrefFolders(const std::string& folder)
{
    // The list is refreshed from prefFolders_ so it shows whatever Add kept, and then the whole
    // set is written back.
    prefFolders_.Add(folder);
    showFolders(*prefList_, prefFolders_);
    // Not being able to write the file is no reason to bother the user.
    (void)prefFolders_.Save(ProgramFileForWriting(kFoldersFile));
}

void TMainForm::readPrefFolders()
{
    prefFolders_.Load(ProgramFileForReading(kFoldersFile));
    showFolders(*prefList_, prefFolders_);
}

void TMainForm::buildFileMenu()
{
    QMenu* file = menuBar()->addMenu("&Datei");
    file->setObjectName("DateiMenu");
    QAction* save = file->addAction("&Speichern unter...");
    save->setObjectName("SaveBtn");
    save->setStatusTip("Bild in einer Datei speichern");
    save->setToolTip("Bild in einer Datei speichern");
    connect(save, &QAction::triggered, this, [this] { SaveBtnClick(); });
    // SaveBtnClick calls whatever is stored here and saves nothing when it is empty. The dialog
    // returns the chosen name and the 1-based index of the chosen filter, which is 0 when the
    // selected text is not found because indexOf gives -1.
    AskSaveFileName = [this]() -> std::pair<QString, int> {
        const QStringList filters = QString::fromStdString(GetDIBSaveFilter()).split(";;");
        QString selected = filters.value(0);
        const QString name = QFileDialog::getSaveFileName(this, "Speichern unter", folder_, filters.join(";;"),
                                                          &selected);
        return {name, static_cast<int>(filters.indexOf(selected)) + 1};
    };
}

void TMainForm::SaveBtnClick()
{
    // With no asker the name comes back empty, which saves nothing, just like a cancelled dialog.
    const auto [chosen, filterIndex] = AskSaveFileName ? AskSaveFileName() : std::pair<QString, int>{};
    if (chosen.isEmpty())
        return;
    // The filter index picks both the file type and, through SaveNameFor, the final name; index 2
    // means the second entry of GetDIBSaveFilter's list.
    const std::string name = SaveNameFor(QFile::encodeName(chosen).toStdString(), filterIndex);
    std::string error;
    SetProSatus(0);
    const int ok = SaveDib(layout_->Picture, name, SaveFileTypeFor(filterIndex), [this](int p) { SetProSatus(p); },
                           &error);
    SetProSatus(0);
    // Beyond the library's silence: a picture that was not saved must not
    // look as if it were.
    if (!ok)
        ShowMessage(error.empty() ? std::string("Unbekannter Fehler") : error,
                    "Fehler: Die Datei " + QFileInfo(QFile::decodeName(QByteArray::fromStdString(name)))
                                               .fileName()
                                               .toStdString() +
                        " konnte nicht gespeichert werden!",
                    MsgIcon::Error, MsgButtons::Ok);
}

} // namespace tapetra
