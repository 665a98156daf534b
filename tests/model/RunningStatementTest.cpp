// A worker's statement ended from another thread: the statement fails at once, and the worker's connection goes on
// with its transaction, its next statements and its close, whenever the cancel came.
#include "model/RunningStatement.h"
#include "model/JoinedBulkRead.h"
#include "tests/model/CaseFixture.h"
#include "tests/support/SleepUntil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Runs for many seconds: a triple join of the engine's own list of fields.
const char* const LongStatement = "SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C";
constexpr int PromptMs = 2000;
// How long the engine may take to start the statement on a busy machine.
constexpr int StartMs = 60000;

// Whether the engine itself shows the long statement running on another attachment: a cancel that comes before it has
// started finds nothing to end. Each look is a transaction of its own, since the engine's monitoring tables keep one
// picture per transaction.
bool EngineRunsTheLongStatement(Model::DatabaseModel& database)
{
    QSqlQuery query = database.GetQuery();
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 "
                                     "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING 'RDB$FIELDS C'"))
        && query.next() && query.value(0).toInt() > 0;
}

using RunningStatementTest = CaseFixture;

TEST_F(RunningStatementTest, ACancelEndsTheStatementRunningNowAndTheConnectionGoesOn)
{
    const struct {
        const char* name;
        bool duringTheStatement;
    } rows[] = {
        { "a cancel while the statement runs", true },
        // A cancel that finds no statement running ends none that comes later.
        { "a cancel between two statements", false },
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<Model::DatabaseModel> database
            = OpenEmptyCase(CasePath(QStringLiteral("case-%1.kr").arg(++number)));
        Model::RunningStatement running;
        std::atomic_bool watching { false };
        std::atomic_bool cancelled { false };
        bool longRan = false;
        bool nextRan = false;
        bool afterRan = false;
        std::atomic<qint64> longEndedAt { -1 };
        QElapsedTimer clock;
        clock.start();
        std::thread worker([&] {
            {
                const Model::JoinedBulkRead read(*database);
                {
                    const Model::RunningStatement::Watch watch(running, *database);
                    QSqlQuery query = database->GetQuery();
                    watching = true;
                    if (row.duringTheStatement) {
                        longRan = query.exec(QString::fromLatin1(LongStatement)) && query.next();
                        longEndedAt = clock.elapsed();
                    } else {
                        while (!cancelled)
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                }
                QSqlQuery next = database->GetQuery();
                nextRan = next.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE")) && next.next();
            }
            {
                QSqlQuery after = database->GetQuery();
                afterRan = after.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE")) && after.next();
            }
            database->CloseThreadConnection();
        });
        while (!watching)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bool seenRunning = false;
        if (row.duringTheStatement)
            seenRunning = SleepUntil([&] { return EngineRunsTheLongStatement(*database); }, StartMs);
        const qint64 cancelledAt = clock.elapsed();
        running.Cancel();
        cancelled = true;
        worker.join();
        if (row.duringTheStatement) {
            EXPECT_TRUE(seenRunning) << "the engine never showed the statement running";
            EXPECT_FALSE(longRan) << "the statement ran to its end";
            EXPECT_LT(longEndedAt - cancelledAt, PromptMs) << "the statement went on after the cancel";
        }
        EXPECT_TRUE(nextRan) << "the cancel reached a statement after the watch";
        EXPECT_TRUE(afterRan) << "the cancel reached a statement after the transaction";
        database->Close();
        EXPECT_EQ(ReadOnlyFlag(CasePath(QStringLiteral("case-%1.kr").arg(number))), 1) << "the case did not close at rest";
    }
}

} // namespace
