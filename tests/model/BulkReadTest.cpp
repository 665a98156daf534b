#include "model/DatabaseModel.h"
#include "model/HeldBulkRead.h"
#include "model/JoinedBulkRead.h"
#include "model/JoinedBulkWrite.h"
#include "model/threads/SerialWorker.h"
#include "tests/model/CaseFixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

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
        QSqlQuery query = database_->Transactions().GetKeptTransactionQuery();
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM DATAS")) || !query.next())
            throw std::runtime_error("cannot count the stored values");
        return query.value(0).toInt();
    }

    // A value stored and committed on a thread of its own, which moves the case's change count on.
    void StoreValueElsewhere()
    {
        Model::SerialWorker writer;
        writer
            .Run([&] {
                const char value = 'z';
                database_->AddDatasItem(nullptr, 1, 0, &value, 1);
                database_->CloseThreadConnection();
            })
            .get();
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

        const uint64_t changesAfterCommit = database_->ChangeCount();
        const uint64_t nextRead = database_->Transactions().BeginBulkRead();
        EXPECT_NE(nextRead, firstRead);
        EXPECT_EQ(ValuesSeenByTheRead(), before + 1);
        // And the read that sees the value goes on while nothing changes.
        EXPECT_EQ(database_->Transactions().BeginBulkRead(), nextRead);
        EXPECT_EQ(database_->ChangeCount(), changesAfterCommit);
        database_->Transactions().EndBulkRead(nextRead);
        writer.Run([&] { database_->CloseThreadConnection(); }).get();
    }
}

// Each case object counts its own changes: another case's change begins no new read of this one (every new read
// costs a commit).
TEST_F(BulkReadTest, AnotherCasesChangeRestartsNoReadOfThisOne)
{
    const auto other = OpenEmptyCase(CasePath(QStringLiteral("other.kr")));
    const uint64_t read = database_->Transactions().BeginBulkRead();
    const char value = 'o';
    other->AddDatasItem(nullptr, 1, 0, &value, 1);
    EXPECT_EQ(database_->Transactions().BeginBulkRead(), read);
    database_->Transactions().EndBulkRead(read);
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
    uint64_t read = 0;
    {
        const Model::JoinedBulkRead joined(*database_);
        read = database_->Transactions().BeginBulkRead();
        EXPECT_TRUE(database_->Transactions().IsBulkReadRunning(read));
        StoreValueElsewhere();
        EXPECT_EQ(countValues(), before);
        EXPECT_TRUE(database_->Transactions().IsBulkReadRunning(read));
    }
    EXPECT_FALSE(database_->Transactions().IsBulkReadRunning(read));
    EXPECT_EQ(countValues(), before + 1);
}

// The readers that end their own read, as the program nests them on one thread (the export's or validation's joined
// read around a loader's page, a stage's joined read inside the whole check's).
struct Reader {
    const char* name;
    std::function<std::shared_ptr<void>(Model::DatabaseModel&)> begin;
};

const Reader Readers[] = {
    { "a joined read", [](Model::DatabaseModel& database) { return std::make_shared<Model::JoinedBulkRead>(database); } },
    { "a held read", [](Model::DatabaseModel& database) { return std::make_shared<Model::HeldBulkRead>(database); } },
};

// A reader nested in another on the same thread goes on in the outer one's read and leaves it running when it ends,
// whether the case changed before the inner one began or while it lived: the outer one still sees the case as it was
// at its start, and sees the change once it has ended.
TEST_F(BulkReadTest, ANestedReaderLeavesTheOuterOnesReadRunning)
{
    for (const Reader& outerReader : Readers)
        for (const Reader& innerReader : Readers)
            for (const bool changeBeforeInner : { true, false }) {
                SCOPED_TRACE(std::string(innerReader.name) + " in " + outerReader.name
                    + (changeBeforeInner ? ", the case changing before it" : ", the case changing while it lives"));
                int before = 0;
                {
                    const std::shared_ptr<void> outer = outerReader.begin(*database_);
                    const uint64_t read = database_->Transactions().BeginBulkRead();
                    before = ValuesSeenByTheRead();
                    if (changeBeforeInner)
                        StoreValueElsewhere();
                    {
                        const std::shared_ptr<void> inner = innerReader.begin(*database_);
                        EXPECT_EQ(database_->Transactions().BeginBulkRead(), read);
                        if (!changeBeforeInner)
                            StoreValueElsewhere();
                    }
                    EXPECT_TRUE(database_->Transactions().IsBulkReadRunning(read));
                    EXPECT_EQ(ValuesSeenByTheRead(), before);
                }
                EXPECT_EQ(ValuesSeenByTheRead(), before + 1);
            }
}

} // namespace
