#include "model/CaseResources.h"
#include "model/FireBirdDatabase.h"
#include "model/HeldBulkRead.h"
#include "model/JoinedBulkRead.h"
#include "model/JoinedBulkWrite.h"
#include "model/threads/SerialWorker.h"
#include "platform/links/SymbolicLinkHelper.h"
#include "pluginmanager/contract/Exception.h"
#include "tests/model/CaseFixture.h"
#include "tests/pluginmanager/fixtures/FixtureCalls.h"
#include "tests/support/Deadline.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/NoRegularFiles.h"
#include "tests/support/Privileges.h"
#include "tests/support/RecordDamage.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/SmallFileSystem.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using DatabaseModelTest = CaseFixture;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Bytes that no engine takes for a database header.
QByteArray NotADatabase()
{
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.append(static_cast<char>((i * 37 + 11) % 251));
    return bytes;
}

} // namespace

TEST_F(DatabaseModelTest, CreatedCaseHoldsTheSchemaVersionAndThisProduct)
{
    FixtureCalls loaderCalls(StandInLoaderFolder());
    auto database = CreateOpenCase(CasePath());
    // Both creating and opening tell the loader the product and the case's version.
    EXPECT_EQ(loaderCalls.Text(), "SetService 9 '1.0.1.7'\nSetService 9 '1.0.1.7'\n");
    const auto version = database->GetVersion();
    EXPECT_EQ(version.first, QStringLiteral("1.0.1.7"));
    EXPECT_EQ(version.second, QStringLiteral("9"));
    EXPECT_EQ(Model::DatabaseModel::GetScriptVersion(), QStringLiteral("1.0.1.7"));
    EXPECT_TRUE(database->IsEmpty());
    EXPECT_EQ(database->GetDatabasePath(), CasePath());
    EXPECT_FALSE(database->IsRootNodeCreated());
}

TEST_F(DatabaseModelTest, CaseFileHasTheEngineSettingsOfTheFormat)
{
    auto database = CreateOpenCase(CasePath());
    QSqlQuery query = Execute(*database,
        QStringLiteral(
            "SELECT MON$PAGE_SIZE, MON$SQL_DIALECT, MON$FORCED_WRITES, MON$ODS_MAJOR, MON$READ_ONLY FROM MON$DATABASE"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 16384);
    EXPECT_EQ(query.value(1).toInt(), 3);
    EXPECT_EQ(query.value(2).toInt(), 1);
    EXPECT_EQ(query.value(3).toInt(), 12);
    EXPECT_EQ(query.value(4).toInt(), 0);
}

TEST_F(DatabaseModelTest, CreateOverAnExistingFileFailsAndLeavesItUnchanged)
{
    const QByteArray original("an examiner's earlier file");
    WriteFile(CasePath(), original);
    Model::DatabaseModel database(nullptr);
    EXPECT_FALSE(database.Create(CasePath(), 9));
    EXPECT_TRUE(LogHas("The file was not copied."));
    EXPECT_EQ(ReadFile(CasePath()), original);
}

// A new case holds evidence from its first byte: its file is the user's alone whatever the umask.
TEST_F(DatabaseModelTest, ACreatedCaseIsTheUsersAloneWhateverTheUmask)
{
    int number = 0;
    for (const mode_t mask : TestedUmasks) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << mask);
        const QString path = CasePath(QStringLiteral("created-%1.kr").arg(++number));
        Model::DatabaseModel database(nullptr);
        {
            const ScopedUmask umask(mask);
            ASSERT_TRUE(database.Create(path, 9));
        }
        EXPECT_EQ(PermissionsOf(QFile::encodeName(path).toStdString()), 0600);
    }
}

TEST_F(DatabaseModelTest, CaseCreatedOnAPoolThreadOpensOnTheCallingThread)
{
    Model::DatabaseModel database(nullptr);
    QSignalSpy progress(&database, &Model::DatabaseModel::signalCreateCaseProgress);
    {
        // A pool of the test's own, whose threads end with it: the log keeps a buffer per thread.
        QThreadPool pool;
        QFuture<bool> created = QtConcurrent::run(&pool, [&] { return database.Create(CasePath(), 9); });
        created.waitForFinished();
        ASSERT_TRUE(created.result());
    }
    ASSERT_TRUE(database.Open(CasePath(), 9));
    EXPECT_EQ(database.GetVersion().first, QStringLiteral("1.0.1.7"));

    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first().at(0).toInt(), 0);
    EXPECT_LT(progress.last().at(0).toInt(), 100);
}

TEST_F(DatabaseModelTest, ClosedCaseIsReadOnlyUntilOpenedAgain)
{
    auto database = OpenEmptyCase(CasePath());
    QSignalSpy closed(database.get(), &Model::DatabaseModel::signalDatabaseClosed);
    database->Close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(database->IsEmpty());

    Model::FireBirdDatabase raw;
    ASSERT_TRUE(raw.Open(CasePath(), QStringLiteral("SYSDBA"), QString()));
    {
        QSqlQuery query = raw.GetQuery();
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT MON$READ_ONLY FROM MON$DATABASE")));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 1);
        EXPECT_FALSE(query.exec(QStringLiteral("EXECUTE PROCEDURE SET_VERSION('1.0.1.7', 6)")));
    }
    raw.Close();

    ASSERT_TRUE(database->Open(CasePath(), 9));
    EXPECT_NO_THROW(database->SetDatabaseCreator(6));
    EXPECT_EQ(database->GetVersion().second, QStringLiteral("6"));
}

// Write bits are added only where they let the examiner open the case: a case file of the examiner's own that they
// may not read is refused with its mode as it was.
TEST_F(DatabaseModelTest, ACaseThatCannotBeOpenedKeepsItsFileMode)
{
    if (MayBeRefusedPrivileges())
        GTEST_SKIP() << "acting as another user needs root";
    const uid_t examiner = 65534;
    // The examiner reaches the file; only its mode keeps them from reading it.
    ASSERT_TRUE(QFile::setPermissions(
        folder_.Path(), QFile::permissions(folder_.Path()) | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    const QString path = CasePath();
    ASSERT_TRUE(CopyEmptyCase(path));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), examiner, examiner), 0);
    ASSERT_EQ(::chmod(name.constData(), 0044), 0);
    Model::DatabaseModel database(nullptr);

    ::setfsuid(examiner);
    const bool opened = database.Open(path, 9);
    ::setfsuid(0);

    EXPECT_FALSE(opened);
    struct stat status { };
    ASSERT_EQ(::stat(name.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0044u);
}

// The permissions of a read-only case file are the examiner's: the open adds the owner's write permission that the
// engine needs, and the close takes it back.
TEST_F(DatabaseModelTest, AReadOnlyCaseFileGetsItsPermissionsBackAtClose)
{
    const QString path = CasePath();
    ASSERT_TRUE(CopyEmptyCase(path));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chmod(name.constData(), 0444), 0);
    const auto mode = [&name] {
        struct stat status { };
        return ::stat(name.constData(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    Model::DatabaseModel database(nullptr);
    ASSERT_TRUE(database.Open(path, 9));
    EXPECT_EQ(mode(), 0644u);
    database.Close();
    EXPECT_EQ(mode(), 0444u);
    EXPECT_EQ(ReadOnlyFlag(path), 1);
}

namespace {

// The attachments to a case other than the one that counts them.
int OtherAttachments(const QString& caseFile)
{
    Model::FireBirdDatabase raw;
    if (!raw.Open(caseFile, QStringLiteral("SYSDBA"), QString()))
        return -1;
    int count = -1;
    {
        QSqlQuery query = raw.GetQuery();
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                      "AND MON$SYSTEM_FLAG = 0"))
            && query.next())
            count = query.value(0).toInt();
    }
    raw.Close();
    return count;
}

} // namespace

// A failed open undoes what it did, without a close: nothing stays attached, and the file is as it was. A case left
// read-write (by a program that never closed it) stays so, a case at rest, read-only, is refused before it is switched
// at all, and a read-only file gets back the permissions that it had.
TEST_F(DatabaseModelTest, AFailedOpenLeavesNothingAttachedAndTheFileAsItFoundIt)
{
    struct Row {
        bool readOnlyMode;
        unsigned permissions;
    };
    for (const Row row : { Row { true, 0644u }, Row { false, 0644u }, Row { true, 0444u }, Row { false, 0444u } }) {
        SCOPED_TRACE(std::string(row.readOnlyMode ? "read-only at rest, " : "left read-write, ") + "mode "
            + std::to_string(row.permissions));
        const QString path = CasePath(QStringLiteral("without-version-%1-%2.kr").arg(row.readOnlyMode).arg(row.permissions));
        {
            auto database = OpenEmptyCase(path);
            Execute(*database, QStringLiteral("DELETE FROM \"VERSION\""));
        }
        if (!row.readOnlyMode) {
            QProcess gfix;
            gfix.setProcessChannelMode(QProcess::MergedChannels);
            gfix.start(QStandardPaths::findExecutable(QStringLiteral("gfix")),
                { QStringLiteral("-mode"), QStringLiteral("read_write"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                    path });
            ASSERT_TRUE(gfix.waitForFinished(60000));
            ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAll().toStdString();
        }
        ASSERT_EQ(ReadOnlyFlag(path), row.readOnlyMode ? 1 : 0);
        const QByteArray name = QFile::encodeName(path);
        ASSERT_EQ(::chmod(name.constData(), row.permissions), 0);
        const QByteArray before = ReadAll(path);

        Model::DatabaseModel database(nullptr);
        EXPECT_FALSE(database.Open(path, 9));
        EXPECT_EQ(database.LifeCycle().GetOpenRefusal(), Model::CaseLifeCycle::OpenRefusal::Damaged);
        EXPECT_FALSE(database.IsOpen());

        struct stat status { };
        ASSERT_EQ(::stat(name.constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, row.permissions);
        EXPECT_TRUE(ReadAll(path) == before);
        // Counting attaches the file, which needs the owner's write permission.
        ASSERT_EQ(::chmod(name.constData(), 0644), 0);
        EXPECT_EQ(OtherAttachments(path), 0);
        EXPECT_EQ(ReadOnlyFlag(path), row.readOnlyMode ? 1 : 0);
    }
}

TEST_F(DatabaseModelTest, CloseTwiceEmitsTheSignalBothTimes)
{
    auto database = OpenEmptyCase(CasePath());
    QSignalSpy closed(database.get(), &Model::DatabaseModel::signalDatabaseClosed);
    database->Close();
    database->Close();
    EXPECT_EQ(closed.count(), 2);
    EXPECT_EQ(database->GetDatabasePath(), CasePath());
}

TEST_F(DatabaseModelTest, OpenOfAFileThatIsNoDatabaseFailsInTheReadOnlySwitch)
{
    WriteFile(CasePath(), NotADatabase());
    Model::DatabaseModel database(nullptr);
    EXPECT_FALSE(database.Open(CasePath(), 9));
    // The engine's words, once: no second line names a cause of its own.
    EXPECT_TRUE(LogHas("Error opening database. Error=file " + CasePath().toStdString() + " is not a valid database"));
    EXPECT_FALSE(LogHas("Invalid database mode"));
    EXPECT_EQ(database.LifeCycle().GetLastErrorCode(), -922);
}

// A failed open reports the engine's code, and the following Close neither fails nor attaches to a file that
// the open did not make writable.
TEST_F(DatabaseModelTest, CloseAfterAFailedOpenWritesNoErrorLine)
{
    {
        auto database = CreateOpenCase(CasePath());
    }
    const QByteArray whole = ReadFile(CasePath());
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = { { "cut to half its size", whole.left(whole.size() / 2) }, { "no database", NotADatabase() } };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QString path = CasePath(QString::fromLatin1(entry.name) + QStringLiteral(".kr"));
        WriteFile(path, entry.bytes);
        Model::DatabaseModel database(nullptr);
        QSignalSpy closed(&database, &Model::DatabaseModel::signalDatabaseClosed);
        EXPECT_FALSE(database.Open(path, 9));
        EXPECT_LT(database.LifeCycle().GetLastErrorCode(), 0);
        const size_t linesBefore = LogLines().size();
        database.Close();
        EXPECT_EQ(closed.count(), 1);
        const std::vector<std::string> lines = LogLines();
        for (size_t index = linesBefore; index < lines.size(); ++index)
            EXPECT_EQ(lines[index].find("Error"), std::string::npos) << lines[index];
    }
}

TEST_F(DatabaseModelTest, OpenOfACaseWithoutVersionRowFails)
{
    {
        auto database = OpenEmptyCase(CasePath());
        Execute(*database, QStringLiteral("DELETE FROM \"VERSION\""));
    }
    Model::DatabaseModel database(nullptr);
    EXPECT_FALSE(database.Open(CasePath(), 9));
    EXPECT_TRUE(LogHas("Model::DatabaseModel::GetVersionThere is no data in Version table"));
    EXPECT_TRUE(LogHas("Error opening database. Error=Unable to get version from case"));
    EXPECT_THROW(database.GetVersion(), std::runtime_error);
}

// A version record that the engine cannot read refuses the case with the engine's text and code in the log, not as a
// case without its version row.
TEST_F(DatabaseModelTest, OpenOfACaseWithAnUnreadableVersionRecordLogsTheEnginesError)
{
    int relation = 0;
    {
        auto database = OpenEmptyCase(CasePath());
        relation
            = Scalar(*database, QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VERSION'"))
                  .toInt();
    }
    ASSERT_GT(DamageRecords(CasePath(), relation), 0);
    Model::DatabaseModel database(nullptr);
    EXPECT_FALSE(database.Open(CasePath(), 9));
    EXPECT_TRUE(LogHas("Model::DatabaseModel::GetVersion ERROR = "));
    EXPECT_TRUE(LogHas("Model::DatabaseModel::GetVersion ERROR Code= "));
    EXPECT_FALSE(LogHas("There is no data in Version table"));
    EXPECT_EQ(database.LifeCycle().GetOpenRefusal(), Model::CaseLifeCycle::OpenRefusal::Damaged);
}

TEST_F(DatabaseModelTest, FourByteCharacterSurvivesTheRoundTrip)
{
    auto database = OpenEmptyCase(CasePath());
    const QString name = QString::fromUtf8("Grinning \xF0\x9F\x98\x80 face");
    const int id = NewId(*database, QStringLiteral("EXECUTE PROCEDURE INSERT_KRITEM (?, ?, ?, ?, ?, ?)"),
        { QVariant(QVariant::Int), name, 0, 2, 0, 0 });
    database->Close();
    ASSERT_TRUE(database->Open(CasePath(), 9));
    EXPECT_EQ(Scalar(*database, QStringLiteral("SELECT NAME FROM KRITEMS WHERE ID = ?"), { id }).toString(), name);
    EXPECT_FALSE(database->IsEmpty());
}

TEST_F(DatabaseModelTest, ThreadsWriteAndReadThroughConnectionsOfTheirOwn)
{
    auto database = OpenEmptyCase(CasePath());
    const int rootId = NewId(*database, QStringLiteral("EXECUTE PROCEDURE INSERT_KRITEM (?, ?, ?, ?, ?, ?)"),
        { QVariant(QVariant::Int), QStringLiteral("root"), 0, 2, 0, 0 });
    const int perThread = 25;
    std::atomic<int> failures { 0 };
    auto writer = [&](const QString& prefix, bool closeConnection) {
        try {
            for (int i = 0; i < perThread; ++i) {
                Platform::AutoCriticalSection guard(database->GetLock());
                NewId(*database, QStringLiteral("EXECUTE PROCEDURE INSERT_KRITEM (?, ?, ?, ?, ?, ?)"),
                    { rootId, prefix + QString::number(i), 0, 3, 0, 0 });
                const int seen
                    = Scalar(*database, QStringLiteral("SELECT COUNT(*) FROM KRITEMS WHERE NAME STARTING WITH ?"), { prefix })
                          .toInt();
                if (seen != i + 1)
                    ++failures;
            }
        } catch (const std::exception&) {
            ++failures;
        }
        if (closeConnection)
            database->CloseThreadConnection();
    };
    std::thread first(writer, QStringLiteral("first-"), true);
    // This one forgets its connection; closing the case must close it all the same.
    std::thread second(writer, QStringLiteral("second-"), false);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(
        Scalar(*database, QStringLiteral("SELECT COUNT(*) FROM KRITEMS WHERE ID_PARENT = ?"), { rootId }).toInt(), 2 * perThread);
    database->Close();
    EXPECT_FALSE(LogHas("Error closing database."));
    EXPECT_TRUE(database->Open(CasePath(), 9));
}

// What another thread is doing with its connection when the case closes.
struct OtherThreadsWork {
    const char* name;
    // Begins it on that thread; null for a thread that only ran a statement.
    std::function<std::shared_ptr<void>(Model::DatabaseModel&)> begin;
    bool inUse;
};

const OtherThreadsWork OtherThreadsWorks[] = {
    { "a statement run", [](Model::DatabaseModel&) { return std::shared_ptr<void>(); }, false },
    { "a joined read", [](Model::DatabaseModel& database) { return std::make_shared<Model::JoinedBulkRead>(database); }, true },
    { "a held read", [](Model::DatabaseModel& database) { return std::make_shared<Model::HeldBulkRead>(database); }, true },
    { "a joined write",
        [](Model::DatabaseModel& database) {
            return std::make_shared<Model::JoinedBulkWrite>(database, database.Transactions().BeginBulkWrite());
        },
        true },
};

// The close switches the file to read-only only once no other attachment is open, so it closes the other threads'
// connections from its own thread: those that are idle at once, never one in the middle of its thread's run of
// statements, whose statements run outside the case's lock. That one is refused with a log line, its statement still
// runs, and it closes on its own thread at its next use of the case (here the run's end); the close then succeeds.
TEST_F(DatabaseModelTest, TheCloseLeavesAConnectionInUseToItsOwnThread)
{
    const std::string refusal = "in use by their threads are left to them to close";
    for (const OtherThreadsWork& work : OtherThreadsWorks) {
        SCOPED_TRACE(work.name);
        const QString path = CasePath(QString::fromLatin1(work.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        auto database = OpenEmptyCase(path);
        Model::SerialWorker other;
        std::shared_ptr<void> run;
        QSqlQuery statement;
        const auto runStatement = [&] { return statement.exec() && statement.next() ? statement.value(0).toInt() : 0; };
        ASSERT_EQ(other
                      .Run([&] {
                          run = work.begin(*database);
                          statement = database->Transactions().GetKeptTransactionQuery();
                          statement.prepare(QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"));
                          const int counted = runStatement();
                          if (!run)
                              statement = QSqlQuery();
                          return counted;
                      })
                      .get(),
            1);
        const size_t linesBefore = LogLines().size();
        database->Close();
        const std::vector<std::string> lines = LogLines();
        const bool refused = std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(),
            [&](const std::string& line) { return line.find(refusal) != std::string::npos; });
        EXPECT_EQ(refused, work.inUse);
        EXPECT_EQ(ReadOnlyFlag(path) == 1, !work.inUse);
        if (work.inUse) {
            EXPECT_EQ(other.Run(runStatement).get(), 1);
            other
                .Run([&] {
                    statement = QSqlQuery();
                    run.reset();
                })
                .get();
            database->Close();
        }
        EXPECT_EQ(ReadOnlyFlag(path), 1);
    }
}

TEST_F(DatabaseModelTest, FailedStatementFollowsTheQueryErrorRule)
{
    auto database = OpenEmptyCase(CasePath());
    QSqlQuery query = database->GetQuery();
    EXPECT_FALSE(query.exec(QStringLiteral("SELECT NO_SUCH_COLUMN FROM KRITEMS")));
    try {
        Model::DatabaseModel::ReportQueryError(query, "Model::Test::Context");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Error executing Query.");
    }
    EXPECT_TRUE(LogHas("Model::Test::Context ERROR = "));
    EXPECT_TRUE(LogHas("Model::Test::Context ERROR Code= -206"));
}

TEST_F(DatabaseModelTest, ScriptStopsAtTheFirstFailingStatementAndKeepsTheOnesBefore)
{
    auto database = OpenEmptyCase(CasePath());
    const QString script = folder_.File(QStringLiteral("script.sql"));
    WriteFile(script,
        QByteArray("CREATE GENERATOR FIRST_OF_SCRIPT;\n#\nCREATE TABLE BROKEN (;\n#\n"
                   "CREATE GENERATOR AFTER_FAILURE;\n#\n"));
    QSignalSpy progress(database.get(), &Model::DatabaseModel::signalCreateCaseProgress);
    EXPECT_FALSE(database->ExecuteScriptForDatabase(script));
    EXPECT_TRUE(LogHas("Error during preparing query. Index=1"));
    EXPECT_TRUE(LogHas("DatabaseModel::ExecuteScriptForDatabase (2) ERROR Code= -104"));
    ASSERT_EQ(progress.count(), 2);
    EXPECT_EQ(progress.at(1).at(0).toInt(), 25);
    const QString generators = QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?");
    EXPECT_EQ(Scalar(*database, generators, { QStringLiteral("FIRST_OF_SCRIPT") }).toInt(), 1);
    EXPECT_EQ(Scalar(*database, generators, { QStringLiteral("AFTER_FAILURE") }).toInt(), 0);
}

TEST_F(DatabaseModelTest, MissingScriptFails)
{
    auto database = OpenEmptyCase(CasePath());
    EXPECT_FALSE(database->ExecuteScriptForDatabase(folder_.File(QStringLiteral("missing.sql"))));
    EXPECT_TRUE(LogHas("Error opening script file resource."));
}

TEST_F(DatabaseModelTest, TableInfoDescribesTheColumnsInOrder)
{
    auto database = OpenEmptyCase(CasePath());
    QSqlQuery info = database->GetTableInfo(QStringLiteral("CASEINFO"));
    const QStringList expected = { "DEVICE_INFORMATION", "EXAMINER", "ADDRESS1", "ADDRESS2", "CITY", "STATE", "COUNTRY", "PHONE",
        "FAX", "CASE_NUMBER", "ZIP", "EMAIL", "COMPANY", "EVIDENCE_NUMBER", "EXAMINERINFO" };
    QStringList names;
    while (info.next()) {
        names.append(info.value(1).toString().trimmed());
        EXPECT_EQ(info.value(5).toInt(), 100);
        EXPECT_EQ(info.value(7).toString().trimmed(), QStringLiteral("varchar"));
    }
    EXPECT_EQ(names, expected);
    EXPECT_THROW(database->GetTableInfo(QString()), std::runtime_error);
}

TEST(ScriptVersionTest, IsReadFromTheOneVersionStatement)
{
    struct Case {
        const char* script;
        const char* version; // null: the script names no version
    };
    const Case cases[] = {
        { "CREATE GENERATOR G;\n#\nEXECUTE PROCEDURE SET_VERSION('1.0.1.7', 6);\n#\n", "1.0.1.7" },
        { "CREATE GENERATOR G;\n#\n", nullptr },
        { "A;\nEXECUTE PROCEDURE SET_VERSION('1.0.1.6', 6);\nEXECUTE PROCEDURE SET_VERSION('1.0.1.7', 6);\n", nullptr },
        { "A;\nEXECUTE PROCEDURE SET_VERSION('''", nullptr },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.script);
        if (entry.version) {
            EXPECT_EQ(
                Model::DatabaseModel::ParseScriptVersion(QString::fromLatin1(entry.script)), QString::fromLatin1(entry.version));
        } else {
            EXPECT_THROW(Model::DatabaseModel::ParseScriptVersion(QString::fromLatin1(entry.script)), std::runtime_error);
        }
    }
}

TEST_F(DatabaseModelTest, FullDiskIsReportedAsSuch)
{
    const QString disk = folder_.File(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=6m") != 0) {
        ASSERT_TRUE(MayBeRefusedPrivileges()) << "mounting a small file system failed: " << std::strerror(errno);
        GTEST_SKIP() << "mounting a small file system is not permitted here";
    }
    {
        auto database = OpenEmptyCase(disk + QStringLiteral("/case.kr"));
        const QByteArray chunk(256 * 1024, 'x');
        bool full = false;
        for (int i = 0; i < 64 && !full; ++i) {
            try {
                Execute(*database, QStringLiteral("EXECUTE PROCEDURE INSERT_RAW_DATA (?, ?, ?, ?)"), { -1, 4, chunk, 0 });
            } catch (const PluginManager::IOException& error) {
                EXPECT_EQ(error.GetMessage(), "Not Enough Disk Space");
                EXPECT_EQ(error.GetError(), u"Plugin.Error.IOError");
                EXPECT_EQ(error.GetAction(), u"Plugin.Action.WriteDatabase");
                EXPECT_EQ(error.GetAdvice(), u"Plugin.Advice.CheckFreeSpace");
                full = true;
            }
        }
        EXPECT_TRUE(full);
        EXPECT_TRUE(LogHas("Error while trying to write to file"));
    }
    ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
}

namespace {

// The links in the links folder that lead to the file.
QStringList LinksTo(const QString& path)
{
    QStringList links;
    QDirIterator entries(
        QString::fromStdU16String(SymbolicLinkHelper::GetLinksFolder()), QDir::System | QDir::Hidden | QDir::Files);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (entry.isSymLink() && entry.symLinkTarget() == path)
            links.append(entry.filePath());
    }
    return links;
}

TEST_F(DatabaseModelTest, PathOutsideLatin1IsReachedThroughALink)
{
    const QString path = folder_.File(QString::fromUtf8("\xD0\x94\xD0\xB5\xD0\xBB\xD0\xBE \xE6\xA1\x88.kr"));
    Model::DatabaseModel database(nullptr);
    ASSERT_TRUE(database.Create(path, 9));
    ASSERT_TRUE(database.Open(path, 9));
    EXPECT_EQ(database.GetDatabasePath(), path);
    EXPECT_EQ(database.GetVersion().first, QStringLiteral("1.0.1.7"));
    EXPECT_EQ(LinksTo(path).size(), 1);

    database.Close();
    EXPECT_TRUE(LinksTo(path).isEmpty());
    EXPECT_TRUE(QFileInfo(path).isFile());
    ASSERT_TRUE(database.Open(path, 9));
    EXPECT_EQ(LinksTo(path).size(), 1);
}

// A create that fails once it has copied the template (here the disk fills while the schema is built) leaves
// neither the file nor its link behind, so that the examiner can try again at the same path.
TEST_F(DatabaseModelTest, FailedCreateRemovesItsFileAndLink)
{
    Model::CaseResources::Ensure();
    const qint64 templateKib = QFileInfo(QString::fromLatin1(Model::CaseResources::TemplateDatabase)).size() / 1024;
    ASSERT_GT(templateKib, 0);
    SmallFileSystem disk(folder_.File(QStringLiteral("disk")), templateKib + 64);
    ASSERT_FALSE(disk.Path().isEmpty()) << disk.Error().toStdString();
    const QString path = disk.Path() + QString::fromUtf8("/\xD0\x94\xD0\xB5\xD0\xBB\xD0\xBE.kr");
    Model::DatabaseModel database(nullptr);
    bool created = true;
    try {
        created = database.Create(path, 9);
    } catch (...) {
        created = false;
    }
    EXPECT_FALSE(created);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(LinksTo(path).isEmpty());
    EXPECT_TRUE(LogHas("The case was not created; its file is removed: "));

    ASSERT_TRUE(disk.Resize(16 * 1024));
    ASSERT_TRUE(database.Create(path, 9));
    ASSERT_TRUE(database.Open(path, 9));
    EXPECT_EQ(database.GetVersion().first, QStringLiteral("1.0.1.7"));
    database.Close();
}

// Opening a FIFO waits for a writer that never comes, and the engine's client recurses without end over a loop of
// links: a path that leads to no regular file is refused, at once, before anything opens it.
TEST_F(DatabaseModelTest, APathThatLeadsToNoRegularFileIsRefusedAtOnce)
{
    const std::vector<NoRegularFile> paths = MakeNoRegularFiles(folder_.Path());
    ASSERT_FALSE(paths.empty());
    for (const NoRegularFile& entry : paths) {
        SCOPED_TRACE(entry.path.toStdString());
        Model::DatabaseModel database(nullptr);
        QElapsedTimer elapsed;
        elapsed.start();
        {
            const Deadline deadline(NoRegularFileDeadline, "opening " + entry.path.toStdString());
            EXPECT_FALSE(database.Open(entry.path, 9));
        }
        EXPECT_LT(elapsed.elapsed(), 1000);
        EXPECT_EQ(database.LifeCycle().GetLastErrorCode(), Model::CaseLifeCycle::FailureWithoutEngineCode);
        EXPECT_TRUE(LogHas(
            QStringLiteral("The case path %1 is refused: it is %2.").arg(entry.path, QLatin1String(entry.why)).toStdString()));
    }
}

// Under a locale whose character set cannot hold the path, the engine would fail on it only after the file is
// made: such a path is refused first.
TEST_F(DatabaseModelTest, PathTheLocaleCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    const QString path = folder_.File(QString::fromUtf8("\xD0\x94\xD0\xB5\xD0\xBB\xD0\xBE.kr"));
    const std::string characterHandling = setlocale(LC_CTYPE, nullptr);
    setlocale(LC_CTYPE, "C");
    Model::DatabaseModel database(nullptr);
    const bool created = database.Create(path, 9);
    const bool opened = database.Open(path, 9);
    setlocale(LC_CTYPE, characterHandling.c_str());
    EXPECT_FALSE(created);
    EXPECT_FALSE(opened);
    EXPECT_EQ(database.LifeCycle().GetLastErrorCode(), Model::CaseLifeCycle::FailureWithoutEngineCode);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(LinksTo(path).isEmpty());
    EXPECT_TRUE(LogHas("The case path cannot be handed to the database engine: it is not ASCII, and the locale's "
                       "character set is ANSI_X3.4-1968, not UTF-8."));
}

TEST_F(DatabaseModelTest, ABulkWriteNumberNamesOneThreadsBulkWriteOnly)
{
    auto database = OpenEmptyCase(CasePath());
    const uint64_t mine = database->Transactions().BeginBulkWrite();
    bool mineRunsThere = false;
    std::thread worker([&] {
        // A connection that numbered its own bulk writes would come to this number.
        for (uint64_t count = 0; count <= mine; ++count) {
            database->Transactions().BeginBulkWrite();
            mineRunsThere = mineRunsThere || database->Transactions().IsBulkWriteRunning(mine);
        }
        database->CloseThreadConnection();
    });
    worker.join();
    EXPECT_FALSE(mineRunsThere);
    EXPECT_TRUE(database->Transactions().IsBulkWriteRunning(mine));
    database->Transactions().EndBulkWrite();
}

TEST_F(DatabaseModelTest, AReadersBulkReadGoesOnUntilTheCaseChanges)
{
    auto database = OpenEmptyCase(CasePath());
    const uint64_t read = database->Transactions().BeginBulkRead();
    // The next reader reads on in it, and committing the thread's writes leaves it running.
    EXPECT_EQ(database->Transactions().BeginBulkRead(), read);
    database->Transactions().CommitBulkWrite();
    EXPECT_TRUE(database->Transactions().IsBulkReadRunning(read));

    // Once another thread has changed the case, a reader begins a transaction that sees the change.
    std::thread writer([&] {
        database->Transactions().BeginBulkWrite();
        database->Transactions().EndBulkWrite();
        database->CloseThreadConnection();
    });
    writer.join();
    const uint64_t fresh = database->Transactions().BeginBulkRead();
    EXPECT_NE(fresh, read);
    EXPECT_FALSE(database->Transactions().IsBulkReadRunning(read));
    EXPECT_TRUE(database->Transactions().IsBulkReadRunning(fresh));

    // A writer's bulk write is committed, and a reader then begins one of its own.
    const uint64_t write = database->Transactions().BeginBulkWrite();
    database->Transactions().CommitBulkWrite();
    EXPECT_FALSE(database->Transactions().IsBulkWriteRunning(write));
    const uint64_t afterWrite = database->Transactions().BeginBulkRead();
    EXPECT_NE(afterWrite, write);
    EXPECT_NE(afterWrite, fresh);
    database->Transactions().EndBulkWrite();
}

} // namespace
