/*
 * Runs krb_util::Task, a QThread that calls a function with a QFileInfo, through the ways it can
 * end: interrupted before or during the run, returning by itself, and failing with an exception.
 * The interruption tests pass a Looper by reference, so the test and the task's thread share its
 * atomic fields. A test starts the task, waits for it with a time limit, and only then judges the
 * flags, the counters or the log.
 */
#include "platform/task/Task.h"
#include "platform/tracing/Tracer.h"
#include "tests/support/LogReader.h"
#include "tests/support/SleepUntil.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

// Half of the Looper's own 20 seconds, so a task that ignores its interrupt is still looping when
// the wait gives up, and the wait reports false.
constexpr unsigned long WaitLimitMs = 10000;

// Counts the task's finished() signals, which come from the task's own thread.
class FinishedCounter {
public:
    explicit FinishedCounter(krb_util::Task& task)
    {
        // Connected without a receiver object, so the lambda runs directly in the emitting thread;
        // hence the atomic count. The counter must outlive the task's run, so tests wait for the
        // task before they leave.
        QObject::connect(&task, &QThread::finished, [this] { ++count_; });
    }
    int Count() const { return count_.load(); }

private:
    std::atomic<int> count_ { 0 };
};

// Reaches interruption points until it is stopped, counting them; `started` is set at the first.
struct Looper {
    std::atomic<bool> started { false };
    std::atomic<int> points { 0 };
    std::atomic<bool> returned { false };

    void operator()(QFileInfo&)
    {
        started = true;
        // A fallback: if no interrupt ever arrives, the loop still ends and sets `returned`, which
        // the tests expect to stay false.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            krb_util::ThisTask::InterruptionPoint();
            // Comes after the interruption point, which leaves by an exception when an interrupt
            // is pending. Only points that were passed count, so an interrupt at the first one
            // leaves 0.
            ++points;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        returned = true;
    }
};

} // namespace

TEST(TaskTest, InterruptionPointOutsideATaskDoesNothing)
{
    EXPECT_NO_THROW(krb_util::ThisTask::InterruptionPoint());
    std::atomic<bool> threw { false };
    // An exception that left a std::thread's function would terminate the process, so it is caught
    // and kept in a flag for the main thread.
    std::thread plain([&threw] {
        try {
            krb_util::ThisTask::InterruptionPoint();
        } catch (...) {
            threw = true;
        }
    });
    plain.join();
    QThreadPool::globalInstance()->start([&threw] {
        try {
            krb_util::ThisTask::InterruptionPoint();
        } catch (...) {
            threw = true;
        }
    });
    // The pool's function holds `threw` by reference, so it has to be done before the flag is
    // read.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(WaitLimitMs));
    EXPECT_FALSE(threw.load());
}

TEST(TaskTest, InterruptBeforeStartStopsAtTheFirstPoint)
{
    Looper looper;
    QFileInfo info;
    krb_util::Task task(std::ref(looper), info);
    FinishedCounter finished(task);
    // There is no running thread yet: the request has to be kept until start() and take effect at
    // the first interruption point.
    task.SafeInterrupt();
    task.start();
    ASSERT_TRUE(task.wait(WaitLimitMs));
    EXPECT_TRUE(looper.started.load());
    EXPECT_EQ(looper.points.load(), 0);
    EXPECT_FALSE(looper.returned.load());
    EXPECT_EQ(finished.Count(), 1);
}

TEST(TaskTest, InterruptWhileRunningEndsTheTaskQuietly)
{
    Looper looper;
    QFileInfo info;
    krb_util::Task task(std::ref(looper), info);
    FinishedCounter finished(task);
    task.start();
    SleepUntil([&] { return looper.started.load(); }, WaitLimitMs);
    // Through the meta-object, as a connected signal reaches the slot.
    QMetaObject::invokeMethod(&task, "SafeInterrupt", Qt::DirectConnection);
    ASSERT_TRUE(task.wait(WaitLimitMs));
    EXPECT_FALSE(looper.returned.load());
    EXPECT_EQ(finished.Count(), 1);
}

TEST(TaskTest, FunctionThatReturnsFirstEndsNormallyAndFillsTheCallersInfo)
{
    QFileInfo info;
    // The function reaches no interruption point, so the pending interrupt has nowhere to act and
    // the function runs to its end.
    krb_util::Task task([](QFileInfo& found) { found.setFile("/media/found"); }, info);
    FinishedCounter finished(task);
    task.SafeInterrupt();
    task.start();
    ASSERT_TRUE(task.wait(WaitLimitMs));
    EXPECT_EQ(info.filePath(), "/media/found");
    EXPECT_EQ(finished.Count(), 1);
}

TEST(TaskTest, InterruptingOneTaskLeavesTheOtherRunning)
{
    Looper first;
    Looper second;
    QFileInfo firstInfo;
    QFileInfo secondInfo;
    krb_util::Task firstTask(std::ref(first), firstInfo);
    krb_util::Task secondTask(std::ref(second), secondInfo);
    firstTask.start();
    secondTask.start();
    ASSERT_TRUE(SleepUntil([&] { return first.started.load() && second.started.load(); }, WaitLimitMs));

    firstTask.SafeInterrupt();
    ASSERT_TRUE(firstTask.wait(WaitLimitMs));
    // Taken once the first task has ended, so any higher count proves that the second passed a
    // point after that.
    const int pointsAfterFirstEnded = second.points.load();
    // The other task goes on past its next interruption point, however long a busy machine keeps it from running.
    EXPECT_TRUE(SleepUntil([&] { return second.points.load() > pointsAfterFirstEnded; }, WaitLimitMs));
    EXPECT_TRUE(secondTask.isRunning());

    secondTask.SafeInterrupt();
    ASSERT_TRUE(secondTask.wait(WaitLimitMs));
    EXPECT_FALSE(second.returned.load());
}

TEST(TaskTest, OtherExceptionsAreLoggedAndEndTheTask)
{
    const std::string name = UniqueName("TaskTest");
    Tracer::Initialize(name.c_str(), 5, Tracer::TextLog);
    QFileInfo info;
    krb_util::Task failing([](QFileInfo&) { throw std::runtime_error("drive vanished"); }, info);
    // An int is not a std::exception and has no message to log, so it needs the separate "unknown
    // exception" text.
    krb_util::Task odd([](QFileInfo&) { throw 42; }, info);
    FinishedCounter failingFinished(failing);
    FinishedCounter oddFinished(odd);
    failing.start();
    odd.start();
    // Asserted only after the log is closed, read and removed, so that a timeout does not leave
    // the file behind.
    const bool ended = failing.wait(WaitLimitMs) && odd.wait(WaitLimitMs);
    Tracer::Uninitialize(Tracer::TextLog);

    const std::string path = Tracer::GetLogFilePath(name + ".log");
    const std::string log = ReadDescrambledLog(path);
    std::remove(path.c_str());
    ASSERT_TRUE(ended);
    EXPECT_EQ(failingFinished.Count(), 1);
    EXPECT_EQ(oddFinished.Count(), 1);
    EXPECT_NE(log.find("krb_util::Task::run: the task's function failed: drive vanished"), std::string::npos) << log;
    EXPECT_NE(log.find("failed with an unknown exception"), std::string::npos) << log;
}
