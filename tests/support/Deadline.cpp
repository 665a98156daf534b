/*
 * Runs a watcher thread beside a step that may block. The destructor sets done_ under the lock,
 * wakes the watcher and joins it; if the limit passes first, the watcher reports the step and ends
 * the process. Because the wait tests done_, a wake-up sent before the wait begins is not lost.
 */
#include "tests/support/Deadline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

std::string RunningTestName()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("(no test)");
}

} // namespace

Deadline::Deadline(std::chrono::milliseconds limit, std::string step)
{
    watcher_ = std::thread([this, limit, step = std::move(step), test = RunningTestName()] {
        std::unique_lock<std::mutex> guard(lock_);
        if (ended_.wait_for(guard, limit, [this] { return done_; }))
            return;
        // The blocked thread cannot be freed, so nothing after this can run: the report is the last word.
        std::fprintf(stderr, "[  FAILED  ] %s: %s is still blocked after %lld ms\n", test.c_str(), step.c_str(),
            static_cast<long long>(limit.count()));
        // _Exit does not flush the stdio streams, so output still buffered would be lost without
        // this.
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    });
}

Deadline::~Deadline()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        done_ = true;
    }
    ended_.notify_all();
    watcher_.join();
}
