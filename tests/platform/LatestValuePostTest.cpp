// Reports from a worker that come faster than the receiving thread takes them reach the receiver as one, the latest;
// none is lost that came after a delivery had begun, and none reaches a receiver that has gone.

#include "platform/sync/LatestValuePost.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <vector>

namespace {

constexpr int Reports = 100;

TEST(LatestValuePostTest, ReportsThatWaitTogetherArriveAsTheLatestAndLaterOnesArriveAgain)
{
    TestApplication();
    std::vector<int> received;
    Platform::LatestValuePost post([&received](int value) { received.push_back(value); });
    // This thread runs no loop while the worker reports.
    std::unique_ptr<QThread> worker(QThread::create([&post] {
        for (int value = 1; value <= Reports; ++value)
            post.Report(value);
    }));
    worker->start();
    ASSERT_TRUE(worker->wait());
    QCoreApplication::processEvents();
    EXPECT_EQ(received, std::vector<int>({ Reports }));
    post.Report(Reports + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, std::vector<int>({ Reports, Reports + 1 }));
}

// A report that comes while the receiver runs, after the value it was handed had been read.
TEST(LatestValuePostTest, AReportDuringADeliveryIsDeliveredInTheNextTurn)
{
    TestApplication();
    std::vector<int> received;
    std::unique_ptr<Platform::LatestValuePost> post;
    post = std::make_unique<Platform::LatestValuePost>([&received, &post](int value) {
        received.push_back(value);
        if (value == 1)
            post->Report(2);
    });
    post->Report(1);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(received, std::vector<int>({ 1, 2 }));
}

TEST(LatestValuePostTest, WhatStillWaitsWhenThePostGoesIsDropped)
{
    TestApplication();
    bool received = false;
    auto post = std::make_unique<Platform::LatestValuePost>([&received](int) { received = true; });
    post->Report(1);
    post.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(received);
}

} // namespace
