// Picture work in bands of rows on the shared thread pool. Progress is
// reported on the calling thread only: progress callbacks update windows,
// which belong to the thread that started the work.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tapetra {

// Handed to each band: Done(n) after n more rows are finished.
class RowTicker {
public:
    RowTicker(std::atomic<int>& done, const std::function<void(int)>& progress)
        : done_(done), progress_(progress), caller_(std::this_thread::get_id())
    {
    }
    void Done(int rows) const
    {
        const int now = done_.fetch_add(rows, std::memory_order_relaxed) + rows;
        if (progress_ && std::this_thread::get_id() == caller_)
            progress_(now);
    }

private:
    std::atomic<int>& done_;
    const std::function<void(int)>& progress_;
    std::thread::id caller_;
};

// Work below this many bytes runs on the calling thread alone: waking a
// helper would cost more than it saves.
inline constexpr std::int64_t kParallelBytes = std::int64_t{1} << 19;

// Calls body(begin, end, ticker) for bands of consecutive rows that together
// cover 0 .. rows - 1 once, and returns when all are done. Bands hold at
// least `minBand` rows. Work of fewer than kParallelBytes (rows x
// bytesPerRow), or a pool of one worker, runs as one band on the calling
// thread. progress(rowsDone), when set, is called on the calling thread
// only, with rising counts, whenever a band there ticks, after each of about
// 25 slices that the rows are then worked in one after the other, and once
// more with `rows` at the end if that was not the last count it saw. The first
// exception of a band reaches the caller (see ThreadPool::ParallelFor).
void ForRowBands(int rows, std::int64_t bytesPerRow, int minBand,
                 const std::function<void(int begin, int end, const RowTicker& ticker)>& body,
                 const std::function<void(int rowsDone)>& progress = {});

// Whether ForRowBands would split work of this size.
bool RunsInParallel(int rows, std::int64_t bytesPerRow);

// How many bands of ForRowBands can run at the same time for work of this size.
int ConcurrentBands(int rows, std::int64_t bytesPerRow);

// Scratch memory of the bands, one set for each band that can run at the
// same time, all made before the first band starts: a shortage of memory
// shows before anything has been written. A band takes a set for its run.
template <class Set>
class BandScratch {
public:
    // make(set) fills each set; what it throws (std::bad_alloc) leaves here.
    template <class Make>
    BandScratch(int count, Make&& make) : sets_(static_cast<std::size_t>(count > 0 ? count : 1))
    {
        for (Set& s : sets_) {
            make(s);
            free_.push_back(&s);
        }
    }
    BandScratch(const BandScratch&) = delete;
    BandScratch& operator=(const BandScratch&) = delete;

    class Lease {
    public:
        Lease(BandScratch& owner, Set* set) : owner_(owner), set_(set) {}
        ~Lease()
        {
            std::lock_guard lock(owner_.mutex_);
            owner_.free_.push_back(set_);
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Set& operator*() const { return *set_; }
        Set* operator->() const { return set_; }

    private:
        BandScratch& owner_;
        Set* set_;
    };

    Lease Take()
    {
        std::lock_guard lock(mutex_);
        Set* s = free_.back();
        free_.pop_back();
        return Lease(*this, s);
    }

private:
    std::deque<Set> sets_; // addresses stay put
    std::vector<Set*> free_;
    std::mutex mutex_;
};

} // namespace tapetra
