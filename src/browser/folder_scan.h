// The scan of a folder on worker threads. Each worker takes the next file
// not yet taken, reads it with its check value, and takes its thumbnail
// from the cache or decodes it; the results are handed out strictly in file
// order, one at a time, on the thread that consumes them (the window's, or
// the command line's main thread). Nothing of the list is touched by the
// workers.
#pragma once

#include "cache_file.h"
#include "folder_listing.h"
#include "scan_file.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tapetra {

class ThreadPool;

class FolderScan {
public:
    struct Hooks {
        // Called on the worker before it reads file `index` (tests hold workers here).
        std::function<void(std::size_t index)> fileStarting;
    };

    // `wake` is called from any thread whenever the next result in order, or
    // the reading progress of its file, may have changed; it must only pass
    // the news on (e.g. post an event), not take results itself. `index` may
    // be empty.
    FolderScan(std::string folder, std::vector<PictureFile> files, std::unique_ptr<const CacheIndex> index,
               ThreadPool& pool, std::function<void()> wake, Hooks hooks = {});
    // Stops the scan and waits for its workers.
    ~FolderScan();
    FolderScan(const FolderScan&) = delete;
    FolderScan& operator=(const FolderScan&) = delete;

    void Start();
    std::size_t Count() const { return files_.size(); }

    // The next result in file order when it is ready; nothing while it is
    // not, after the last one, and after Stop().
    std::optional<FileOutcome> TakeNext();
    // The same, waiting until the next result is ready (or the scan ended).
    std::optional<FileOutcome> WaitNext();
    // Every result taken, or stopped.
    bool Ended() const;
    // How much of the next file in order has been read, in percent.
    int HeadProgress() const;

    // Workers take no further file; the ones they are working on are
    // finished but not handed out.
    void Stop();
    // Waits until no worker of this scan runs any more.
    void Wait();

    // Files a worker has started on so far.
    std::size_t FilesStarted() const { return started_; }

private:
    struct Slot {
        std::atomic<int> percent{0};
        bool ready = false; // guarded by mutex_
        FileOutcome outcome;
    };
    void Runner();

    const std::string folder_;
    const std::vector<PictureFile> files_;
    const std::unique_ptr<const CacheIndex> index_;
    ThreadPool& pool_;
    const std::function<void()> wake_;
    const Hooks hooks_;
    std::unique_ptr<Slot[]> slots_;

    std::atomic<std::size_t> nextFile_{0};
    std::atomic<std::size_t> started_{0};
    std::atomic<std::size_t> head_{0}; // next result to hand out
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int running_ = 0; // runner jobs submitted and not yet ended
};

} // namespace tapetra
