/*
 * Holds the browser's thumbnail list and 1-based selection, filled from a FolderScan in file
 * order. StartScan replaces any scan and clears the list; TakeNext or WaitNext pass each outcome
 * through Apply into a Step until Finished, then ScanDone stops the scan and writes the cache from
 * the list.
 */
#include "browser_model.h"

#include "cache_file.h"

#include "raster/base/thread_pool.h"

namespace tapetra {

std::string FolderForLog(const std::string& folder)
{
    std::string f = folder;
    // Stripping stops at one character, so "/" stays "/" while "a//" becomes "a".
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    return f;
}

BrowserModel::BrowserModel(LogFn log) : log_(std::move(log)) {}

BrowserModel::~BrowserModel() = default; // the scan stops and waits for its workers

void BrowserModel::Log(const std::string& line)
{
    if (log_)
        log_(line);
}

void BrowserModel::StartScan(const std::string& folder, ThreadPool& pool, std::function<void()> wake,
                             FolderScan::Hooks hooks)
{
    // The old scan goes before the list is cleared; an empty folder leaves no scan, so Busy() is
    // false.
    scan_.reset();
    entries_.clear();
    folder_ = folder;
    if (folder.empty())
        return;
    Log("Bearbeite Verzeichnis: " + FolderForLog(folder));
    std::unique_ptr<CacheIndex> index = CacheIndex::Load(folder);
    if (index->Opened())
        Log("Browser-Informationen geladen.");
    std::vector<PictureFile> files;
    std::string error;
    // A listing error is only logged: the scan still starts with the files collected, so Busy()
    // turns true and Finished still follows.
    if (!ListPictureFiles(folder, files, error))
        Log("Fehler beim Lesen von Verzeichnis " + FolderForLog(folder) + " [" + error + "]");
    scan_ = std::make_unique<FolderScan>(folder, std::move(files), std::move(index), pool, std::move(wake),
                                         std::move(hooks));
    scan_->Start();
}

BrowserModel::Step BrowserModel::Apply(std::optional<FileOutcome> outcome)
{
    // No outcome means the next file in order is not ready; Finished comes only once the scan has
    // ended.
    if (!outcome)
        return scan_->Ended() ? Step::Finished : Step::Nothing;
    switch (outcome->kind) {
    case FileOutcome::Kind::Entry:
        entries_.push_back(std::move(outcome->entry));
        return Step::Appended;
    case FileOutcome::Kind::Failed:
        Log("Fehler beim Laden von " + outcome->entry.name + " [" + outcome->error + "]");
        return Step::Skipped;
    case FileOutcome::Kind::Dropped:
        return Step::Skipped;
    }
    return Step::Skipped;
}

BrowserModel::Step BrowserModel::TakeNext()
{
    if (!scan_)
        return Step::Nothing;
    return Apply(scan_->TakeNext());
}

BrowserModel::Step BrowserModel::WaitNext()
{
    if (!scan_)
        return Step::Nothing;
    return Apply(scan_->WaitNext());
}

int BrowserModel::Progress() const { return scan_ ? scan_->HeadProgress() : 0; }

void BrowserModel::RequestStop()
{
    if (!scan_ || scan_->Ended())
        return;
    Log("Benutzerwunsch: Breche Bearbeitung ab...");
    scan_->Stop();
}

void BrowserModel::ScanDone()
{
    if (!scan_)
        return;
    scan_->Stop();
    scan_->Wait();
    scan_.reset(); // with it the cache index and its open file
    // The scan, and with it the index's open cache file, is gone before the cache is written.
    const CacheWrite saved = SaveCache(folder_, entries_);
    if (saved == CacheWrite::Written || saved == CacheWrite::Unchanged)
        Log("Browser-Informationen geschrieben.");
    Log("Bearbeitung von Verzeichnis " + FolderForLog(folder_) + " abgeschloßen.");
}

bool BrowserModel::Move(GridKey key, int columns)
{
    // An unchanged index counts as no move.
    const int moved = MoveSelection(selected_, Count(), columns, key);
    if (moved == selected_)
        return false;
    selected_ = moved;
    return true;
}

const BrowserEntry* BrowserModel::SelectedEntry() const
{
    // selected_ may lie outside the list (it is 1 while the list is empty), which yields nullptr.
    return selected_ >= 1 && selected_ <= Count() ? &entries_[static_cast<std::size_t>(selected_ - 1)] : nullptr;
}

std::string BrowserModel::StatusText() const
{
    const BrowserEntry* e = SelectedEntry();
    return SelectionText(e ? &e->info : nullptr, selected_, Count());
}

} // namespace tapetra
