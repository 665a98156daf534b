#include "model/DatabaseModel.h"
#include "model/JoinedBulkRead.h"
#include "model/JoinedBulkWrite.h"
#include "model/threads/SerialWorker.h"
#include "tests/model/CaseFixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <chrono>
#include <functional>
#include <memory>

namespace {

class BulkReadTest : public CaseFixture {
protected:
    void SetUp() override
    {
        CaseFixture::SetUp();
        database_ = OpenEmptyCase(CasePath());
    }

    void TearDown() override
    {
        database_.reset();
        CaseFixture::TearDown();
    }

    // The count of stored values as the calling thread's running bulk read sees them.
    int ValuesSeenByTheRead()
    {
        QSqlQuery query = database_->Transactions().GetBulkWriteQuery();
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM DATAS")) || !query.next())
            throw std::runtime_error("cannot count the stored values");
        return query.value(0).toInt();
    }

    // A value stored inside the calling thread's numbered bulk write, as a grid's cells are: no change noted.
    void StoreValueIn(uint64_t bulkWrite)
    {
        const Model::JoinedBulkWrite joined(*database_, bulkWrite);
        const char value = 'x';
        database_->AddDatasItem(nullptr, 1, 0, &value, 1);
    }

    std::unique_ptr<Model::DatabaseModel> database_;
};

// How a writer's bulk write comes to commit on its own thread.
struct CommitWay {
    const char* name;
    std::function<uint64_t(Model::DatabaseModel&)> begin;
    std::function<void(Model::DatabaseModel&, uint64_t)> commit;
};

// Plenty of time: a group whose age is past this is full.
constexpr std::chrono::hours LongAgo(24);

const CommitWay CommitWays[] = {
    { "its end", [](Model::DatabaseModel& database) { return database.Transactions().BeginBulkWrite(); },
        [](Model::DatabaseModel& database, uint64_t) { database.Transactions().EndBulkWrite(); } },
    { "the thread's next statement", [](Model::DatabaseModel& database) { return database.Transactions().BeginBulkWrite(); },
        [](Model::DatabaseModel& database, uint64_t) {
            QSqlQuery query = database.GetQuery();
            query.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        } },
    { "the thread's connection closing", [](Model::DatabaseModel& database) { return database.Transactions().BeginBulkWrite(); },
        [](Model::DatabaseModel& database, uint64_t) { database.CloseThreadConnection(); } },
    { "the thread's next bulk write", [](Model::DatabaseModel& database) { return database.Transactions().BeginBulkWrite(); },
        [](Model::DatabaseModel& database, uint64_t) {
            database.Transactions().BeginBulkWrite();
            database.Transactions().EndBulkWrite();
        } },
    { "a full group of stored files", [](Model::DatabaseModel& database) { return database.Transactions().BeginFileWrite(); },
        [](Model::DatabaseModel& database, uint64_t bulkWrite) {
            database.Transactions().SetFileWriteGroupClock([] { return std::chrono::steady_clock::now() + LongAgo; });
            database.Transactions().EndFileWrite(bulkWrite, 1);
            database.Transactions().SetFileWriteGroupClock(nullptr);
        } },
};

// A reader whose transaction began while a writer's was open sees nothing of what that writer stores: once the
// writer has committed, however it comes to commit, the reader's next bulk read must see the stored value,
// not go on in its old snapshot.
TEST_F(BulkReadTest, ABulkReadBegunDuringAWriteIsNotKeptOnceTheWriteCommits)
{
    for (const CommitWay& way : CommitWays) {
        SCOPED_TRACE(way.name);
        Model::SerialWorker writer;
        const uint64_t bulkWrite = writer.Run([&] { return way.begin(*database_); }).get();
        const uint64_t firstRead = database_->Transactions().BeginBulkRead();
        const int before = ValuesSeenByTheRead();
        writer.Run([&] { StoreValueIn(bulkWrite); }).get();
        writer.Run([&] { way.commit(*database_, bulkWrite); }).get();

        const uint64_t changesAfterCommit = Model::DatabaseModel::ChangeCount();
        const uint64_t nextRead = database_->Transactions().BeginBulkRead();
        EXPECT_NE(nextRead, firstRead);
        EXPECT_EQ(ValuesSeenByTheRead(), before + 1);
        // And the read that sees the value goes on while nothing changes.
        EXPECT_EQ(database_->Transactions().BeginBulkRead(), nextRead);
        EXPECT_EQ(Model::DatabaseModel::ChangeCount(), changesAfterCommit);
        database_->Transactions().EndBulkRead(nextRead);
        writer.Run([&] { database_->CloseThreadConnection(); }).get();
    }
}

// A reader's transaction is never taken for a writer's, nor the other way round, and ends on its own.
TEST_F(BulkReadTest, ReadsAndWritesAreNumberedApart)
{
    const uint64_t read = database_->Transactions().BeginBulkRead();
    EXPECT_TRUE(database_->Transactions().IsBulkReadRunning(read));
    EXPECT_FALSE(database_->Transactions().IsBulkWriteRunning(read));
    EXPECT_FALSE(database_->Transactions().JoinBulkWrite(read));
    database_->Transactions().EndBulkRead(read);
    EXPECT_FALSE(database_->Transactions().IsBulkReadRunning(read));

    const uint64_t write = database_->Transactions().BeginBulkWrite();
    EXPECT_TRUE(database_->Transactions().IsBulkWriteRunning(write));
    EXPECT_FALSE(database_->Transactions().IsBulkReadRunning(write));
    EXPECT_FALSE(database_->Transactions().JoinBulkRead(write));
    // A reader's end leaves a writer's bulk write running.
    database_->Transactions().EndBulkRead(write);
    EXPECT_TRUE(database_->Transactions().IsBulkWriteRunning(write));
    database_->Transactions().EndBulkWrite();
}

// While a joined read lives, the thread's plain reads run inside it and see the case as it was at its start;
// the read ends with it.
TEST_F(BulkReadTest, AJoinedReadHoldsEveryReadOfTheThreadUntilItEnds)
{
    const auto countValues = [this] { return Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM DATAS")).toInt(); };
    const int before = countValues();
    Model::SerialWorker writer;
    uint64_t read = 0;
    {
        const Model::JoinedBulkRead joined(*database_);
        read = database_->Transactions().BeginBulkRead();
        EXPECT_TRUE(database_->Transactions().IsBulkReadRunning(read));
        writer
            .Run([&] {
                const char value = 'y';
                database_->AddDatasItem(nullptr, 1, 0, &value, 1);
                database_->CloseThreadConnection();
            })
            .get();
        EXPECT_EQ(countValues(), before);
        EXPECT_TRUE(database_->Transactions().IsBulkReadRunning(read));
    }
    EXPECT_FALSE(database_->Transactions().IsBulkReadRunning(read));
    EXPECT_EQ(countValues(), before + 1);
}

} // namespace
