// The editor's file commands: new, open, save and save as, with the save
// prompt before a picture replaces a modified document.
#include "editor_shell.h"
#include "file_types.h"

#include "operations/operation.h"
#include "raster/base/user_messages.h"
#include "raster/files/dibfile.h"
#include "raster/picture/rastra.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace tapetra {

namespace {

// Shown as an information message whenever SaveDib does not return 1.
constexpr const char* kSaveFailed = "Fehler: Datei konnte nicht gespeichert werden!";

// "Reset the attributes to normal": a file the owner may not write becomes
// writable again, as the save replaces it anyway.
void MakeWritable(const std::string& path)
{
    // The error_code overloads keep a failing check or permission change from throwing; a path
    // that does not exist is left alone.
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                     ec);
}

} // namespace

// True when there is nothing to save, on No, or on Yes when the save cleared Modified; Cancel,
// closing the box, or a save that fails or whose save-as dialog is cancelled all give false, so
// the caller stops.
bool EditorShell::SavePrompt()
{
    if (!frame_.Modified)
        return true;
    switch (ShowMessage("Änderungen in " + frame_.FileName + " speichern?", "Tapetra: Pinselwerk", MsgIcon::Error,
                        MsgButtons::YesNoCancel)) {
    case MsgAnswer::No: return true;
    // FileSaveItemClick reports nothing, so success is read back from Modified, which stays set
    // when saving fails or is cancelled.
    case MsgAnswer::Yes: FileSaveItemClick(); return !frame_.Modified;
    default: return false;
    }
}

void EditorShell::FileNewItemClick()
{
    if (!SavePrompt())
        return;
    const std::optional<NewPictureChoice> choice = window_.AskNewPicture();
    if (!choice)
        return;
    TDib picture;
    // TiefeBox's entry becomes bits per pixel, e.g. the default entry 3 gives a 24-bit picture.
    newdib(picture, choice->width, choice->height, DepthOfEntry(choice->depthIndex), nullptr, 0);
    // A picture without bits is taken as out of memory, and the document stays as it was.
    if (!picture.Bits) {
        ShowMessage(std::string(kEditorNoMemoryText), {}, MsgIcon::Error);
        return;
    }
    // White: the last entry of the standard palettes, 1 of the two-colour table.
    std::memset(picture.Bits, 255, DibImageSize(picture));
    NewWindow(std::move(picture), "NONAME");
}

void EditorShell::FileOpenItemClick()
{
    if (!SavePrompt())
        return;
    const std::optional<std::string> path = window_.AskOpenFile(openFolder_);
    if (!path)
        return;
    // The folder is remembered before loading, so the next open starts there even if this load
    // fails.
    openFolder_ = FolderPart(*path);
    LoadFile(*path);
}

void EditorShell::LoadFile(const std::string& path)
{
    TDib picture;
    OpenDib(picture, path, kFileTypeAuto, [this](int p) { ShowProzent(p); });
    if (picture.Bits) {
        installPicture(std::move(picture), FileNamePart(path));
        // The file link is cleared first, so if the selection cannot be made the document has no
        // path and Save goes through save-as.
        frame_.HasFilePath = false;
        frame_.FilePath.clear();
        frame_.FileType = 0;
        if (frame_.MakeEmptySelection()) {
            // Only extensions in file_types' in-place table give a non-zero type; for "x.png" the
            // type is 0, so HasFilePath stays false although FilePath is set, and Save asks for a
            // name.
            frame_.FileType = InPlaceFileType(path);
            frame_.HasFilePath = frame_.FileType != 0;
            frame_.FilePath = path;
            frame_.SizePaintBox();
            window_.PaletteChanged();
            frame_.setcol1(0);
            // The foreground takes palette index 0 and the background the last index, e.g. 255 on
            // a 256-colour picture.
            frame_.setcol2(DibColors(frame_.Dib) - 1);
        } else {
            ShowMessage("Konnte Bitmap nicht erstellen.", "Nicht genug freier Speicher(?)!", MsgIcon::Error);
        }
        // Both branches end unmodified with a fresh caption, even when the selection could not be
        // made.
        frame_.Modified = false;
        frame_.UpdateCaption();
    } else {
        // The title names the path; the text comes from the picture that failed to load.
        ShowMessage(DibErrorText(picture), "Fehler beim Laden (" + path + ")", MsgIcon::Error);
    }
    // The progress bar is reset after a load whether it succeeded or not.
    ShowProzent(0);
    UpdateAllColors();
    UpdateMenuItems();
}

bool EditorShell::askJpegQuality()
{
    // No stored setting means 75; the slider starts clamped to 1 … 99, so a stored 100 starts at
    // 99, while the answer is stored as the dialog returns it.
    const int stored = settings_.ReadInt(settings_keys::kJpegQuality).value_or(kDefaultJpegQuality);
    const std::optional<int> quality = window_.AskJpegQuality(std::clamp(stored, 1, 99));
    if (!quality)
        return false;
    settings_.WriteInt(settings_keys::kJpegQuality, *quality);
    // The quality is handed to the raster library before SaveDib; false lets the caller abort the
    // save.
    SetJPEGQual(*quality);
    return true;
}

bool EditorShell::saveTo(const std::string& path, int fileType)
{
    MakeWritable(path);
    std::string error;
    // Only a return of exactly 1 counts as success.
    const int ok = SaveDib(frame_.Dib, path, fileType, [this](int p) { ShowProzent(p); }, &error);
    // Reset before the message, so the bar is cleared on failure as well.
    ShowProzent(0);
    if (ok != 1) {
        ShowMessage(kSaveFailed, {}, MsgIcon::Information);
        return false;
    }
    return true;
}

void EditorShell::FileSaveItemClick()
{
    // Without a usable path the command becomes save-as, which asks for the JPEG quality itself.
    if (!frame_.HasFilePath) {
        FileSaveAsItemClick();
        return;
    }
    // JIF and JPG ask for the quality on every save; cancelling leaves the file and Modified
    // untouched.
    if ((frame_.FileType == kFileTypeJif || frame_.FileType == kFileTypeJpg) && !askJpegQuality())
        return;
    if (!saveTo(frame_.FilePath, frame_.FileType))
        return;
    frame_.Modified = false;
    frame_.FileName = FileNamePart(frame_.FilePath);
    frame_.UpdateCaption();
}

void EditorShell::FileSaveAsItemClick()
{
    const std::optional<SaveChoice> choice = window_.AskSaveFile(saveFolder_);
    // Cancelling or an empty name does nothing.
    if (!choice || choice->name.empty())
        return;
    const int fileType = SaveFilterFileType(choice->entry);
    // A filter entry that maps to type 0 ends the command silently.
    if (fileType == 0)
        return;
    std::string name = choice->name;
    // The folder comes from the name as typed, before any extension is added; a name without '/'
    // gives an empty folder.
    saveFolder_ = FolderPart(name);
    if (!HasExtension(name))
        name += SaveEntryExtension(choice->entry);
    if ((fileType == kFileTypeJif || fileType == kFileTypeJpg) && !askJpegQuality())
        return;
    if (!saveTo(name, fileType))
        return;
    frame_.Modified = false;
    // The document takes over the new path and type only after a successful write, so later saves
    // go straight there.
    frame_.HasFilePath = true;
    frame_.FileType = fileType;
    frame_.FilePath = name;
    frame_.FileName = FileNamePart(name);
    frame_.UpdateCaption();
}

} // namespace tapetra
