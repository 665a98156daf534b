#include "model/threads/SerialWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(SerialWorker, RunsJobsInTheOrderGivenOnOneThreadAndPassesTheirResults)
{
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::future<int> last;
    {
        Model::SerialWorker worker;
        for (int job = 0; job < 50; ++job)
            last = worker.Run([&, job] {
                // The first job is slow: the later ones wait their turn.
                if (job == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                order.push_back(job);
                threads.push_back(std::this_thread::get_id());
                return job * 2;
            });
        std::future<void> failing = worker.Run([] { throw std::runtime_error("job failed"); });
        EXPECT_THROW(failing.get(), std::runtime_error);
    }
    EXPECT_EQ(last.get(), 98);
    ASSERT_EQ(order.size(), 50u);
    for (int job = 0; job < 50; ++job)
        EXPECT_EQ(order[job], job);
    EXPECT_NE(threads.front(), std::this_thread::get_id());
    for (const std::thread::id& thread : threads)
        EXPECT_EQ(thread, threads.front());
}

// The destructor runs what is still queued before it joins: a caller whose jobs read its data can count on
// them having ended.
TEST(SerialWorker, EndsOnlyOnceEveryQueuedJobHasRun)
{
    int ran = 0;
    {
        Model::SerialWorker worker;
        for (int job = 0; job < 5; ++job)
            worker.Run([&ran] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++ran;
            });
    }
    EXPECT_EQ(ran, 5);
}

} // namespace
