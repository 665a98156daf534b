#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Watches a step that a regression would block for ever (an open of a FIFO waits for a writer that never comes):
// when the step outlives its limit, the running test is reported failed by name, with what was blocked, and the
// process ends, instead of hanging until CTest's timeout kills the whole suite without a word. Armed while it lives.
class Deadline {
public:
    Deadline(std::chrono::milliseconds limit, std::string step);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex lock_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watcher_;
};
