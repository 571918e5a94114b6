// The worker threads of the core: a fixed set started once and fed with
// jobs, so that no call pays for starting threads of its own.
//
// SharedThreadPool() has one worker per hardware thread, or as many as the
// environment variable TAPETRA_THREADS asks for. Jobs run in the order they
// were submitted, each exactly once; a job may submit further jobs and may
// itself run ParallelFor.
//
// A parallel loop keeps at most Workers() threads busy, the calling thread
// counted: with one worker it runs on the caller alone, so TAPETRA_THREADS=1
// really means one thread doing the work.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tapetra {

class ThreadPool {
public:
    // Starts `workers` threads (at least one).
    explicit ThreadPool(int workers);
    // Runs the jobs still queued, then ends the threads.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    int Workers() const { return static_cast<int>(threads_.size()); }

    // Queues a job for the next free worker. An exception that leaves the job
    // is swallowed: nobody waits for it to report.
    void Submit(std::function<void()> job);

    // Calls body(begin, end) for bands of consecutive indices that together
    // cover 0 .. count - 1 once, on the calling thread and Workers() - 1
    // helpers, and returns when every band is done. Bands are handed out in
    // rising order. A band holds at least `minBand`
    // indices. The first exception thrown by a band is rethrown here once
    // the bands already started have ended; bands not started yet are then
    // left out.
    void ParallelFor(int count, const std::function<void(int begin, int end)>& body, int minBand = 1);

private:
    void Work();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
};

// The number of workers the shared pool gets for the value of
// TAPETRA_THREADS (nullptr when unset) on a machine with `hardware` threads:
// the variable's whole number from 1 to 256 when it holds one, else the
// hardware threads (at least 1).
int ThreadCountFor(const char* setting, unsigned hardware);

// The core's pool, started on first use and ended when the program ends.
ThreadPool& SharedThreadPool();

} // namespace tapetra
