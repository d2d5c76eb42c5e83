#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kradin {

// Picture work spread over the cores: job(0) ... job(count - 1), each run once, taken in index
// order by worker threads (one fewer than the cores) and by the thread that waits, which works
// while it waits rather than idling. Jobs must not throw. Destroying the object runs no job that
// has not started and waits for those that have, so an early return after a failed job is safe.
// With no thread to be had, every job runs on the waiting thread.
class ParallelJobs {
public:
    ParallelJobs(std::size_t count, std::function<void(std::size_t)> job);
    ~ParallelJobs();
    ParallelJobs(const ParallelJobs&) = delete;
    ParallelJobs& operator=(const ParallelJobs&) = delete;

    // Returns once job(index) has run.
    void Wait(std::size_t index);
    void WaitAll();

private:
    // Runs the next job not yet started; false when every job has started.
    bool RunNext(std::unique_lock<std::mutex>& lock);
    void Work();

    std::function<void(std::size_t)> job_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::size_t next_ = 0;
    std::vector<bool> done_;
    std::vector<std::jthread> workers_;
};

// Runs job(0) ... job(count - 1) over the cores and returns when all have run.
void RunParallelJobs(std::size_t count, std::function<void(std::size_t)> job);

} // namespace kradin
