/*
 * Spreads numbered jobs over worker threads and whichever thread waits, all drawing from one
 * counter through RunNext. The mutex guards that counter and the finished flags, and is released
 * while a job runs. A waiter sleeps only once every job has been handed out.
 */
#include "platform/image/parallel_jobs.h"

#include <algorithm>
#include <system_error>

namespace kradin {

ParallelJobs::ParallelJobs(std::size_t count, std::function<void(std::size_t)> job)
    : job_(std::move(job)), done_(count, false) {
    // hardware_concurrency may give 0, which would make cores - 1 wrap round.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workerCount = std::min(cores - 1, count);
    try {
        for (std::size_t i = 0; i < workerCount; ++i) {
            workers_.emplace_back([this] { Work(); });
        }
    } catch (const std::system_error&) {
        // Fewer workers than wished: the waiting thread takes up what they would have done.
    }
}

ParallelJobs::~ParallelJobs() {
    {
        // With every job marked as started, workers leave after the one in hand, and clear() joins
        // them.
        const std::lock_guard lock(mutex_);
        next_ = done_.size();
    }
    workers_.clear();
}

bool ParallelJobs::RunNext(std::unique_lock<std::mutex>& lock) {
    if (next_ >= done_.size()) {
        return false;
    }
    const std::size_t index = next_++;
    lock.unlock();
    job_(index);
    lock.lock();
    done_[index] = true;
    finished_.notify_all();
    return true;
}

void ParallelJobs::Work() {
    std::unique_lock lock(mutex_);
    while (RunNext(lock)) {
    }
}

void ParallelJobs::Wait(std::size_t index) {
    std::unique_lock lock(mutex_);
    while (!done_[index]) {
        if (!RunNext(lock)) {
            // Another thread is running this job.
            finished_.wait(lock);
        }
    }
}

void ParallelJobs::WaitAll() {
    for (std::size_t index = 0; index < done_.size(); ++index) {
        Wait(index);
    }
}

void RunParallelJobs(std::size_t count, std::function<void(std::size_t)> job) {
    ParallelJobs(count, std::move(job)).WaitAll();
}

} // namespace kradin
