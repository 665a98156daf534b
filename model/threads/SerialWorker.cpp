/*
 * Runs queued jobs on one thread: Push appends under the lock and wakes Loop, which takes them
 * from the front.
 */
#include "model/threads/SerialWorker.h"

namespace Model {

SerialWorker::SerialWorker()
    : thread_([this] { Loop(); })
{
}

SerialWorker::~SerialWorker()
{
    {
        const std::lock_guard<std::mutex> guard(lock_);
        closing_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

void SerialWorker::Push(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> guard(lock_);
        jobs_.push_back(std::move(job));
    }
    queued_.notify_one();
}

void SerialWorker::Loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> guard(lock_);
            queued_.wait(guard, [this] { return closing_ || !jobs_.empty(); });
            // Woken with nothing queued means closing, so the jobs left at destruction still run
            // first.
            if (jobs_.empty())
                return;
            // Moved out so that the job runs without the lock and can be pushed to meanwhile.
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // A packaged task keeps its job's exception for the future.
        job();
    }
}

} // namespace Model
