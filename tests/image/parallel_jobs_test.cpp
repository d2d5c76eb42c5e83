/*
 * Checks that a batch of indexed jobs runs each index exactly once, that a job's result can be
 * read after waiting for it, and that destroying the batch early ends it. The jobs write only to
 * their own slot or to atomics, so the main thread may read a slot once it has waited for that job
 * or for the whole batch.
 */
#include "platform/image/parallel_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace kradin {
namespace {

TEST(ParallelJobs, RunsEveryJobOnceWhateverTheCount) {
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{6}, std::size_t{97}}) {
        SCOPED_TRACE(count);
        // Atomic, so that two runs of one job at the same moment on two threads would still count
        // as 2.
        std::vector<std::atomic<int>> runs(count);
        RunParallelJobs(count, [&](std::size_t index) { ++runs[index]; });
        for (std::size_t index = 0; index < count; ++index) {
            EXPECT_EQ(runs[index].load(), 1) << "job " << index;
        }
    }
}

// Each job's work is seen whole by the waiting thread once Wait returns for it, in any order.
TEST(ParallelJobs, WaitReturnsOnceThatJobHasRun) {
    constexpr std::size_t count = 12;
    std::vector<int> results(count, 0);
    ParallelJobs jobs(count, [&](std::size_t index) {
        // Sleeps of 0, 1 and 2 ms in turn let later jobs finish before earlier ones.
        std::this_thread::sleep_for(std::chrono::milliseconds(index % 3));
        results[index] = static_cast<int>(index * index);
    });
    for (const std::size_t index :
         {std::size_t{7}, std::size_t{0}, std::size_t{11}, std::size_t{3}}) {
        jobs.Wait(index);
        EXPECT_EQ(results[index], static_cast<int>(index * index));
    }
    jobs.WaitAll();
    for (std::size_t index = 0; index < count; ++index) {
        EXPECT_EQ(results[index], static_cast<int>(index * index));
    }
}

// Giving up after the first job starts no other and leaves none running behind.
TEST(ParallelJobs, DestroyingStopsJobsNotStartedAndWaitsForRunningOnes) {
    std::atomic<int> started = 0;
    std::atomic<int> finished = 0;
    {
        ParallelJobs jobs(1000, [&](std::size_t) {
            ++started;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++finished;
        });
        jobs.Wait(0);
    }
    const int startedAtEnd = started.load();
    EXPECT_EQ(finished.load(), startedAtEnd);
    EXPECT_LT(startedAtEnd, 1000);
    // Ten times a job's sleep, enough for a surviving worker to start another job and raise the
    // count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(started.load(), startedAtEnd);
}

} // namespace
} // namespace kradin
