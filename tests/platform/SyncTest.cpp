/*
 * Exercises the thread, event, handle and lock wrappers with real threads and descriptors. A
 * Thread is built with a function and hands it the pointer given to Start; a successful Wait is
 * what allows the next Start. Events hold a thread at a known point, so that its running state can
 * be tested without guessing at timing.
 */
#include "platform/sync/CriticalSection.h"
#include "platform/sync/Thread.h"
#include "platform/sync/WaitObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// The argument must point to a std::atomic<int> that lives until the thread has been waited for.
void CountUp(void* argument)
{
    ++*static_cast<std::atomic<int>*>(argument);
}

// Keeps its thread running until the test sets the event.
void WaitForEvent(void* argument)
{
    static_cast<Platform::ManualResetEvent*>(argument)->Wait(Platform::Infinite);
}

bool IsOpenDescriptor(int descriptor)
{
    // F_GETFD changes nothing and fails for a number that is not open.
    return ::fcntl(descriptor, F_GETFD) != -1;
}

} // namespace

TEST(ThreadTest, NeverStartedThreadWaitsAtOnce)
{
    Platform::Thread thread(&CountUp);
    EXPECT_TRUE(thread.Wait(0));
}

TEST(ThreadTest, RestartsAfterASuccessfulWait)
{
    std::atomic<int> runs { 0 };
    Platform::Thread thread(&CountUp);
    thread.Start(&runs);
    EXPECT_TRUE(thread.Wait(Platform::Infinite));
    thread.Start(&runs);
    EXPECT_TRUE(thread.Wait(5000));
    EXPECT_EQ(runs.load(), 2);
}

TEST(ThreadTest, RunningThreadTimesOutAndRefusesASecondStart)
{
    // Declared before the thread, so that it is destroyed after it.
    Platform::ManualResetEvent release;
    Platform::Thread thread(&WaitForEvent);
    thread.Start(&release);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(thread.Wait(50));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
    // The wait that timed out did not end the run, so the thread still counts as started.
    EXPECT_THROW(thread.Start(&release), AutoHandleException);
    // Has to come before the last wait, as the thread's function waits without a limit.
    release.Set();
    EXPECT_TRUE(thread.Wait(5000));
}

TEST(ManualResetEventTest, SetFromAnotherThreadWakesTheWaiterAndStaysSetUntilReset)
{
    Platform::ManualResetEvent event;
    EXPECT_FALSE(event.Wait(0));
    std::thread setter([&event] {
        // Gives the main thread time to be blocked in Wait, so that Set has a waiter to wake.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        event.Set();
    });
    EXPECT_TRUE(event.Wait(10000));
    setter.join();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Reset());
    EXPECT_FALSE(event.Wait(0));
    EXPECT_TRUE(event.Reset()); // resetting a clear event is no failure
}

TEST(AutoHandleTest, OwnsClosesAndReleases)
{
    EXPECT_THROW(AutoHandle(AutoHandle::InvalidHandle), AutoHandleException);
    int released = -1;
    int closed = -1;
    {
        AutoHandle owner(::open("/dev/null", O_RDONLY));
        closed = owner.Get();
        AutoHandle keeper(::open("/dev/null", O_RDONLY));
        // Release gives up ownership, so the descriptor outlives the block and the test has to
        // close it itself.
        released = keeper.Release();
        EXPECT_EQ(keeper.Get(), AutoHandle::InvalidHandle);
    }
    EXPECT_FALSE(IsOpenDescriptor(closed));
    EXPECT_TRUE(IsOpenDescriptor(released));
    ::close(released);
}

TEST(CriticalSectionTest, IsRecursiveAndExcludesOtherThreads)
{
    Platform::CriticalSection section;
    int shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                Platform::AutoCriticalSection outer(section);
                // Locks again on the same thread, which would hang if the section were not
                // recursive.
                Platform::AutoCriticalSection inner(section);
                // A plain int: the total of 4 times 10000 is reliable only if the section keeps
                // the other threads out.
                ++shared;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(shared, 40000);
}
