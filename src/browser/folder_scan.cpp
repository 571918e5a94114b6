/*
 * Runs the per-file scan on pool workers and hands out the results in file order. Workers claim
 * indices through the atomic nextFile_, store each outcome in its slot under mutex_, then signal
 * changed_ and call wake_. The consumer takes slot head_ only once it is ready. running_ counts
 * live runners, so Wait and the destructor block until no runner can still use the object.
 */
#include "folder_scan.h"

#include "check_value.h"

#include "raster/files/codecs/errors.h"
#include "raster/base/thread_pool.h"

#include <algorithm>

namespace tapetra {

FolderScan::FolderScan(std::string folder, std::vector<PictureFile> files, std::unique_ptr<const CacheIndex> index,
                       ThreadPool& pool, std::function<void()> wake, Hooks hooks)
    : folder_(std::move(folder)), files_(std::move(files)), index_(std::move(index)), pool_(pool),
      wake_(std::move(wake)), hooks_(std::move(hooks)), slots_(std::make_unique<Slot[]>(files_.size()))
{
}

FolderScan::~FolderScan()
{
    Stop();
    Wait();
}

void FolderScan::Start()
{
    // No more runners than workers or files; each runner loops over files, so 3 workers and 10
    // files start 3 runners.
    const int runners = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(pool_.Workers()), Count()));
    {
        std::lock_guard lock(mutex_);
        // running_ is raised before submitting, so Wait cannot return between submission and a
        // runner's start.
        running_ += runners;
    }
    for (int i = 0; i < runners; ++i)
        pool_.Submit([this] { Runner(); });
    if (runners == 0 && wake_)
        wake_(); // nothing to do: the consumer learns that the scan has ended
}

void FolderScan::Runner()
{
    ReadBuffer buffer; // one per worker, reused for every file it reads
    while (!stop_) {
        // fetch_add gives each index to exactly one runner.
        const std::size_t i = nextFile_.fetch_add(1);
        if (i >= Count())
            break;
        if (hooks_.fileStarting)
            hooks_.fileStarting(i);
        ++started_;
        Slot& slot = slots_[i];
        FileOutcome out;
        try {
            out = ScanFile(folder_, files_[i].name, files_[i].fileType, index_.get(), buffer, [&](int percent) {
                slot.percent = percent;
                // Progress wakes the consumer only while this file is the next one in order.
                if (head_ == i && wake_)
                    wake_();
            });
        } catch (...) {
            out = FileOutcome{};
            out.entry.name = files_[i].name;
            out.error = codecs::kErrNoMemory;
        }
        {
            std::lock_guard lock(mutex_);
            slot.outcome = std::move(out);
            slot.ready = true;
        }
        changed_.notify_all();
        if (wake_)
            wake_();
    }
    // Notified under the lock: once it is released the scan may be gone.
    std::lock_guard lock(mutex_);
    --running_;
    changed_.notify_all();
}

std::optional<FileOutcome> FolderScan::TakeNext()
{
    std::lock_guard lock(mutex_);
    const std::size_t h = head_;
    // After Stop nothing is handed out, not even results that are already ready.
    if (stop_ || h >= Count() || !slots_[h].ready)
        return std::nullopt;
    std::optional<FileOutcome> out(std::move(slots_[h].outcome));
    // The slot is left holding an empty outcome, which releases the moved-from data.
    slots_[h].outcome = FileOutcome{};
    head_ = h + 1;
    return out;
}

std::optional<FileOutcome> FolderScan::WaitNext()
{
    {
        std::unique_lock lock(mutex_);
        // Waits under the lock; TakeNext then locks again and checks the conditions anew.
        changed_.wait(lock, [&] { return stop_ || head_ >= Count() || slots_[head_].ready; });
    }
    return TakeNext();
}

bool FolderScan::Ended() const { return stop_ || head_ >= Count(); }

int FolderScan::HeadProgress() const
{
    const std::size_t h = head_;
    return h < Count() ? slots_[h].percent.load() : 0;
}

void FolderScan::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
}

void FolderScan::Wait()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return running_ == 0; });
}

} // namespace tapetra
