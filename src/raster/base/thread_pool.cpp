#include "thread_pool.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <memory>

namespace tapetra {

ThreadPool::ThreadPool(int workers)
{
    const int n = std::max(1, workers);
    threads_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        threads_.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void ThreadPool::Submit(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPool::Work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
            if (jobs_.empty())
                return; // ending, and nothing left to run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job();
        } catch (...) {
        }
    }
}

namespace {

// What the bands of one ParallelFor share. Helpers that start only after the
// caller has returned still find it alive through their shared_ptr, see
// that no band is left and end.
struct Bands {
    const std::function<void(int, int)>* body = nullptr;
    int count = 0, band = 1, total = 0;
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable done;
    int finished = 0; // bands ended, run or left out
    std::exception_ptr error;

    // Runs bands until none is left.
    void Run()
    {
        for (;;) {
            const int b = next.fetch_add(1);
            if (b >= total)
                return;
            std::exception_ptr thrown;
            bool skip;
            {
                std::lock_guard lock(mutex);
                skip = error != nullptr;
            }
            if (!skip) {
                try {
                    (*body)(b * band, std::min(count, (b + 1) * band));
                } catch (...) {
                    thrown = std::current_exception();
                }
            }
            std::lock_guard lock(mutex);
            if (thrown && !error)
                error = thrown;
            if (++finished == total)
                done.notify_all();
        }
    }
};

} // namespace

void ThreadPool::ParallelFor(int count, const std::function<void(int begin, int end)>& body, int minBand)
{
    if (count <= 0)
        return;
    // A few bands per thread, so that a slow band does not leave the others
    // idle. The caller is one of the threads.
    const int threads = Workers();
    const int band = std::max({1, minBand, (count + 4 * threads - 1) / (4 * threads)});
    const int total = (count + band - 1) / band;
    if (total == 1) {
        body(0, count);
        return;
    }
    auto bands = std::make_shared<Bands>();
    bands->body = &body;
    bands->count = count;
    bands->band = band;
    bands->total = total;
    const int helpers = std::min(threads - 1, total - 1);
    for (int i = 0; i < helpers; ++i)
        Submit([bands] { bands->Run(); });
    bands->Run();
    std::unique_lock lock(bands->mutex);
    bands->done.wait(lock, [&] { return bands->finished == bands->total; });
    if (bands->error)
        std::rethrow_exception(bands->error);
}

int ThreadCountFor(const char* setting, unsigned hardware)
{
    if (setting && *setting) {
        errno = 0;
        char* end = nullptr;
        const long n = std::strtol(setting, &end, 10);
        if (errno == 0 && *end == '\0' && n >= 1 && n <= 256)
            return static_cast<int>(n);
    }
    return hardware > 0 ? static_cast<int>(std::min(hardware, 256u)) : 1;
}

ThreadPool& SharedThreadPool()
{
    static ThreadPool pool(ThreadCountFor(std::getenv("TAPETRA_THREADS"), std::thread::hardware_concurrency()));
    return pool;
}

} // namespace tapetra
