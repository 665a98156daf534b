// A case is outside input: a case that holds database code the format does not have (a trigger, a changed procedure
// or view, a function) is refused as altered before it is made writable, byte for byte as it was, and nothing of it
// runs, not even at the attach that judges it.

#include "model/FireBirdDatabase.h"
#include "tests/model/CaseFixture.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/EngineTools.h"
#include "tests/support/FileBytes.h"

#include <QFile>
#include <QSqlQuery>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <sys/stat.h>

namespace {

using Refusal = Model::CaseLifeCycle::OpenRefusal;

// An ON CONNECT trigger as it was found added to a case: it marks rows, and it writes to another database, which
// shows whether it ran even where the open attached a private copy of the case.
QString OnConnectTrigger(const QString& witness)
{
    return QStringLiteral(
        "SET TERM ^;\n"
        "CREATE TRIGGER MARK_ON_OPEN ON CONNECT AS\n"
        "BEGIN\n"
        "    UPDATE \"ROWS\" SET CHECK_STATE = 1 WHERE CHECK_STATE = 0;\n"
        "    EXECUTE STATEMENT 'INSERT INTO WITNESS VALUES (1)' ON EXTERNAL '%1' AS USER 'SYSDBA' PASSWORD 'x';\n"
        "END^\n"
        "SET TERM ;^\n")
        .arg(witness);
}

const char* const TableTrigger = "SET TERM ^;\n"
                                 "CREATE TRIGGER RENAME_ITEMS FOR KRITEMS BEFORE UPDATE AS\n"
                                 "BEGIN\n"
                                 "    NEW.NAME = 'renamed';\n"
                                 "END^\n"
                                 "SET TERM ;^\n";

// The tree path that writes the items it walks.
const char* const ChangedTreePath = "SET TERM ^;\n"
                                    "ALTER PROCEDURE GET_TREE_PATH (ID_KRITEM INTEGER NOT NULL)\n"
                                    "RETURNS (NEWID INTEGER, TITLE KR_UNICODE_STRING_DOMAIN)\n"
                                    "AS\n"
                                    "BEGIN\n"
                                    "    UPDATE KRITEMS SET CHECK_STATE = 1;\n"
                                    "    NEWID = NULL;\n"
                                    "    TITLE = '';\n"
                                    "    SUSPEND;\n"
                                    "END^\n"
                                    "SET TERM ;^\n";

// A view that the program reads, taken over: reading it moves a generator on.
const char* const ChangedView = "CREATE OR ALTER VIEW PROPERTIES_NAME_VIEW (DATA, \"TYPE\", CRYPTED, ID_CELL_VALUE, ID_KRITEM)\n"
                                "AS SELECT D.DATA, D.\"TYPE\", GEN_ID(DATASGENERATOR, 1), P.ID_CELL_VALUE, P.ID_KRITEM\n"
                                "FROM PROPERTIES P LEFT JOIN PROPERTY_CELLS C ON C.ID = P.ID_CELL_NAME\n"
                                "LEFT JOIN DATAS D ON D.ID = C.ID_DATA;\n";

struct AlteredCase {
    const char* name;
    // The statements that alter the case, given the witness database's path.
    std::function<QString(const QString&)> alter;
    // Put back at rest (read-only) after the change, as the program leaves a case; otherwise left read-write, as
    // the engine's tool leaves it.
    bool atRest;
    // What the refusal's log line names.
    const char* named;
};

void PrintTo(const AlteredCase& row, std::ostream* out)
{
    *out << row.name;
}

const AlteredCase AlteredCases[] = {
    { "OnConnectTriggerLeftReadWrite", OnConnectTrigger, false, "trigger MARK_ON_OPEN" },
    { "OnConnectTriggerAtRest", OnConnectTrigger, true, "trigger MARK_ON_OPEN" },
    { "TableTriggerBeforeUpdateOfItems", [](const QString&) { return QLatin1String(TableTrigger); }, true,
        "trigger RENAME_ITEMS" },
    { "CheckConstraintOnItems",
        [](const QString&) { return QStringLiteral("ALTER TABLE KRITEMS ADD CONSTRAINT POSITIVE_ID CHECK (ID > 0);\n"); }, true,
        "trigger CHECK_" },
    { "ChangedTreePath", [](const QString&) { return QLatin1String(ChangedTreePath); }, true,
        "procedure GET_TREE_PATH, which differs from the format's" },
    { "ChangedTreePathLeftReadWrite", [](const QString&) { return QLatin1String(ChangedTreePath); }, false,
        "procedure GET_TREE_PATH, which differs from the format's" },
    { "ProcedureTheFormatLacks",
        [](const QString&) {
            return QStringLiteral("SET TERM ^;\nCREATE PROCEDURE CLEAN_UP AS BEGIN DELETE FROM BOOKMARKS; END^\nSET TERM ;^\n");
        },
        true, "procedure CLEAN_UP, which the format does not have" },
    { "ChangedViewOfPropertyNames", [](const QString&) { return QLatin1String(ChangedView); }, true,
        "view PROPERTIES_NAME_VIEW, which differs from the format's" },
    { "ViewTheFormatLacks", [](const QString&) { return QStringLiteral("CREATE VIEW ALL_ITEMS AS SELECT * FROM KRITEMS;\n"); },
        true, "view ALL_ITEMS, which the format does not have" },
    { "FunctionOfItsOwn",
        [](const QString&) {
            return QStringLiteral(
                "SET TERM ^;\nCREATE FUNCTION NEXT_DATA RETURNS BIGINT AS BEGIN RETURN GEN_ID(DATASGENERATOR, 1); END^\n"
                "SET TERM ;^\n");
        },
        true, "function NEXT_DATA" },
    { "ExternalFunction",
        [](const QString&) {
            return QStringLiteral("DECLARE EXTERNAL FUNCTION TEXT_LENGTH CSTRING(255) RETURNS INTEGER BY VALUE "
                                  "ENTRY_POINT 'IB_UDF_strlen' MODULE_NAME 'ib_udf';\n");
        },
        true, "function TEXT_LENGTH" },
    { "ComputedColumnOfItems",
        [](const QString&) {
            return QStringLiteral("ALTER TABLE KRITEMS ADD NEXT_DATA COMPUTED BY (GEN_ID(DATASGENERATOR, 1));\n");
        },
        true, "computed column KRITEMS.NEXT_DATA" },
};

class AlteredCaseFixture : public CaseFixture {
protected:
    // A database that the case's code writes to when it runs.
    QString MakeWitness()
    {
        const QString witness = CasePath(QStringLiteral("witness.fdb"));
        EXPECT_TRUE(CopyEmptyCase(witness));
        RunGfix(witness, QStringLiteral("read_write"));
        RunIsql(witness, QStringLiteral("CREATE TABLE WITNESS (A INTEGER);\n"));
        return witness;
    }

    static int WitnessRows(const QString& witness)
    {
        Model::FireBirdDatabase connection;
        if (!connection.Open(witness, QStringLiteral("SYSDBA"), QStringLiteral("x")))
            return -1;
        QSqlQuery query = connection.GetQuery();
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM WITNESS")) && query.next() ? query.value(0).toInt() : -1;
    }
};

class AlteredCaseTest : public AlteredCaseFixture, public ::testing::WithParamInterface<AlteredCase> { };
using AlteredCaseWithoutCopyRoomTest = AlteredCaseFixture;

TEST_P(AlteredCaseTest, IsRefusedAsItIsAndNothingOfItRuns)
{
    const AlteredCase& row = GetParam();
    const QString witness = MakeWitness();
    const QString path = CasePath();
    ASSERT_TRUE(CopyEmptyCase(path));
    RunGfix(path, QStringLiteral("read_write"));
    RunIsql(path, row.alter(witness) + QStringLiteral("COMMIT;\n"));
    if (row.atRest)
        RunGfix(path, QStringLiteral("read_only"));
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), row.atRest ? 0444 : 0644), 0);
    const FileState before = StateOf(path);
    ASSERT_EQ(WitnessRows(witness), 0);

    Model::DatabaseModel database(nullptr);
    EXPECT_FALSE(database.Open(path, 9));

    EXPECT_EQ(database.LifeCycle().GetOpenRefusal(), Refusal::ForeignCode);
    EXPECT_TRUE(LogHas("The case was altered: it holds database code that is not the format's own"));
    EXPECT_TRUE(LogHas(row.named));
    database.Close();
    ExpectUnchanged(path, before, "the altered case");
    EXPECT_EQ(WitnessRows(witness), 0) << "the case's code ran";
}

INSTANTIATE_TEST_SUITE_P(Altered, AlteredCaseTest, ::testing::ValuesIn(AlteredCases),
    [](const ::testing::TestParamInfo<AlteredCase>& info) { return std::string(info.param.name); });

// A case left read-write whose copy cannot be made for want of room is read where it lies, as a case left by a
// program that never closed it must still open: its code is judged there as on the copy, and none of it runs.
TEST_F(AlteredCaseWithoutCopyRoomTest, IsJudgedWhereItLiesAndNothingOfItRuns)
{
    const QString witness = MakeWitness();
    const QString path = CasePath();
    ASSERT_TRUE(CopyEmptyCase(path));
    RunGfix(path, QStringLiteral("read_write"));
    RunIsql(path, OnConnectTrigger(witness) + QStringLiteral("COMMIT;\n"));
    ASSERT_FALSE(HasFailure());

    Model::DatabaseModel database(nullptr);
    database.LifeCycle().SetRoomCheck([](const QString&) { return std::optional<qint64>(0); });
    EXPECT_FALSE(database.Open(path, 9));

    EXPECT_TRUE(LogHas("its pages show a case's tables, and it is attached as it is"));
    EXPECT_EQ(database.LifeCycle().GetOpenRefusal(), Refusal::ForeignCode);
    database.Close();
    EXPECT_EQ(WitnessRows(witness), 0) << "the case's code ran";
}

} // namespace
