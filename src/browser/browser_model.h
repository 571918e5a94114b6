// The thumbnail browser without its window: the list of thumbnails, the
// selection, the scan of a folder with its cache file, and the log. The
// window and tapetra-cli drive it; everything here runs on their thread
// except the scan's workers, which never touch the list.
#pragma once

#include "browser_entry.h"
#include "folder_scan.h"
#include "grid_geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tapetra {

class ThreadPool;

class BrowserModel {
public:
    using LogFn = std::function<void(const std::string& line)>;
    explicit BrowserModel(LogFn log);
    ~BrowserModel();
    BrowserModel(const BrowserModel&) = delete;
    BrowserModel& operator=(const BrowserModel&) = delete;

    // StartScan: empties the list; for a folder (not empty) logs "Bearbeite
    // Verzeichnis: ...", reads the cache index ("Browser-Informationen
    // geladen." when there is a cache file) and starts the workers. `wake`:
    // see FolderScan.
    void StartScan(const std::string& folder, ThreadPool& pool, std::function<void()> wake,
                   FolderScan::Hooks hooks = {});
    bool Busy() const { return scan_ != nullptr; }
    const std::string& Folder() const { return folder_; }

    // What taking the next result did.
    enum class Step {
        Nothing,  // the next file in order is not done yet
        Appended, // a new entry at the end of the list
        Skipped,  // a file without thumbnail (logged when it failed)
        Finished, // every file is done, or the scan was stopped: time for ScanDone
    };
    // Takes the next result in file order, if it is ready.
    Step TakeNext();
    // The same, waiting for it.
    Step WaitNext();
    // How much of the next file in order has been read (0 ... 100).
    int Progress() const;

    // Closing during a scan: logs "Benutzerwunsch: Breche Bearbeitung ab..."
    // and asks the workers to stop after their current files.
    void RequestStop();
    // Finish: waits for the workers, drops the cache index, writes the cache
    // from the list ("Browser-Informationen geschrieben.") and logs
    // "Bearbeitung von Verzeichnis ... abgeschloßen.". Nothing without a scan.
    void ScanDone();

    const std::vector<BrowserEntry>& Entries() const { return entries_; }
    int Count() const { return static_cast<int>(entries_.size()); }

    // The selected entry, 1-based; 1 at the start even while the list is empty.
    int Selected() const { return selected_; }
    void Select(int selected) { selected_ = selected; }
    // An arrow key: moves the selection; true when it moved.
    bool Move(GridKey key, int columns);
    // The entry selected, or nullptr.
    const BrowserEntry* SelectedEntry() const;
    // The status text for the selection (Thumbnail: ... or "Bild: keins   ").
    std::string StatusText() const;

    // Files the current scan has started on.
    std::size_t FilesStarted() const { return scan_ ? scan_->FilesStarted() : 0; }

private:
    Step Apply(std::optional<FileOutcome> outcome);
    void Log(const std::string& line);

    LogFn log_;
    std::string folder_;
    std::vector<BrowserEntry> entries_;
    int selected_ = 1;
    std::unique_ptr<FolderScan> scan_;
};

// The folder as the log names it: without a trailing "/" (except "/" itself).
std::string FolderForLog(const std::string& folder);

} // namespace tapetra
