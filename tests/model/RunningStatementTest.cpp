// A worker's statement ended from another thread: the statement fails at once, and the worker's connection goes on
// with its transaction, its next statements and its close, whenever the cancel came.
#include "model/RunningStatement.h"
#include "model/JoinedBulkRead.h"
#include "tests/model/CaseFixture.h"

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
        qint64 longMs = -1;
        std::thread worker([&] {
            {
                const Model::JoinedBulkRead read(*database);
                {
                    const Model::RunningStatement::Watch watch(running, *database);
                    QSqlQuery query = database->GetQuery();
                    watching = true;
                    if (row.duringTheStatement) {
                        QElapsedTimer took;
                        took.start();
                        longRan = query.exec(QString::fromLatin1(LongStatement)) && query.next();
                        longMs = took.elapsed();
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
        running.Cancel();
        cancelled = true;
        worker.join();
        if (row.duringTheStatement) {
            EXPECT_FALSE(longRan) << "the statement ran to its end";
            EXPECT_LT(longMs, PromptMs);
        }
        EXPECT_TRUE(nextRan) << "the cancel reached a statement after the watch";
        EXPECT_TRUE(afterRan) << "the cancel reached a statement after the transaction";
        database->Close();
        EXPECT_EQ(ReadOnlyFlag(CasePath(QStringLiteral("case-%1.kr").arg(number))), 1) << "the case did not close at rest";
    }
}

} // namespace
