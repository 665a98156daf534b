/*
 * Checks how a Firebird connection opens, fails and closes, and what state the case file is left
 * in. The first tests drive FireBirdDatabase directly and look at its error code, its open state
 * and the log. The last one goes through DatabaseModel, where each thread has its own connection,
 * and spoils one of them with a transaction that nobody will end before it closes the case.
 */
#include "model/FireBirdDatabase.h"
#include "model/DatabaseModel.h"
#include "tests/model/CaseFixture.h"
#include "tests/support/EmptyCase.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>

#include <ibase.h>

#include <atomic>
#include <thread>

namespace {

using FireBirdDatabaseTest = CaseFixture;

// Starts a transaction on the calling thread's attachment that the driver does not know, as one is left when a cancel
// lands in the driver's own commit of a statement's transaction: the driver drops it, the engine keeps it, and refuses
// the attachment's detach for it.
bool LeaveATransactionTheDriverForgot(Model::DatabaseModel& database)
{
    // The query stays in scope because the driver, and through it the native handle, is reached
    // from it.
    const QSqlQuery query = database.GetQuery();
    const QVariant handle = query.driver() ? query.driver()->handle() : QVariant();
    if (!handle.isValid())
        return false;
    isc_db_handle attachment = *static_cast<const isc_db_handle*>(handle.constData());
    isc_tr_handle transaction = 0;
    ISC_STATUS_ARRAY status = {};
    // One attachment with an empty parameter block starts a transaction with the default options.
    // Its handle is a local that is dropped on return, so nothing can commit or roll it back
    // later.
    isc_start_transaction(status, &transaction, 1, &attachment, 0, nullptr);
    // The status vector reports an error as 1 followed by a nonzero code, so { 1, 0 } counts as
    // started.
    return status[0] != 1 || status[1] == 0;
}

} // namespace

TEST_F(FireBirdDatabaseTest, FileThatIsNoDatabaseLeavesTheNotValidCode)
{
    QFile file(CasePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3 * 1024, 'x'));
    file.close();

    Model::FireBirdDatabase connection;
    EXPECT_FALSE(connection.Open(CasePath(), QStringLiteral("SYSDBA"), QString()));
    EXPECT_EQ(connection.GetLastErrorCode(), -922);
    EXPECT_FALSE(connection.IsOpen());
}

TEST_F(FireBirdDatabaseTest, MissingDriverPluginFailsWithoutErrorCode)
{
    Model::FireBirdDatabase connection;
    // The test's own folder holds no driver plugin, so the open fails before any engine is asked.
    // That is why the error code stays 0, unlike the -922 of a bad file.
    connection.SetDriverFolder(folder_.Path());
    EXPECT_FALSE(connection.Open(CasePath(), QStringLiteral("SYSDBA"), QString()));
    EXPECT_EQ(connection.GetLastErrorCode(), 0);
    EXPECT_TRUE(LogHas("Loading SQL Driver failed."));
    EXPECT_TRUE(LogHas("Firebird database is not initialized."));
}

TEST_F(FireBirdDatabaseTest, ReopeningMakesAFreshDriver)
{
    ASSERT_TRUE(CopyEmptyCase(CasePath()));
    Model::FireBirdDatabase connection;
    // Closing a connection that was never opened succeeds too.
    EXPECT_TRUE(connection.Close());
    ASSERT_TRUE(connection.Open(CasePath(), QStringLiteral("SYSDBA"), QString()));
    EXPECT_TRUE(connection.Close());
    EXPECT_FALSE(connection.IsOpen());
    ASSERT_TRUE(connection.Open(CasePath(), QStringLiteral("SYSDBA"), QString()));
    // The query is taken after the second open and run, since a driver that merely exists would
    // not prove that the new connection works.
    QSqlQuery query = connection.GetQuery();
    EXPECT_NE(query.driver(), nullptr);
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM KRITEMS")));
}

// The case still closes at rest (read-only) when a connection's detach is refused for a transaction the driver forgot,
// whichever close ends that connection.
TEST_F(FireBirdDatabaseTest, ARefusedDetachStillLeavesTheCaseAtRest)
{
    enum class Closer { WorkerItself, CaseCloseWhileWorkerWaits, CaseCloseOnItsOwnThread };
    const struct {
        const char* name;
        Closer closer;
    } rows[] = {
        { "a worker closes its own connection as it ends", Closer::WorkerItself },
        { "the case's close ends a waiting worker's connection", Closer::CaseCloseWhileWorkerWaits },
        { "the case's close ends its own thread's connection", Closer::CaseCloseOnItsOwnThread },
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a file of its own, case-1.kr to case-3.kr, so a case left in a bad state
        // cannot affect the next row.
        const QString path = CasePath(QStringLiteral("case-%1.kr").arg(++number));
        const std::unique_ptr<Model::DatabaseModel> database = OpenEmptyCase(path);
        if (row.closer == Closer::CaseCloseOnItsOwnThread) {
            ASSERT_TRUE(LeaveATransactionTheDriverForgot(*database));
            database->Close();
        } else {
            std::atomic_bool left { false };
            std::atomic_bool closed { false };
            bool started = false;
            std::thread worker([&] {
                started = LeaveATransactionTheDriverForgot(*database);
                if (row.closer == Closer::WorkerItself)
                    database->CloseThreadConnection();
                left = true;
                // Keeps the worker's thread alive, with its connection still open, until the case
                // has closed. Otherwise the thread could end first and this row would not test the
                // case's close.
                while (row.closer == Closer::CaseCloseWhileWorkerWaits && !closed)
                    std::this_thread::yield();
            });
            // The case may close only after the worker has left its transaction, or has also
            // closed its connection in the first row.
            while (!left)
                std::this_thread::yield();
            database->Close();
            // Must come before the join, because a waiting worker ends only when it sees this
            // flag.
            closed = true;
            worker.join();
            // Checked only after the join: a failed assertion returns from the test, and
            // destroying a thread that is still joinable ends the program.
            ASSERT_TRUE(started);
        }
        EXPECT_EQ(ReadOnlyFlag(path), 1) << "the case did not close at rest";
    }
}
