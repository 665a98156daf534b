/*
 * Checks that threads get database connections of their own, which close when the thread ends or
 * on CloseAll(). Real threads share one ThreadConnections, and results are compared after join(),
 * which also makes the plain captured variables readable without a lock.
 */
#include "model/ThreadConnections.h"
#include "model/CaseChanges.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <atomic>
#include <functional>
#include <thread>

namespace {

const char* const OwnerProperty = "owner";

} // namespace

TEST(ThreadConnectionsTest, AThreadsConnectionClosesOnThatThreadWhenItEnds)
{
    Model::CaseChanges changes;
    Model::ThreadConnections connections(changes);
    std::thread::id madeOn;
    std::thread::id closedOn;
    std::thread worker([&] {
        Model::FireBirdDatabase& connection = connections.ForCurrentThread();
        madeOn = std::this_thread::get_id();
        // Connected without a context object, the lambda runs on whichever thread destroys the
        // connection, and that is the thread being checked.
        QObject::connect(&connection, &QObject::destroyed, [&] { closedOn = std::this_thread::get_id(); });
        EXPECT_EQ(connections.FindForCurrentThread(), &connection);
        EXPECT_EQ(&connections.ForCurrentThread(), &connection);
    });
    worker.join();
    EXPECT_EQ(closedOn, madeOn);
    // The main thread never asked for a connection, and finding does not make one.
    EXPECT_EQ(connections.FindForCurrentThread(), nullptr);
}

TEST(ThreadConnectionsTest, ALaterThreadNeverGetsAnEndedThreadsConnection)
{
    // Threads made one after another mostly get the identifier of the one that ended before.
    Model::CaseChanges changes;
    Model::ThreadConnections connections(changes);
    for (int round = 0; round < 10; ++round) {
        std::thread worker([&] {
            EXPECT_EQ(connections.FindForCurrentThread(), nullptr) << round;
            Model::FireBirdDatabase& connection = connections.ForCurrentThread();
            // The mark identifies a reused connection even where a new one happens to get the same
            // address.
            EXPECT_FALSE(connection.property(OwnerProperty).isValid()) << round;
            connection.setProperty(OwnerProperty, round);
        });
        worker.join();
    }
}

TEST(ThreadConnectionsTest, ThreadsAliveTogetherHaveTheirOwnAndEndAfterCloseAll)
{
    Model::CaseChanges changes;
    Model::ThreadConnections connections(changes);
    Model::FireBirdDatabase* first = nullptr;
    Model::FireBirdDatabase* second = nullptr;
    std::atomic<int> holding { 0 };
    const auto hold = [&](Model::FireBirdDatabase*& connection) {
        connection = &connections.ForCurrentThread();
        // Both stay alive until both hold theirs.
        ++holding;
        // If one thread ended early, its connection could be freed and the other's made at the
        // same address, and comparing the pointers would prove nothing.
        while (holding < 2)
            std::this_thread::yield();
    };
    std::thread one(hold, std::ref(first));
    std::thread two(hold, std::ref(second));
    one.join();
    two.join();
    EXPECT_NE(first, second);

    // A thread whose connection was closed for it ends quietly, and one made for it anew closes at its end.
    int destroyed = 0;
    std::thread worker([&] {
        connections.ForCurrentThread();
        connections.CloseAll();
        // Only the second connection is watched, so a count of 1 means that it closed once, at the
        // thread's end.
        QObject::connect(&connections.ForCurrentThread(), &QObject::destroyed, [&] { ++destroyed; });
    });
    worker.join();
    EXPECT_EQ(destroyed, 1);
}
