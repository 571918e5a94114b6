// The core's worker threads: jobs, parallel loops over bands, nesting,
// failures and shutdown.
#include "raster/base/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace tapetra;

// Three workers take 500 jobs. The pool's destructor runs at the closing brace, and runs is
// checked after it, so the destructor must finish every queued job before it returns. Only pool
// threads may run the jobs, which is at most three distinct ids, and none of them is the test's
// own thread.
TEST(ThreadPool, EverySubmittedJobRunsOnceOnTheWorkersAlsoThoseQueuedAtShutdown)
{
    std::atomic<int> runs{0};
    std::mutex m;
    std::set<std::thread::id> threads;
    {
        ThreadPool pool(3);
        EXPECT_EQ(pool.Workers(), 3);
        for (int i = 0; i < 500; ++i)
            pool.Submit([&] {
                ++runs;
                std::lock_guard lock(m);
                threads.insert(std::this_thread::get_id());
            });
    } // the destructor runs what is still queued
    EXPECT_EQ(runs, 500);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    EXPECT_LE(threads.size(), 3u);
}

TEST(ThreadPool, AFailingJobDoesNotEndItsWorker)
{
    ThreadPool pool(1);
    std::atomic<int> runs{0};
    // With a single worker, the thrown job comes first. The second job and the loop bands can only
    // run if that same worker survives the exception.
    pool.Submit([] { throw std::runtime_error("job failed"); });
    pool.Submit([&] { ++runs; });
    // The loop over 10 indices adds 10 to the 1 from the job before it, so the total is 11.
    pool.ParallelFor(10, [&](int b, int e) { runs += e - b; });
    // Submit does not wait for its job, so this polls for up to 500 × 2 ms, about one second, for
    // the count to reach 11.
    for (int i = 0; i < 500 && runs < 11; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(runs, 11);
}

TEST(ThreadPool, ParallelForCoversEveryIndexOnceInBandsOfAtLeastTheMinimum)
{
    ThreadPool pool(4);
    const struct {
        int count, minBand;
    } cases[] = {{1, 1}, {7, 1}, {100, 1}, {1000, 16}, {5, 64}, {4097, 3}};
    for (const auto& c : cases) {
        std::vector<std::atomic<int>> hits(static_cast<std::size_t>(c.count));
        std::atomic<int> shortBands{0};
        pool.ParallelFor(
            c.count,
            [&](int begin, int end) {
                // A fatal gtest assertion returns only from this lambda. Its band's hits then stay
                // 0, and the per-index check below reports it.
                ASSERT_LT(begin, end);
                // Only the band that ends at count may be shorter than the minimum, since it takes
                // the remainder.
                if (end - begin < c.minBand && end != c.count)
                    ++shortBands;
                for (int i = begin; i < end; ++i)
                    ++hits[static_cast<std::size_t>(i)];
            },
            c.minBand);
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(hits[static_cast<std::size_t>(i)], 1) << "index " << i << " of " << c.count;
        EXPECT_EQ(shortBands, 0) << c.count;
    }
    // A count of 0 must not call the body at all.
    pool.ParallelFor(0, [](int, int) { FAIL() << "no band for nothing"; });
}

TEST(ThreadPool, ParallelForUsesSeveralThreads)
{
    ThreadPool pool(2);
    std::mutex m;
    std::condition_variable cv;
    int inside = 0;
    bool overlapped = false;
    // Each band waits a while for another band to be running at the same time.
    pool.ParallelFor(
        3,
        [&](int, int) {
            // wait_for releases the lock while it waits, so another band can enter and raise
            // inside.
            std::unique_lock lock(m);
            ++inside;
            cv.notify_all();
            // The predicate is checked before any wait. The || keeps overlapped true once any band
            // has seen two bands inside.
            overlapped = overlapped || cv.wait_for(lock, std::chrono::seconds(5), [&] { return inside >= 2; });
        },
        1);
    EXPECT_TRUE(overlapped);
}

TEST(ThreadPool, NestedParallelForInsideJobsDoesNotDeadlock)
{
    // Every worker busy with a job that itself runs a parallel loop: the
    // callers do the bands that no worker is free for.
    ThreadPool pool(2);
    std::atomic<long> sum{0};
    std::atomic<int> jobsDone{0};
    for (int j = 0; j < 4; ++j)
        pool.Submit([&] {
            // This loop is entered on a worker thread, and all four jobs compete for two workers.
            pool.ParallelFor(1000, [&](int b, int e) {
                for (int i = b; i < e; ++i)
                    sum += i;
            });
            ++jobsDone;
        });
    // Allows up to 2500 × 2 ms, about five seconds, for all four jobs.
    for (int i = 0; i < 2500 && jobsDone < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(jobsDone, 4);
    // Each job adds 0 + 1 + … + 999 = 999 × 1000 / 2 = 499500, so the total is 4 × 499500 =
    // 1998000.
    EXPECT_EQ(sum, 4L * 999 * 1000 / 2);
}

TEST(ThreadPool, ABandThatThrowsReachesTheCallerAfterTheOthersEnded)
{
    ThreadPool pool(3);
    std::atomic<int> running{0}, maxAfter{0};
    EXPECT_THROW(pool.ParallelFor(
                     64,
                     [&](int begin, int) {
                         ++running;
                         // Band 0 throws before its decrement, so it alone stays counted in
                         // running.
                         if (begin == 0)
                             throw std::runtime_error("band failed");
                         std::this_thread::sleep_for(std::chrono::milliseconds(1));
                         --running;
                     },
                     1),
                 std::runtime_error);
    // Only the failing band is still counted: no other band runs on after the call.
    maxAfter = running.load();
    // If any band were still running after the throw reached the caller, it would decrement
    // running within these 20 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(running.load(), maxAfter.load());
    EXPECT_EQ(running.load(), 1);
}

TEST(ThreadPool, WorkerCountFromTheEnvironmentVariable)
{
    // The cases show the rules. Unset or empty falls back to the hardware count. Values from 1 to
    // 256 are taken, and a leading space is accepted ({" 3", 4} gives 3). 0, negatives, 257,
    // trailing letters, words and a number too large to fit all fall back to the hardware count. A
    // hardware count of 0 gives 1.
    const struct {
        const char* setting;
        unsigned hardware;
        int expected;
    } cases[] = {
        {nullptr, 8, 8}, {"", 8, 8},   {"3", 8, 3},     {"1", 2, 1},   {"256", 2, 256},
        {"0", 4, 4},     {"-2", 4, 4}, {"257", 4, 4},   {"2x", 4, 4},  {"many", 4, 4},
        {nullptr, 0, 1}, {" 3", 4, 3}, {"99999999999999999999", 4, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThreadCountFor(c.setting, c.hardware), c.expected)
            << (c.setting ? c.setting : "(unset)") << " on " << c.hardware;
}

TEST(ThreadPool, TheSharedPoolIsOneAndWorks)
{
    ThreadPool& a = SharedThreadPool();
    // Two calls must return the same object.
    EXPECT_EQ(&a, &SharedThreadPool());
    EXPECT_GE(a.Workers(), 1);
    std::atomic<int> n{0};
    a.ParallelFor(100, [&](int b, int e) { n += e - b; });
    EXPECT_EQ(n, 100);
}
