#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace Model {

// One thread that runs the jobs given to it one after another, in the order given, so that a job that
// comes often does not wait each time for a thread to start. Its destructor runs the jobs still queued and
// joins the thread, so whatever the jobs read must outlive the worker.
class SerialWorker {
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // The job's result, or its exception, once it has run.
    template <typename Job> auto Run(Job job) -> std::future<decltype(job())>
    {
        auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
        std::future<decltype(job())> result = task->get_future();
        Push([task] { (*task)(); });
        return result;
    }

private:
    void Push(std::function<void()> job);
    void Loop();

    std::mutex lock_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> jobs_;
    bool closing_ = false;
    std::thread thread_;
};

} // namespace Model
