// The wait that every worker's end goes through on the GUI thread: an end that was announced before the wait
// began, through a queued receiver that has not run yet, still ends it; a join asks the thread itself, asks its
// stop again until the run has ended, and delivers the run's questions meanwhile; every wait survives a quit.

#include "platform/sync/WaitUntil.h"
#include "tests/support/SleepUntil.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

namespace {

// Far more than a pass of the event loop takes, and far less than the rescue below.
constexpr qint64 PromptMs = 1000;
constexpr int RescueMs = 3000;

// A thread that ends at once and can run again.
class InstantTask : public QThread {
    void run() override { }
};

// A thread whose run is the given work.
class WorkThread : public QThread {
public:
    explicit WorkThread(std::function<void()> work)
        : work_(std::move(work))
    {
    }

private:
    void run() override { work_(); }

    std::function<void()> work_;
};

TEST(WaitUntilTest, AThreadThatEndedBeforeTheWaitBeganEndsItAtOnce)
{
    TestApplication();
    const auto task = std::make_unique<InstantTask>();
    bool ended = false;
    // Queued to this thread, as a worker's end reaches its owner.
    QObject::connect(task.get(), &QThread::finished, task.get(), [&ended] { ended = true; });
    task->start();
    // The losing order of the race: the thread has emitted its end before the wait connects to it.
    ASSERT_TRUE(task->wait(10000));
    ASSERT_FALSE(ended);
    // Should the wait miss the end, a second run of the thread ends it, and the test fails on the time.
    QTimer::singleShot(RescueMs, task.get(), [&task] { task->start(); });
    QElapsedTimer elapsed;
    elapsed.start();
    Platform::WaitUntil(task.get(), &QThread::finished, [&ended] { return ended; });
    EXPECT_LT(elapsed.elapsed(), PromptMs);
    EXPECT_TRUE(ended);
    task->wait();
}

TEST(JoinThreadTest, EndsPromptlyWhenTheThreadHasEnded)
{
    TestApplication();
    const struct {
        const char* name;
        bool start;
        bool endBeforeTheWait;
        unsigned long runMs;
    } cases[] = {
        { "never started", false, false, 0 },
        { "ended before the wait", true, true, 0 },
        { "ends during the wait", true, false, 300 },
    };
    for (const auto& entry : cases) {
        WorkThread task([&entry] { QThread::msleep(entry.runMs); });
        if (entry.start)
            task.start();
        if (entry.endBeforeTheWait) {
            ASSERT_TRUE(task.wait(10000)) << entry.name;
        }
        // Should the join miss the end, another run ends it, and the case fails on the time.
        QTimer::singleShot(RescueMs, &task, [&task] { task.start(); });
        QElapsedTimer elapsed;
        elapsed.start();
        Platform::JoinThread(task);
        EXPECT_LT(elapsed.elapsed(), static_cast<qint64>(entry.runMs) + PromptMs) << entry.name;
        EXPECT_FALSE(task.isRunning()) << entry.name;
    }
}

// A run that clears its flag as it begins, after the first request to stop, still ends: the stop is asked again.
TEST(JoinThreadTest, AsksTheStopAgainUntilTheRunHasEnded)
{
    TestApplication();
    std::atomic_bool stop { false };
    QSemaphore begun;
    WorkThread task([&stop, &begun] {
        begun.acquire();
        stop = false;
        while (!stop)
            QThread::msleep(1);
    });
    task.start();
    bool rescued = false;
    QTimer::singleShot(RescueMs, &task, [&stop, &rescued] {
        rescued = true;
        stop = true;
    });
    Platform::JoinThread(task, [&stop, &begun] {
        stop = true;
        begun.release();
    });
    EXPECT_FALSE(rescued);
    EXPECT_TRUE(task.isFinished());
}

// The run's question to this thread is answered while the join waits; otherwise the run would wait on it for ever.
TEST(JoinThreadTest, DeliversTheRunsQuestionWhileWaiting)
{
    TestApplication();
    QObject receiver;
    QSemaphore answered;
    bool answeredInTime = false;
    WorkThread task([&receiver, &answered, &answeredInTime] {
        QMetaObject::invokeMethod(
            &receiver, [&answered] { answered.release(); }, Qt::QueuedConnection);
        answeredInTime = answered.tryAcquire(1, RescueMs);
    });
    task.start();
    Platform::JoinThread(task);
    EXPECT_TRUE(answeredInTime);
}

// Qt's quit ends every running loop of the thread and refuses every new one until the outermost has returned: a
// termination signal during a case's open, a copy or a question's answer comes as such a quit. Each wait must still
// end on its own condition, with the events it waits for delivered, and then let the outermost loop end.
struct QuitDuringAWait {
    const char* name;
    // Starts the work (which takes about WorkMs after the quit) and waits for it; whether the wait saw it end.
    std::function<bool()> waitForWork;
};

void PrintTo(const QuitDuringAWait& row, std::ostream* out)
{
    *out << row.name;
}

constexpr int QuitAfterMs = 50;
constexpr unsigned long WorkMs = 300;
// A wait that outlives this has not survived the quit: the process is ended, since nothing else can end it.
constexpr int GiveUpMs = 20000;

// Set as the quit is asked, and by the work once it has seen the quit.
std::atomic_bool quitAsked { false };
std::atomic_bool workSawTheQuit { false };

// The work: held at its start until the quit has been asked, however late a busy machine lets the quit come, so that
// the quit lands inside the wait; it then takes WorkMs.
void Work()
{
    workSawTheQuit = SleepUntil([] { return quitAsked.load(); }, GiveUpMs / 2);
    QThread::msleep(WorkMs);
}

// The work's end announced to this thread through a queued signal, as a worker reaches its owner.
bool WaitUntilAnEndDelivered()
{
    WorkThread task(&Work);
    bool delivered = false;
    QObject::connect(&task, &QThread::finished, &task, [&delivered] { delivered = true; });
    task.start();
    Platform::WaitUntil(&task, &QThread::finished, [&delivered] { return delivered; });
    task.wait();
    return delivered;
}

// A pool task whose progress signal, posted before its end, must reach its receiver before the wait returns; the
// wait holds input back or lets it through as the flags say.
bool WaitForAPoolTask(QEventLoop::ProcessEventsFlags flags)
{
    QObject receiver;
    bool progressDelivered = false;
    const QFuture<void> task = QtConcurrent::run([&receiver, &progressDelivered] {
        Work();
        QMetaObject::invokeMethod(
            &receiver, [&progressDelivered] { progressDelivered = true; }, Qt::QueuedConnection);
    });
    Platform::WaitForFuture(task, flags);
    return task.isFinished() && progressDelivered;
}

bool JoinAThread()
{
    WorkThread task(&Work);
    task.start();
    Platform::JoinThread(task);
    return task.isFinished();
}

// The worker asks this thread a question after the quit and waits for the answer, as a grid read-back or a
// plug-in's question does.
bool JoinAThreadThatAsksThisThread()
{
    QObject receiver;
    bool answered = false;
    WorkThread task([&receiver, &answered] {
        Work();
        QMetaObject::invokeMethod(
            &receiver, [&answered] { answered = true; }, Qt::BlockingQueuedConnection);
    });
    task.start();
    Platform::JoinThread(task);
    return task.isFinished() && answered;
}

const QuitDuringAWait QuitsDuringAWait[] = {
    { "WaitUntil, ended by a queued receiver", &WaitUntilAnEndDelivered },
    { "WaitForFuture", [] { return WaitForAPoolTask(QEventLoop::ExcludeUserInputEvents); } },
    // The seal's wait lets the examiner's input through.
    { "WaitForFuture, letting input through", [] { return WaitForAPoolTask(QEventLoop::AllEvents); } },
    { "JoinThread", &JoinAThread },
    { "JoinThread, the worker asking this thread", &JoinAThreadThatAsksThisThread },
};

class QuitDuringAWaitTest : public ::testing::TestWithParam<QuitDuringAWait> { };

TEST_P(QuitDuringAWaitTest, TheWaitEndsOnItsOwnConditionAndTheQuitEndsTheLoop)
{
    TestApplication();
    std::atomic_bool waitEnded { false };
    std::thread giveUp([&waitEnded] {
        QElapsedTimer waited;
        waited.start();
        while (!waitEnded && waited.elapsed() < GiveUpMs)
            QThread::msleep(10);
        if (!waitEnded) {
            std::fprintf(stderr, "The wait did not end after the quit.\n");
            std::abort();
        }
    });
    quitAsked = false;
    workSawTheQuit = false;
    bool sawTheEnd = false;
    QElapsedTimer sinceTheWait;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(QuitAfterMs, [] {
            quitAsked = true;
            QCoreApplication::quit();
        });
        sawTheEnd = GetParam().waitForWork();
        waitEnded = true;
        sinceTheWait.start();
    });
    QCoreApplication::exec();
    waitEnded = true;
    giveUp.join();
    EXPECT_TRUE(workSawTheQuit) << "the work ended before the quit: nothing was tested";
    EXPECT_TRUE(sawTheEnd);
    // The outermost loop ends once the wait has returned to it, however long the work took on a busy machine.
    ASSERT_TRUE(sinceTheWait.isValid());
    EXPECT_LT(sinceTheWait.elapsed(), PromptMs);
}

INSTANTIATE_TEST_SUITE_P(Waits, QuitDuringAWaitTest, ::testing::ValuesIn(QuitsDuringAWait));

} // namespace
